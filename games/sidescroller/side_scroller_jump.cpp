/*
 * Frame ticks read the input and physics ticks turn it into forces, with horizontalInput and
 * isJumping carrying the request between them. The axis value persists, so several physics steps
 * within one frame push equally.
 */
#include "games/sidescroller/side_scroller_jump.h"

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics2d/physics2d.h"

namespace pel::sidescroller {

void Jump::FrameTick() {
    horizontalInput = GetInput().GetAxis("Horizontal");
    if (GetInput().GetButtonDown("Jump") && IsGrounded()) {
        isJumping = true;
        if (animator) animator->Play("Jump", 0, 0.f);
    }
}

void Jump::PhysicsTick() {
    if (!rigidbody2d) return;
    if (isJumping) {
        // The force acts for a single step, so the speed gained is force times step length divided
        // by mass; changing the physics step or the mass changes the jump height.
        rigidbody2d->AddForce({0.f, kJumpForce}, ForceMode2D::Force);
        isJumping = false;
    }
    rigidbody2d->AddForce({kRunForce * horizontalInput, 0.f}, ForceMode2D::Force);
}

bool Jump::IsGrounded() const {
    const uint32_t mask = ~Layers::Mask({"Player"});
    // Without a body the ray starts from this component's own entity.
    const Entity& body = rigidbody2d ? rigidbody2d->GetEntity() : GetEntity();
    const glm::vec3 p = body.Transform().WorldPosition();
    RaycastHit2D hit = Physics2D::Raycast(GetEngine(), {p.x, p.y}, {0.f, -1.f}, kGroundRay, mask);
    if (hit) Log::Info("groundCheck: {}", hit.entity ? hit.entity->Name() : std::string());
    return static_cast<bool>(hit);
}

void Jump::DumpFields(FieldSink& out) const {
    out.Field("horizontalInput", horizontalInput);
    out.Field("isJumping", isJumping);
}

}  // namespace pel::sidescroller
