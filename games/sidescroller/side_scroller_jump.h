#pragma once
// The side-scrolling character: pushed left and right by the "Horizontal" input axis every
// physics step, and sent up by the "Jump" button when a ray from its position finds something
// (not on the "Player" layer) within 4 units below. A jump asked for in a frame is applied
// once, in the next physics step, however many presses came before it.

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace pel::sidescroller {

class Jump : public Component {
public:
    static constexpr float kGroundRay = 4.f;
    static constexpr float kJumpForce = 50000.f;
    static constexpr float kRunForce = 1500.f;

    // Set by the scene.
    Ref<Rigidbody2D> rigidbody2d;
    Ref<BoxCollider2D> boxCollider2d;
    Ref<Animator> animator;

    void FrameTick() override;
    void PhysicsTick() override;
    void DumpFields(FieldSink& out) const override;

    float HorizontalInput() const { return horizontalInput; }
    bool JumpPending() const { return isJumping; }
    // Public for the scene's tests: the ground check the jump button uses.
    bool IsGrounded() const;

private:
    float horizontalInput = 0.f;
    bool isJumping = false;
};

}  // namespace pel::sidescroller
