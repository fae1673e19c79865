#pragma once
#include "platform/core/scene.h"

namespace pel::archery {
// Scene 10, "Archery": a bow on the right of a meadow, a target on the left; pull and shoot.
void BuildArcheryScene(SceneBuilder& scene);
}  // namespace pel::archery
