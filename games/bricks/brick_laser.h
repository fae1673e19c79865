#pragma once
// A laser shot from the racket's guns. It flies straight up at 60 world units a second and is
// destroyed by the first brick or wall it overlaps (they handle that on overlap begin).

#include "platform/core/component.h"

namespace pel::bricks {

class BrickLaser : public Component {
public:
    static constexpr float kSpeed = 60.f;
    void PhysicsTick() override;
};

}  // namespace pel::bricks
