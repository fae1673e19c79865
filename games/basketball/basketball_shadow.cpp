/*
 * Late each frame, pins the shadow under its target and derives both size and opacity from one
 * height ratio.
 */
#include "games/basketball/basketball_shadow.h"

#include <algorithm>

#include "platform/render/sprite_renderer.h"

namespace pel {

void BasketballShadow::LateTick() {
    if (!target) return;
    const glm::vec3 at = target->Transform().WorldPosition();
    // With fadeHeight 8, a target 4 above the floor gives k 0.5: scale 0.725 and alpha 0.65.
    const float k = std::clamp((at.y - floorY) / fadeHeight, 0.f, 1.f);
    Transform().SetWorldPosition({at.x, floorY, 0.f});
    const float s = 1.f - 0.55f * k;
    Transform().SetLocalScale({s, s, 1.f});
    if (auto* r = GetEntity().Get<SpriteRenderer>()) r->color.a = 1.f - 0.7f * k;
}

}  // namespace pel
