#pragma once
// The Brick Breaker ball. The first ball of a level rides on the racket (body not simulated)
// until the pointer is released in the bottom fifth of the screen; then it flies and sets its
// own velocity at every contact (see ball_bounce.h). In fireball mode it goes through bricks.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace pel {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace pel

namespace pel::bricks {

class BricksBall : public Component {
public:
    Ref<Rigidbody2D> rb;
    glm::vec3 initialVelocity{5.f, 30.f, 0.f};  // launch velocity
    bool magnetized = true;                     // starts riding on the racket
    glm::vec3 defaultScale{1.f};                // local scale at start: base of the size pickups
    glm::vec4 fireballColor{1.f, 0.55f, 0.2f, 1.f};
    Ref<Entity> fireball;                       // flame child; shown means fireball mode
    Ref<SpriteRenderer> sprite;                 // the ball's own sprite (tinted in fireball mode)
    float minVelocity = 35.f;                   // speed after every contact
    glm::vec3 lastFrameVelocity{0.f};

    static constexpr float kLaunchShare = 0.2f;        // bottom share of the screen that launches
    static constexpr float kFireballSpin = 10.f;       // degrees per second about x

    bool InFireballMode() const;
    // Shows the flame and tints the sprite.
    void EnterFireballMode();
    bool Riding() const;

    void OnStart() override;
    void FrameTick() override;
    void PhysicsTick() override;
    void ContactBegin(const Contact& contact) override;
    void DumpFields(FieldSink& out) const override;
};

}  // namespace pel::bricks
