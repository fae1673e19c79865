#pragma once
// Sits on the bird's collider entity and hands the bird's solid collisions to the game.

#include "games/bird/bird.h"
#include "platform/core/component.h"

namespace pel {

class BirdCollider : public Component {
public:
    Ref<Bird> bird;  // set by the scene

    void ContactBegin(const Contact& collision) override;
};

}  // namespace pel
