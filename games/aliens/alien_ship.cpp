/*
 * Contacts start the hit sound; without one they do nothing.
 */
#include "games/aliens/alien_ship.h"

namespace pel {

void AlienShip::ContactBegin(const Contact&) {
    if (hitSound && !hitSound->IsPlaying()) hitSound->Play();
}

}  // namespace pel
