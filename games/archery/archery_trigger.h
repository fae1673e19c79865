#pragma once
// A zone of the archery range (the target, the ground): the current arrow that enters it
// sticks where it is, a new arrow is put on the bow, and the zone's sound plays.

#include "games/archery/archery_feedback.h"
#include "platform/core/component.h"

namespace pel::archery {

class ArcheryTrigger : public Component {
public:
    // Set by the scene.
    bool isRange = false;   // the target
    bool isGround = false;  // the ground
    Ref<ArcheryFeedback> feedback;  // told where an arrow hit the target (may be empty)

    void OverlapBegin(const Overlap& overlap) override;
    void DumpFields(FieldSink& out) const override;
};

}  // namespace pel::archery
