#pragma once
#include "platform/core/scene.h"

namespace pel {
// Scene 7: Duduz Odid, the bird between the pipes over a scrolling street.
void BuildBirdScene(SceneBuilder& scene);
}  // namespace pel
