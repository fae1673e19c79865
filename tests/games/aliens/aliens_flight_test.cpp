// Flying: thrust while the pointer is held (by screen half, never over the interface or under
// a panel), the 2 seconds of fuel and its gauge, the side wrap and the ship's bump sound.
#include "games/aliens/alien_ship.h"
#include "platform/audio/sound_library.h"
#include "platform/render/camera.h"
#include "tests/games/aliens/aliens_fixture.h"

namespace pel::test {
namespace {

class AliensFlight : public AliensFixture {
protected:
    // Holds the pointer at `p` for `frames` frames, then lets go; returns the ship's velocity
    // just before letting go.
    glm::vec2 Hold(glm::vec2 p, int frames) {
        PressAt(p);
        Step(frames);
        glm::vec2 v = Game().Rigidbody->Velocity();
        ReleaseAt(p);
        Step();
        return v;
    }
};

struct SideCase {
    float x;
    float sign;  // +1 pushed right, -1 pushed left
};

class AliensThrustSide : public AliensFlight, public ::testing::WithParamInterface<SideCase> {};

TEST_P(AliensThrustSide, TheHalfOfTheScreenSetsTheSideAndThrustAlwaysLifts) {
    Load(2);
    ASSERT_NEAR(glm::length(Game().Rigidbody->Velocity()), 0.f, 1e-4f) << "parked on the source planet";
    const glm::vec2 v = Hold({GetParam().x, 900.f}, 12);
    EXPECT_GT(v.y, 0.5f) << "up";
    EXPECT_GT(v.x * GetParam().sign, 0.1f) << "to the side of the press";
    // The side push is 200 against 980 up (less the gravity the lift works against).
    EXPECT_LT(std::abs(v.x), v.y * 200.f / 980.f + 0.5f);
    EXPECT_NEAR(Game().Timer(), 2.f - 12.f / 60.f, 1e-4f) << "fuel burns by the frame time while held";
}

INSTANTIATE_TEST_SUITE_P(Halves, AliensThrustSide,
                         ::testing::Values(SideCase{0.f, -1.f}, SideCase{539.f, -1.f}, SideCase{540.f, 1.f},
                                           SideCase{1079.f, 1.f}),
                         [](const auto& info) { return "x" + std::to_string(static_cast<int>(info.param.x)); });

TEST_F(AliensFlight, BothSidesPushTheSameWayMirrored) {
    Load(2);
    const glm::vec2 start = ShipPosition();
    const glm::vec2 right = Hold(RightHalf(), 10);
    Load(2);
    ASSERT_EQ(ShipPosition(), start);
    const glm::vec2 left = Hold(LeftHalf(), 10);
    EXPECT_NEAR(left.x, -right.x, 1e-4f);
    EXPECT_NEAR(left.y, right.y, 1e-4f);
}

TEST_F(AliensFlight, NoThrustOverTheInterfaceOrUnderAPanel) {
    Aliens& g = Load(2);
    // Held on the pause button: the press is the interface's.
    const glm::vec2 pause = Center(g.panelMenu->menuButton->GetEntity());
    PressAt(pause);
    Step(20);
    EXPECT_NEAR(glm::length(g.Rigidbody->Velocity()), 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(g.Timer(), 2.f);
    EXPECT_FALSE(g.flyingSound->IsPlaying());
    EXPECT_FALSE(g.Particle->IsEmitting());
    ReleaseAt({pause.x, 0.f});  // let go elsewhere: no click
    Step();

    // Under the ship-lost panel a held finger does nothing either.
    g.panelShipLost->SetActive(true);
    PressAt(RightHalf());
    Step(10);
    EXPECT_FLOAT_EQ(g.Timer(), 2.f);
    ReleaseAt(RightHalf());
    g.panelShipLost->SetActive(false);
    Step();

    // Nor while the pause panel is up.
    g.panelMenu->panelMenu->SetActive(true);
    PressAt(RightHalf());
    Step(10);
    EXPECT_FLOAT_EQ(g.Timer(), 2.f);
    ReleaseAt(RightHalf());
    g.panelMenu->panelMenu->SetActive(false);
    Step();

    // And with the pointer free, it flies.
    Hold(RightHalf(), 5);
    EXPECT_LT(g.Timer(), 2.f);
}

TEST_F(AliensFlight, TheFlameAndTheThrustSoundRunOnlyWhileHeld) {
    Aliens& g = Load(2);
    PressAt(RightHalf());
    Step(3);
    EXPECT_TRUE(g.Particle->IsEmitting());
    EXPECT_TRUE(g.flyingSound->IsPlaying());
    EXPECT_TRUE(g.flyingSound->loop);
    ReleaseAt(RightHalf());
    Step();
    EXPECT_FALSE(g.Particle->IsEmitting());
    EXPECT_FALSE(g.flyingSound->IsPlaying());
}

TEST_F(AliensFlight, TheFuelGaugeFollowsTheTimerAndTurnsRedForGoodBelowAQuarter) {
    Aliens& g = Load(2);
    MakeShipHeavy();
    const glm::vec4 start = g.progresBar->color;
    EXPECT_FLOAT_EQ(g.progresBar->Transform().LocalScale().x, 1.f) << "full at 2 seconds";
    PressAt(RightHalf());
    // 1.4 s burnt: 0.6 s left, a 0.3 gauge, not red yet.
    Step(84);
    EXPECT_NEAR(g.progresBar->Transform().LocalScale().x, g.Timer() * 0.5f, 1e-6f);
    EXPECT_NEAR(g.Timer(), 0.6f, 1e-3f);
    EXPECT_EQ(g.progresBar->color, start);
    // Past 1.5 s burnt: red.
    Step(7);
    ASSERT_LT(g.Timer(), 0.5f);
    EXPECT_EQ(g.progresBar->color, glm::vec4(1.f, 0.f, 0.f, 1.f));
    ReleaseAt(RightHalf());
    Step(30);
    EXPECT_EQ(g.progresBar->color, glm::vec4(1.f, 0.f, 0.f, 1.f)) << "stays red";
    EXPECT_FALSE(Shown(g.panelShipLost)) << "fuel left";
}

TEST_F(AliensFlight, RunningOutOfFuelLosesTheShipInThatFrame) {
    Aliens& g = Load(2, true, 3);
    MakeShipHeavy();
    PressAt(RightHalf());
    int frames = 0;
    float before = g.Timer();
    while (!Shown(g.panelShipLost) && frames < 200) {
        before = g.Timer();
        ASSERT_GT(before, 0.f) << "lost only when the fuel is out";
        Step();
        ++frames;
    }
    ASSERT_TRUE(Shown(g.panelShipLost));
    EXPECT_LE(g.Timer(), 0.f);
    EXPECT_GT(before, 0.f) << "the last drop burnt in the losing frame";
    EXPECT_NEAR(frames, 120, 1);
    EXPECT_EQ(StoredShips(), 2);
    EXPECT_EQ(VisibleShipIcons(), 2);
    EXPECT_TRUE(Logged("Ship Lost"));
    EXPECT_TRUE(g.loseSound->IsPlaying());
    EXPECT_FALSE(g.flyingSound->IsPlaying()) << "the thruster stops";
    EXPECT_FALSE(g.Particle->IsEmitting());
}

struct WrapCase {
    const char* name;
    float side;  // +1: leaving on the right, -1: on the left
};

class AliensWrap : public AliensFlight, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(AliensWrap, AShipThatLeftOneSideComesInFromTheOtherWithItsVelocity) {
    Aliens& g = Load(2);
    const float s = GetParam().side;
    const float w = Camera::Main(*engine)->orthographicSize * Camera::Main(*engine)->Aspect();
    // Half visible: stays.
    Ship().Transform().SetWorldPosition({s * w, 0.f, 0.f});
    g.Rigidbody->SetVelocity({s * 0.01f, 0.f});
    Step();
    EXPECT_GT(ShipPosition().x * s, 0.f) << "still on its own side";
    // Completely out: mirrored about the middle, still flying the same way.
    Ship().Transform().SetWorldPosition({s * (w + 0.6f), 0.f, 0.f});
    g.Rigidbody->SetVelocity({s * 3.f, 1.f});
    Step();
    EXPECT_LT(ShipPosition().x * s, -w) << "just outside the other side";
    EXPECT_NEAR(g.Rigidbody->Velocity().x, s * 3.f, 1e-3f);
    Step(20);
    EXPECT_LT(std::abs(ShipPosition().x), w) << "and coming in";
    EXPECT_FALSE(Shown(g.panelShipLost));
}

TEST_P(AliensWrap, FramesWithoutAPhysicsStepDoNotSendTheShipBack) {
    Aliens& g = Load(2);
    const float s = GetParam().side;
    const float w = Camera::Main(*engine)->orthographicSize * Camera::Main(*engine)->Aspect();
    // Slow motion: most frames run no physics step, so the ship stands still between them; it
    // comes in from the other side as far out as it went.
    engine->GetTime().SetTimeScale(0.1f);
    Ship().Transform().SetWorldPosition({s * (w + 0.75f), 0.f, 0.f});
    g.Rigidbody->SetVelocity({s * 3.f, 0.f});
    Step();
    ASSERT_LT(ShipPosition().x * s, -w);
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_LT(ShipPosition().x * s, 0.f) << "frame " << i << ": stays on the side it came in";
    }
    engine->GetTime().SetTimeScale(1.f);
    Step(20);
    EXPECT_LT(std::abs(ShipPosition().x), w);
}

INSTANTIATE_TEST_SUITE_P(Sides, AliensWrap, ::testing::Values(WrapCase{"Right", 1.f}, WrapCase{"Left", -1.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AliensFlight, TheShipBumpsWithAHitThatIsNotRestartedWhilePlaying) {
    Start(kScene);
    Entity& e = engine->CreateEntity("Bumper");
    auto& sound = e.Add<AudioSource>([](AudioSource& a) { a.clip = SoundLibrary::Get("hit"); });
    auto& ship = e.Add<AlienShip>();
    ship.hitSound = sound;
    Step();
    ship.ContactBegin(Contact{});
    EXPECT_TRUE(sound.IsPlaying());
    Step(4);
    const float t = sound.Time();
    ASSERT_GT(t, 0.f);
    ship.ContactBegin(Contact{});
    EXPECT_FLOAT_EQ(sound.Time(), t) << "not restarted";

    // In the scene: a drop onto the target planet sounds it.
    Aliens& g = Load(2);
    Step(60);
    AudioSource& hit = *Ship().Get<AlienShip>()->hitSound;
    ASSERT_FALSE(hit.IsPlaying());
    PutOnTop(g.targetPlanet, 0.3f);
    bool sounded = false;
    for (int i = 0; i < 30; ++i) {
        Step();
        sounded |= hit.IsPlaying();
    }
    EXPECT_TRUE(sounded);
}

}  // namespace
}  // namespace pel::test
