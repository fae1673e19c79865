#pragma once
// Scene dressing: the ball's shadow on the court floor. It stays on the floor under the ball
// and grows smaller and fainter the higher the ball flies.

#include "platform/core/component.h"

namespace pel {

class BasketballShadow : public Component {
public:
    Ref<Entity> target;       // set by the scene
    float floorY = 0.f;       // world y of the floor line
    float fadeHeight = 8.f;   // height above the floor at which the shadow is smallest

    void LateTick() override;
};

}  // namespace pel
