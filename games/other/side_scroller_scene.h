#pragma once
#include "platform/core/scene.h"

namespace pel::other {
// Scene 12, "SideScroller": a one-screen platform level for the side-scrolling character.
void BuildSideScrollerScene(SceneBuilder& scene);
}  // namespace pel::other
