#include "games/archery/archery_feedback.h"

#include <algorithm>
#include <cmath>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/camera.h"

namespace pel::archery {

int ArcheryFeedback::RingPoints(float distance, float radius) {
    // The rings of the target picture, as fractions of its outer rim.
    struct Ring {
        float outer;
        int points;
    };
    static constexpr Ring kRings[] = {{24.f / 192.f, 10}, {56.f / 192.f, 8}, {92.f / 192.f, 6},
                                      {132.f / 192.f, 4}, {176.f / 192.f, 2}, {1.f, 1}};
    const float r = radius > 0.f ? distance / radius : 1.f;
    for (const Ring& ring : kRings)
        if (r < ring.outer) return ring.points;
    return 1;  // the zone reaches the rim: a hit there still counts one
}

void ArcheryFeedback::ShowHit(glm::vec2 tip) {
    // The arrow flies across the range into the face: the height it meets the face at is the
    // distance from the centre (how deep the tip went in does not count).
    lastPoints_ = RingPoints(std::fabs(tip.y - faceCentre.y), faceRadius);
    hitWorld_ = {tip.x, tip.y, 0.f};
    popupTime_ = 0.f;
    if (popup) {
        popup->SetText("+" + std::to_string(lastPoints_));
        popup->color = lastPoints_ >= 10 ? glm::vec4{1.f, 0.83f, 0.23f, 1.f} : glm::vec4{1.f};
        popup->GetEntity().SetActive(true);
    }
}

void ArcheryFeedback::LateTick() {
    if (!shot_ && archery && archery->Arrow() && archery->Arrow()->Simulated()) {
        shot_ = true;
        if (hint) hint->SetActive(false);
    }
    if (popupTime_ < 0.f || !popup) return;
    popupTime_ += GetTime().UnscaledFrameTime();
    if (popupTime_ >= kPopupSeconds) {
        popup->GetEntity().SetActive(false);
        popupTime_ = -1.f;
        return;
    }
    // Pops up over the hit, rises a little and fades.
    if (Camera* camera = Camera::Main(GetEngine())) {
        glm::vec3 at = camera->WorldToScreenPoint(hitWorld_);
        const float scale = GetEngine().ScreenSize().y / 1920.f;
        at.y += (90.f + 120.f * popupTime_) * scale;
        popup->GetEntity().Transform().SetWorldPosition({at.x, at.y, 0.f});
    }
    const float pop = popupTime_ < 0.15f ? 0.6f + 0.6f * popupTime_ / 0.15f : 1.2f - std::min(0.2f, popupTime_ - 0.15f);
    popup->GetEntity().Transform().SetLocalScale({pop, pop, 1.f});
    popup->color.a = 1.f - std::clamp((popupTime_ - 0.7f) / (kPopupSeconds - 0.7f), 0.f, 1.f);
}

void ArcheryFeedback::DumpFields(FieldSink& out) const {
    out.Field("lastPoints", lastPoints_);
    out.Field("shot", shot_);
}

}  // namespace pel::archery
