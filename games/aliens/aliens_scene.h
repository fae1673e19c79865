#pragma once
#include "platform/core/scene.h"

namespace pel {
// Scene 6: Zovada rir Oduvo, the ship-landing game among the stars.
void BuildAliensScene(SceneBuilder& scene);
}  // namespace pel
