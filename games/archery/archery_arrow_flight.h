#pragma once
// Keeps a flying arrow pointing along its flight: while its body is simulated and moving, the
// arrow is turned so that its tip (the entity's local -x) leads. An arrow on the bow or stuck
// in a zone (body not simulated) is left alone.

#include "platform/core/component.h"
#include "platform/physics2d/rigidbody2d.h"

namespace pel::archery {

class ArcheryArrowFlight : public Component {
public:
    static constexpr float kMinSpeed = 0.5f;

    // Set by the template.
    Ref<Rigidbody2D> body;

    void PhysicsTick() override;
};

}  // namespace pel::archery
