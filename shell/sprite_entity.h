#pragma once
// Entities that show one sprite: the plain art of a 2D scene put into the world in one call.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/scene.h"
#include "platform/render/sprite_renderer.h"

namespace pel {

// An entity with a sprite from an SVG under assets/ (or a template when `isTemplate`).
Entity& SpriteEntity(SceneBuilder& scene, Entity* parent, const std::string& name, const std::string& svg,
                     glm::vec3 at, glm::vec2 size, int order, bool isTemplate = false);
// The same with a sprite made by code.
Entity& SpriteEntity(SceneBuilder& scene, Entity* parent, const std::string& name, const Sprite& sprite,
                     glm::vec3 at, glm::vec2 size, int order, bool isTemplate = false);

}  // namespace pel
