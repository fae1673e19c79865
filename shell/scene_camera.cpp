/*
 * Creates the main camera of a 2D scene, either from a given half height or from a playfield
 * rectangle that supplies the centre, the size and the half height. PlayfieldReach makes no camera
 * and only computes a rectangle.
 */
#include "shell/scene_camera.h"

#include <algorithm>

#include "platform/core/entity.h"

namespace pel {

Entity& OrthographicMainCamera(SceneBuilder& scene, float halfHeight, glm::vec4 background, glm::vec3 position) {
    Entity& cam = scene.Create("Main Camera");
    cam.Transform().SetLocalPosition(position);
    cam.Add<Camera>([halfHeight, background](Camera& c) {
        c.orthographicSize = halfHeight;
        c.backgroundColor = background;
    });
    return cam;
}

Entity& PlayfieldCamera(SceneBuilder& scene, WorldRect playfield, glm::vec4 background, float cameraZ) {
    Entity& cam = scene.Create("Main Camera");
    cam.Transform().SetLocalPosition({playfield.Center(), cameraZ});
    cam.Add<Camera>([playfield, background](Camera& c) {
        c.playfield = playfield.Size();
        c.orthographicSize = playfield.Size().y * 0.5f;
        c.backgroundColor = background;
    });
    return cam;
}

WorldRect PlayfieldReach(WorldRect playfield) {
    const glm::vec2 size = playfield.Size();
    // Each axis takes the larger of the playfield's own size and what the extreme screen adds. A
    // 10 by 10 playfield gives 10 / (9/21) = 23.3 units of height and, likewise, 23.3 of width.
    const float halfHeight = std::max(size.y, size.x / kTallestScreenAspect) * 0.5f;
    const float halfWidth = std::max(size.x, size.y * kWidestScreenAspect) * 0.5f;
    const glm::vec2 c = playfield.Center();
    return {c - glm::vec2(halfWidth, halfHeight), c + glm::vec2(halfWidth, halfHeight)};
}

}  // namespace pel
