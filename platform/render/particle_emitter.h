#pragma once
// A particle effect: a burst and/or a steady stream of small sprites that fly out from the
// entity, fall with gravity and fade, simulated in world space on game time with the engine's
// random generator (so a seeded run repeats).
//
//     auto& sparks = entity.Add<ParticleEmitter>([](ParticleEmitter& p) {
//         p.burstCount = 40;
//         p.rate = 0.f;
//         p.startColor = {1.f, 0.8f, 0.2f, 1.f};
//     });
//     sparks.Play();   // again later: a new burst

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace pel {

class ParticleEmitter : public Renderer {
public:
    bool playOnCreate = true;
    bool loop = false;
    float duration = 1.f;        // seconds of emission per cycle
    int burstCount = 20;         // at the start of each cycle
    float rate = 0.f;            // particles per second while emitting
    float lifetimeMin = 0.6f, lifetimeMax = 1.f;
    float speedMin = 2.f, speedMax = 4.f;   // world units per second
    float directionAngle = 90.f;  // degrees, 90 = up
    float spreadAngle = 360.f;    // degrees around the direction
    float shapeRadius = 0.f;      // particles start within this radius
    float gravity = 9.8f;         // world units / s^2, downward
    float startSize = 0.2f, endSize = 0.05f;  // world units
    glm::vec4 startColor{1.f};
    bool fadeOut = true;          // alpha falls to 0 over a particle's life (slowly, then fast)
    int maxParticles = 500;
    float prewarm = 0.f;          // seconds simulated at once when played (a stream already flowing)
    // Each particle its own draw command instead of one command for them all: a few small
    // sparks scattered over the whole screen then change only the pixels round each of them
    // from frame to frame, not the box round all of them (which would be most of the screen).
    bool drawApart = false;
    Sprite sprite;                // default: a disc

    void Play();
    // Stops emitting; particles in flight live out their lives (or vanish with `clear`).
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // From Play until stopped, or until a cycle without loop ended and its particles died.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Adds `count` particles now.
    void Emit(int count);
    // Advances the effect by `seconds` at once, in steps of `step`.
    void Simulate(float seconds, float step = 1.f / 60.f);

    void OnCreate() override;
    void FrameTick() override;
    void Draw(RenderContext& ctx) override;
    bool ScreenBounds(const CameraView& view, glm::vec2& lo, glm::vec2& hi) const override;
    void DumpFields(FieldSink& out) const override;

    struct Particle {
        glm::vec3 position{0.f};
        glm::vec3 velocity{0.f};
        float age = 0.f, life = 1.f;
    };
    const std::vector<Particle>& Particles() const { return particles_; }

private:
    void Advance(float dt);
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.f;
    float emitDebt_ = 0.f;
};

}  // namespace pel
