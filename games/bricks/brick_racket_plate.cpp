/*
 * Passes each overlap on to the linked racket as the collider Physics2D reports; without a racket
 * it is ignored.
 */
#include "games/bricks/brick_racket_plate.h"

#include "games/bricks/bricks_racket.h"
#include "platform/physics2d/physics2d.h"

namespace pel::bricks {

void BrickRacketPlate::OverlapBegin(const Overlap& overlap) {
    if (brickRacket) brickRacket->OnTrigger(Physics2D::ColliderOf(overlap));
}

}  // namespace pel::bricks
