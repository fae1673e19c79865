/*
 * Forwards solid contacts to the linked Bird; without one they are ignored.
 */
#include "games/bird/bird_collider.h"

namespace pel {

void BirdCollider::ContactBegin(const Contact& collision) {
    if (bird) bird->OnHit(collision);
}

}  // namespace pel
