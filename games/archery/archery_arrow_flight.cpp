/*
 * Turns a moving arrow along its velocity on each physics tick.
 */
#include "games/archery/archery_arrow_flight.h"

#include <cmath>

#include <glm/glm.hpp>

namespace pel::archery {

void ArcheryArrowFlight::PhysicsTick() {
    if (!body || !body->Simulated() || body->IsKinematic()) return;
    const glm::vec2 v = body->Velocity();
    if (glm::dot(v, v) < kMinSpeed * kMinSpeed) return;
    // Half a turn more because the tip is local -x: velocity (-5, 0) gives 180 + 180 = 360,
    // unrotated.
    body->SetRotation(glm::degrees(std::atan2(v.y, v.x)) + 180.f);
}

}  // namespace pel::archery
