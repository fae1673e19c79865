#include "games/archery/archery_trigger.h"

#include "games/archery/archery_controller.h"
#include "platform/core/dump.h"
#include "platform/physics2d/physics2d.h"

namespace pel::archery {

void ArcheryTrigger::OverlapBegin(const Overlap& overlap) {
    if (!overlap.otherCollider) return;
    Archery* archery = Archery::Instance.Get();
    if (!archery) return;
    Rigidbody2D* body = Physics2D::BodyOf(overlap);
    const Ref<Rigidbody2D>& arrow = archery->Arrow();
    if (!body || !arrow || &body->GetEntity() != &arrow->GetEntity()) return;

    body->GetEntity().SetParent(nullptr, true);
    body->SetSimulated(false);
    archery->SpawnArrow();
    if (isRange) {
        if (archery->hitRangeSound) archery->hitRangeSound->Play();
    } else if (isGround) {
        if (archery->hitGroundSound) archery->hitGroundSound->Play();
    }
}

void ArcheryTrigger::DumpFields(FieldSink& out) const {
    out.Field("isRange", isRange);
    out.Field("isGround", isGround);
}

}  // namespace pel::archery
