/*
 * Picks the sprite's side from horizontal speed; between -0.2 and 0.2 neither test fires, which
 * prevents flicker near rest.
 */
#include "games/sidescroller/side_scroller_facing.h"

namespace pel::sidescroller {

void SideScrollerFacing::LateTick() {
    if (!body || !sprite) return;
    const float vx = body->Velocity().x;
    if (vx > kMinSpeed) sprite->flipX = false;
    if (vx < -kMinSpeed) sprite->flipX = true;
}

}  // namespace pel::sidescroller
