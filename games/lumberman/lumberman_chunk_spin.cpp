/*
 * Gives a chopped piece its tumble once, on the first physics tick where it is simulated and
 * moving sideways.
 */
#include "games/lumberman/lumberman_chunk_spin.h"

#include <cmath>

#include "platform/physics2d/rigidbody2d.h"

namespace pel {

void LumbermanChunkSpin::PhysicsTick() {
    if (spun_) return;
    auto* body = GetEntity().Get<Rigidbody2D>();
    if (!body || !body->Simulated()) return;
    const float vx = body->Velocity().x;
    // Below this speed the direction is not yet settled.
    if (std::abs(vx) < 0.5f) return;
    body->SetAngularVelocity(vx > 0.f ? -degreesPerSecond : degreesPerSecond);
    spun_ = true;
}

}  // namespace pel
