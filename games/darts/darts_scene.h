#pragma once
#include "platform/core/scene.h"

namespace pel::darts {
// Scene 9, "Darts": a dart board on a wall in 3D, a dart to throw, the score of each throw.
void BuildDartsScene(SceneBuilder& scene);
}  // namespace pel::darts
