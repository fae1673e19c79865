#pragma once
#include "platform/core/scene.h"

namespace pel {
// An unlisted scene that carries the ad, consent and analytics services with buttons to try
// them (interstitial, rewarded video, banner, privacy settings): `pelmorix --scene Services`.
void BuildServicesPreview(SceneBuilder& scene);
}  // namespace pel
