#pragma once
#include "platform/core/scene.h"

namespace pel::gears {
// Scene 11, "Gears": three coloured gears spinning on their pins above a zigzag of ten gears
// laid out at random from three templates.
void BuildGearsScene(SceneBuilder& scene);
}  // namespace pel::gears
