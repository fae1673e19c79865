#pragma once
#include "platform/core/scene.h"

namespace pel::sidescroller {
// Scene 12, "SideScroller": a one-screen platform level for the side-scrolling character.
void BuildSideScrollerScene(SceneBuilder& scene);
}  // namespace pel::sidescroller
