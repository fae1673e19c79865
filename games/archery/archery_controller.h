#pragma once
// The bow rig of the archery range. A press inside the touch zone starts a pull: the grip
// circle follows the finger (never more than 0.5 from its parent's origin), the bow turns with
// the pull (the aim's x at least 1.42, its y within [-2, 2]) and the bowstring sound plays while
// the finger moves, pausing when it rests. Letting go fires the current arrow away from the pull
// with an impulse that grows with the pull's length. Arrows stick when they enter a zone with
// an ArcheryTrigger, which then asks for a new arrow.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace pel::archery {

class Archery : public Component {
public:
    static constexpr float kGripRadius = 0.5f;
    static constexpr float kMinAimX = 1.42f;
    static constexpr float kMaxAimY = 2.f;
    static constexpr float kPower = 20.f;
    static constexpr float kStretchSample = 0.1f;  // seconds between finger samples
    static constexpr float kStretchPitch = 0.5f;

    // Set by the scene.
    Ref<Entity> circle;                // the grip under the finger
    Ref<Entity> circleCenter;          // the rest point the pull is measured from
    Ref<CircleCollider2D> colliderZone;  // where a pull may start
    Ref<Entity> bow;                   // turned to follow the pull
    Ref<Rigidbody2D> arrowPrefab;      // the hidden arrow in the rig that new arrows copy
    Ref<AudioSource> arrowFlySound;
    Ref<AudioSource> hitRangeSound;
    Ref<AudioSource> hitGroundSound;
    Ref<AudioSource> stretchSound;

    static Ref<Archery> Instance;

    // The current arrow: on the bow, or in flight until a zone takes it.
    const Ref<Rigidbody2D>& Arrow() const { return arrow; }
    // Clones the hidden arrow beside it in the rig and makes the clone the current arrow.
    void SpawnArrow();

    bool Dragging() const { return _isDragging; }
    // The aim of the current or last pull (limited), for the scene's tests and dumps.
    glm::vec3 Aim() const { return aim_; }

    void OnCreate() override;
    void FrameTick() override;
    void DumpFields(FieldSink& out) const override;

private:
    void ShowGrip(bool show);
    void Pull();

    bool _isDragging = false;
    Ref<Rigidbody2D> arrow;
    glm::vec2 stretchDelta{0.f};
    float stretchCheckTime = 1.f;
    glm::vec3 aim_{0.f};
};

}  // namespace pel::archery
