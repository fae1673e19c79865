#pragma once
#include "platform/core/scene.h"

namespace pel::bricks {
// Scene 4, "Bricks": the field, the racket, the walls, the templates and the interface.
void BuildBricksScene(SceneBuilder& scene);
}  // namespace pel::bricks
