#pragma once
#include "platform/core/scene.h"

namespace pel {
// Scene 8: the cat bouncing up an endless column of platforms in the evening sky.
void BuildJumpyCatScene(SceneBuilder& scene);
}  // namespace pel
