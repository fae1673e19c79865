#pragma once
#include "platform/core/scene.h"

namespace pel {
// Scene 5: Basketball in an indoor arena.
void BuildBasketballScene(SceneBuilder& scene);
}  // namespace pel
