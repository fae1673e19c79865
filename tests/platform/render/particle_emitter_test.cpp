// Particle effects: bursts and streams on game time, play / stop, and seeded repeats.
#include "tests/support/render_scene.h"

#include "platform/render/particle_emitter.h"

namespace pel::test {
namespace {

// Runs particle effects frame by frame and checks them from two sides: the live particles held by
// the emitter, and the triangles and draw calls recorded by the device. Emitter() starts a scene
// with a 2D camera and one emitter away from the origin, applies the caller's settings as the
// component is added, and returns a reference into that scene. The expected counts and positions
// follow from frames of 1/60 s.
class Particles : public RenderScene {
protected:
    ParticleEmitter& Emitter(std::function<void(ParticleEmitter&)> init) {
        Start([init](SceneBuilder& s) {
            AddCamera2D(s);
            Entity& e = s.Create("Fx");
            e.Transform().SetLocalPosition({1.f, 2.f, 0.f});
            e.Add<ParticleEmitter>(init);
        });
        return *Find("Fx").Get<ParticleEmitter>();
    }
};

TEST_F(Particles, ABurstFliesOutFallsAndEnds) {
    ParticleEmitter& p = Emitter([](ParticleEmitter& e) {
        e.burstCount = 12;
        e.duration = 0.5f;
        e.lifetimeMin = e.lifetimeMax = 0.5f;
        e.speedMin = e.speedMax = 2.f;
        e.directionAngle = 90.f;
        e.spreadAngle = 0.f;
        e.gravity = 10.f;
    });
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(p.ParticleCount(), 12);
    for (auto& q : p.Particles()) EXPECT_EQ(q.position, glm::vec3(1.f, 2.f, 0.f));
    Frame(6);  // 0.1 s: up at 2 units/s, slowing by gravity
    for (auto& q : p.Particles()) {
        // Start 2, plus 0.2 of climb, less 0.05 of fall gives 2.15; the tolerance leaves room for
        // the error of moving in whole frame steps.
        EXPECT_NEAR(q.position.y, 2.f + 2.f * 0.1f - 0.5f * 10.f * 0.01f, 0.02f);
        EXPECT_NEAR(q.position.x, 1.f, 1e-4f);
        EXPECT_LT(q.velocity.y, 2.f);
    }
    Frame();
    // Seven frames have run, yet 12 particles give 24 triangles, so the device's list holds the
    // latest frame only.
    EXPECT_EQ(Device().triangles.size(), 24u);  // one quad each
    // That makes 37 frames, about 0.62 s, past both the 0.5 s duration and the 0.5 s lifetime.
    Frame(30);
    EXPECT_EQ(p.ParticleCount(), 0);
    EXPECT_FALSE(p.IsPlaying());
    p.Play();
    EXPECT_TRUE(p.IsPlaying());
    // Play() deals the new burst at once, with no frame in between.
    EXPECT_EQ(p.ParticleCount(), 12);
}

TEST_F(Particles, AStreamEmitsAtItsRateUntilStopped) {
    ParticleEmitter& p = Emitter([](ParticleEmitter& e) {
        e.burstCount = 0;
        e.rate = 30.f;
        e.loop = true;
        // Ten seconds outlast the whole test, so no particle dies of age and the count changes
        // only by emission or clearing.
        e.lifetimeMin = e.lifetimeMax = 10.f;
    });
    Frame(60);
    EXPECT_NEAR(p.ParticleCount(), 30, 1);
    p.Stop();
    EXPECT_FALSE(p.IsPlaying());
    Frame(30);
    EXPECT_NEAR(p.ParticleCount(), 30, 1);  // in flight, no new ones
    p.Stop(/*clear=*/true);
    EXPECT_EQ(p.ParticleCount(), 0);
}

TEST_F(Particles, StartColourFadesAndTimeScaleZeroFreezes) {
    ParticleEmitter& p = Emitter([](ParticleEmitter& e) {
        e.burstCount = 5;
        e.lifetimeMin = e.lifetimeMax = 1.f;
        e.startColor = {1.f, 0.5f, 0.f, 1.f};
    });
    Frame();
    ASSERT_FALSE(Device().triangles.empty());
    const glm::vec4 first = Device().triangles[0].color;
    EXPECT_EQ(glm::vec3(first), glm::vec3(1.f, 0.5f, 0.f));
    Frame(20);
    const float mid = Device().triangles[0].color.a;
    EXPECT_GT(mid, first.a * 0.8f);  // still bright a third of the way through its life
    // 46 frames in all, about 0.77 s of a 1 s life, so all five particles are still alive when
    // time stops below.
    Frame(25);
    EXPECT_LT(Device().triangles[0].color.a, first.a * 0.5f);  // fading near its end
    engine->GetTime().SetTimeScale(0.f);
    const glm::vec3 at = p.Particles()[0].position;
    Frame(10);
    EXPECT_EQ(p.Particles()[0].position, at);
    EXPECT_EQ(p.ParticleCount(), 5);
}

// Drawn apart, each particle is a draw call of its own (sparks scattered over the screen then
// change only the pixels round each from frame to frame); otherwise one call draws them all.
TEST_F(Particles, DrawnApartEachParticleIsADrawCallOfItsOwn) {
    for (bool apart : {false, true}) {
        Emitter([apart](ParticleEmitter& e) {
            e.burstCount = 6;
            e.shapeRadius = 3.f;
            e.drawApart = apart;
        });
        Frame();
        EXPECT_EQ(Device().triangles.size(), 12u) << apart;
        EXPECT_EQ(Device().drawCalls, apart ? 6 : 1) << apart;
    }
}

TEST_F(Particles, TheSameSeedDealsTheSameBurst) {
    auto burst = [this] {
        ParticleEmitter& p = Emitter([](ParticleEmitter& e) { e.burstCount = 20; });
        Frame(5);
        std::vector<glm::vec3> out;
        // Positions are copied out because the next call starts another scene.
        for (auto& q : p.Particles()) out.push_back(q.position);
        return out;
    };
    auto a = burst();
    auto b = burst();
    ASSERT_EQ(a.size(), 20u);
    EXPECT_EQ(a, b);
    // Guards against a burst whose particles all move alike, which would also pass the equality
    // above.
    EXPECT_NE(a[0], a[1]);
}

TEST_F(Particles, PrewarmStartsAStreamAlreadyFlowing) {
    ParticleEmitter& p = Emitter([](ParticleEmitter& e) {
        e.burstCount = 0;
        e.rate = 20.f;
        e.loop = true;
        e.lifetimeMin = e.lifetimeMax = 5.f;
        e.prewarm = 1.f;
    });
    // One second at 20 a second, already there before this test runs a frame.
    EXPECT_NEAR(p.ParticleCount(), 20, 1);
    float spread = 0.f;
    for (auto& q : p.Particles()) spread = std::max(spread, glm::length(q.position - glm::vec3(1.f, 2.f, 0.f)));
    EXPECT_GT(spread, 1.f);
}

}  // namespace
}  // namespace pel::test
