#pragma once
// Scene dressing for a chopped trunk piece: once its body joins the simulation and starts to
// fly, it tumbles away from the axe.

#include "platform/core/component.h"

namespace pel {

class LumbermanChunkSpin : public Component {
public:
    float degreesPerSecond = 420.f;  // set by the template

    void PhysicsTick() override;

private:
    bool spun_ = false;
};

}  // namespace pel
