#pragma once
// The main camera of a 2D game: orthographic, looking along +z from `position`, showing
// `halfHeight` world units above and below its centre over a plain background colour.

#include <glm/glm.hpp>

#include "platform/core/scene.h"

namespace pel {

class Entity;

Entity& OrthographicMainCamera(SceneBuilder& scene, float halfHeight, glm::vec4 background,
                               glm::vec3 position = {0.f, 0.f, -10.f});

}  // namespace pel
