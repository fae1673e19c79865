#pragma once
#include "platform/core/scene.h"

namespace pel {
// Scene 3, "StackIt": the isometric camera with its backgrounds, the tower's base block (also
// the block template), the stack sounds and the interface.
void BuildStackItScene(SceneBuilder& scene);
}  // namespace pel
