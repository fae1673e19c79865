#pragma once
#include "platform/core/scene.h"

namespace pel {
// Scene 1: Lumberman in the forest.
void BuildLumbermanScene(SceneBuilder& scene);
}  // namespace pel
