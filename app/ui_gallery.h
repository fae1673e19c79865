#pragma once
#include "platform/core/scene.h"

namespace pel {
// An unlisted scene with every interface widget (buttons, labels, images, the three layouts),
// for looking at the toolkit and for tests: `pelmorix --scene UiGallery`.
void BuildUiGallery(SceneBuilder& scene);
}  // namespace pel
