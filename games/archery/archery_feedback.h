#pragma once
// What the range tells the archer: where each arrow hit the target, as a pop-up of the ring's
// points at the hit (10 in the gold, 8 red, 6 blue, 4 black, 2 white, 1 on the rim; nothing is
// summed or stored), and the how-to hint, which goes once the first arrow is loosed.

#include <glm/glm.hpp>

#include "games/archery/archery_controller.h"
#include "platform/core/component.h"
#include "platform/ui/label.h"

namespace pel::archery {

class ArcheryFeedback : public Component {
public:
    static constexpr float kPopupSeconds = 1.2f;

    // Set by the scene.
    Ref<Archery> archery;
    Ref<Entity> hint;
    Ref<Label> popup;              // on the canvas; placed over the hit
    glm::vec2 faceCentre{0.f};     // world
    float faceRadius = 1.f;        // world units of the target's outer rim

    // Points of a hit at `distance` world units from the centre of a face of `radius`.
    static int RingPoints(float distance, float radius);

    // Called by the target's zone with the stuck arrow's tip (world); the ring is the one at
    // the tip's height on the face.
    void ShowHit(glm::vec2 tip);
    void LateTick() override;
    void DumpFields(FieldSink& out) const override;

    int LastPoints() const { return lastPoints_; }

private:
    bool shot_ = false;
    glm::vec3 hitWorld_{0.f};
    float popupTime_ = -1.f;  // seconds since the pop-up came up; < 0 when none
    int lastPoints_ = 0;
};

}  // namespace pel::archery
