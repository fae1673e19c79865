#pragma once
// The catching surface of one racket size: the ball bounces off its collider and falling
// pickups overlap it; every overlap goes to the racket (BricksRacket::OnTrigger).

#include "platform/core/component.h"

namespace pel::bricks {

class BricksRacket;

class BrickRacketPlate : public Component {
public:
    Ref<BricksRacket> brickRacket;

    void OverlapBegin(const Overlap& overlap) override;
};

}  // namespace pel::bricks
