#pragma once
#include "platform/core/scene.h"

namespace pel {
// A bare scene 0 that stands until the real menu is built.
void BuildPlaceholderMenu(SceneBuilder& scene);
}  // namespace pel
