/*
 * Ends an arrow's flight when it enters this zone: the arrow is frozen where it is, the controller
 * gets a new one, and the zone's flags choose the sound and whether the hit is scored.
 */
#include "games/archery/archery_trigger.h"

#include "games/archery/archery_controller.h"
#include "games/archery/archery_feedback.h"
#include "platform/core/dump.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/physics2d.h"

namespace pel::archery {

void ArcheryTrigger::OverlapBegin(const Overlap& overlap) {
    if (!overlap.otherCollider) return;
    Archery* archery = Archery::Instance.Get();
    if (!archery) return;
    Rigidbody2D* body = Physics2D::BodyOf(overlap);
    const Ref<Rigidbody2D>& arrow = archery->Arrow();
    // Once replaced, a stuck arrow is no longer current, so further overlaps of it are ignored.
    if (!body || !arrow || &body->GetEntity() != &arrow->GetEntity()) return;

    // Detached from the bow, or aiming the next shot would swing the stuck arrow too.
    body->GetEntity().SetParent(nullptr, true);
    body->SetSimulated(false);
    // From here `arrow`, a reference to the controller's field, means the new arrow; the stuck one
    // is reached through `body`.
    archery->SpawnArrow();
    if (isRange) {
        if (archery->hitRangeSound) archery->hitRangeSound->Play();
        if (feedback) {
            // The tip: the centre of the arrow's collider.
            Entity& stuck = body->GetEntity();
            glm::vec2 offset{0.f};
            if (auto* tip = stuck.Get<CircleCollider2D>()) offset = tip->Offset();
            // The offset turns with the arrow: (-0.93, 0) at 90 degrees lies 0.93 below its
            // origin.
            const glm::vec3 at = stuck.Transform().WorldPosition() +
                                 stuck.Transform().WorldRotation() * glm::vec3{offset.x, offset.y, 0.f};
            feedback->ShowHit({at.x, at.y});
        }
    } else if (isGround) {
        if (archery->hitGroundSound) archery->hitGroundSound->Play();
    }
}

void ArcheryTrigger::DumpFields(FieldSink& out) const {
    out.Field("isRange", isRange);
    out.Field("isGround", isGround);
}

}  // namespace pel::archery
