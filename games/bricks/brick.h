#pragma once
// One brick of the field. An ordinary ball breaks it unless it is fixed (`breakable` false);
// a laser shot or a ball in fireball mode breaks fixed bricks too. Breaking plays the hit
// sound, leaves the spawner's list, runs the win check, sprays the burst in `particleColor`
// and drops the hidden pickup, if any.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace pel {
class AudioSource;
}

namespace pel::bricks {

class BricksBall;

class Brick : public Component {
public:
    bool breakable = true;
    Ref<AudioSource> hitSound;      // played on every hit
    Ref<Entity> particle;           // burst template, cloned where the brick breaks
    glm::vec4 particleColor{1.f};   // start colour given to the burst
    Ref<Entity> pickupPrefab;       // dropped when the brick breaks; set by the spawner

    // `brickBall` is the ball that hit it, or nullptr for a laser shot.
    void OnHit(BricksBall* brickBall);
    void OverlapBegin(const Overlap& overlap) override;
    void DumpFields(FieldSink& out) const override;

    static constexpr float kBurstLifetime = 1.5f;  // seconds a burst is kept
};

}  // namespace pel::bricks
