/*
 * Moves the shot up by speed times frame time on each physics tick.
 */
#include "games/bricks/brick_laser.h"

#include "platform/core/time.h"

namespace pel::bricks {

void BrickLaser::PhysicsTick() { Transform().Translate({0.f, kSpeed * GetTime().FrameTime(), 0.f}); }

}  // namespace pel::bricks
