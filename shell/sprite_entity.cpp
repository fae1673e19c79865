/*
 * Puts a sprite into the scene as an entity or a template, with the SVG overload loading its art
 * and handing over to the other.
 */
#include "shell/sprite_entity.h"

#include "platform/core/engine.h"

namespace pel {

Entity& SpriteEntity(SceneBuilder& scene, Entity* parent, const std::string& name, const Sprite& sprite,
                     glm::vec3 at, glm::vec2 size, int order, bool isTemplate) {
    // A template and a live entity differ only in how they are made; position, size and sorting
    // order are set the same way.
    Entity& e = isTemplate ? scene.Template(name, parent) : scene.Create(name, parent);
    e.Transform().SetLocalPosition(at);
    e.Add<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = sprite;
        r.size = size;
        r.sortingOrder = order;
    });
    return e;
}

Entity& SpriteEntity(SceneBuilder& scene, Entity* parent, const std::string& name, const std::string& svg,
                     glm::vec3 at, glm::vec2 size, int order, bool isTemplate) {
    return SpriteEntity(scene, parent, name, Sprite::Load(scene.GetEngine(), svg), at, size, order, isTemplate);
}

}  // namespace pel
