/*
 * Simulates short-lived sprites in world space and draws them as quads facing the camera. Play
 * opens a cycle with a burst, and FrameTick then passes each frame's time to Advance, which moves,
 * removes and emits particles; Simulate drives the same Advance in fixed steps. Emission and
 * playing are separate states, because particles outlive the cycle that made them.
 */
#include "platform/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/dump.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace pel {

void ParticleEmitter::OnCreate() {
    Renderer::OnCreate();
    // A negative limit would turn into a huge size_t, hence the clamp.
    particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    if (playOnCreate) Play();
}

// Particles already in flight are kept, so playing again adds a burst to them. The burst comes
// before the prewarm and is aged by it.
void ParticleEmitter::Play() {
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.f;
    emitDebt_ = 0.f;
    Emit(burstCount);
    if (prewarm > 0.f) Simulate(prewarm);
}

void ParticleEmitter::Simulate(float seconds, float step) {
    // A zero or negative step would never reach `seconds`. The last step is shortened: 0.05 s in
    // steps of 0.02 runs 0.02, 0.02, 0.01.
    step = std::max(step, 1e-3f);
    for (float t = 0.f; t < seconds; t += step) Advance(std::min(step, seconds - t));
}

void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int count) {
    if (!Created()) return;
    Random& rnd = GetRandom();
    const glm::vec3 origin = Transform().WorldPosition();
    // Particles beyond the limit are dropped, not emitted later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // Half the spread goes to each side: direction 90 with spread 60 gives 60 to 120 degrees.
        float angle = glm::radians(directionAngle + rnd.Range(-0.5f, 0.5f) * spreadAngle);
        float speed = rnd.Range(speedMin, speedMax);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0.f};
        p.position = origin;
        if (shapeRadius > 0.f) p.position += glm::vec3(rnd.InsideUnitCircle() * shapeRadius, 0.f);
        // The lower limit keeps Draw's age / life from dividing by zero.
        p.life = std::max(0.01f, rnd.Range(lifetimeMin, lifetimeMax));
        particles_.push_back(p);
    }
}

void ParticleEmitter::FrameTick() {
    const float dt = GetTime().FrameTime();
    if (dt > 0.f) Advance(dt);
}

void ParticleEmitter::Advance(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emitting frees their places under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (emitting_) {
        cycleTime_ += dt;
        if (rate > 0.f) {
            // The fraction is carried over: rate 30 at 1/60 s adds 0.5 a step, so one particle
            // appears every second step.
            emitDebt_ += rate * dt;
            int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            Emit(n);
        }
        if (cycleTime_ >= duration) {
            if (loop) {
                cycleTime_ = 0.f;
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    // A cycle without loop counts as playing until its last particle has died.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleEmitter::Draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    const Sprite& s = sprite.Valid() ? sprite : Sprite::Circle();
    const glm::vec4 tint = startColor * MaterialColor();
    static const glm::vec2 uvs[4] = {{0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}};
    const glm::vec3 right = ctx.view.rotation * glm::vec3(1.f, 0.f, 0.f);
    const glm::vec3 up = ctx.view.rotation * glm::vec3(0.f, 1.f, 0.f);
    const float aspect = s.Aspect();
    for (const Particle& p : particles_) {
        float t = std::clamp(p.age / p.life, 0.f, 1.f);
        float size = startSize + (endSize - startSize) * t;
        glm::vec4 c = tint;
        if (fadeOut) c.a *= 1.f - t * t;  // bright for most of its life, gone at the end
        // Facing the camera.
        glm::vec3 hx = right * (size * 0.5f * aspect), hy = up * (size * 0.5f);
        glm::vec3 corners[4] = {p.position - hx - hy, p.position + hx - hy, p.position + hx + hy, p.position - hx + hy};
        ctx.SpriteQuad(s, corners, uvs, c);
        if (drawApart) ctx.batch.Flush();
    }
}

bool ParticleEmitter::ScreenBounds(const CameraView& view, glm::vec2& lo, glm::vec2& hi) const {
    if (particles_.empty()) return false;
    lo = glm::vec2(1e30f);
    hi = glm::vec2(-1e30f);
    const float half = std::max(startSize, endSize) * 0.5f;
    for (const Particle& p : particles_) {
        float depth = 0.f;
        glm::vec2 px;
        // A particle that cannot be projected is left out, and the others still give bounds.
        if (!view.Project(p.position, px, depth)) continue;
        GrowScreenBounds(view, p.position, lo, hi, half * view.PixelsPerUnit(depth));
    }
    // Still inverted if no particle widened the box, which means there are no bounds.
    return lo.x <= hi.x;
}

void ParticleEmitter::DumpFields(FieldSink& out) const {
    Renderer::DumpFields(out);
    out.Field("isPlaying", playing_);
    out.Field("particleCount", ParticleCount());
}

}  // namespace pel
