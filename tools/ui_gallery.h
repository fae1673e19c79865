#pragma once
#include "platform/core/scene.h"

namespace pel {
// An unlisted scene with every interface widget (buttons, labels, images, the three layouts),
// for looking at the toolkit and for tests: `pelmorix --scene UiGallery`.
void BuildUiGallery(SceneBuilder& scene);
// A game's heads-up bar along the top of the screen (a round pause button, score labels in a
// column, a grid of lives, a button that scores), over the world gallery's sky.
void AddGalleryInterface(SceneBuilder& scene);
}  // namespace pel
