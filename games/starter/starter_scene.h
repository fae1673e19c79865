#pragma once
#include "platform/core/scene.h"

namespace pel::starter {
// The starter game's scene: a camera, its music and sounds, the shell's panels, the controller.
void BuildStarterScene(SceneBuilder& scene);
}  // namespace pel::starter
