// Waiting, flapping, tilting and the running score.
#include <cmath>

#include "tests/games/bird/bird_fixture.h"
#include "platform/physics2d/physics2d_world.h"

namespace pel::test {
namespace {

TEST_F(BirdTest, OnLoadTheTutorialShowsTheBirdWaitsAndTheScoreIsHidden) {
    Bird& bird = StartBird();
    EXPECT_TRUE(Panels().panelTutorial->ActiveSelf());
    EXPECT_FALSE(Body().Simulated());
    EXPECT_EQ(bird.score->Text(), "0");
    EXPECT_FALSE(bird.score->GetEntity().ActiveSelf());
    // Each new pipe goes 7 to the right of the last x, so starting from 2 puts the first pipe at
    // 9.
    EXPECT_FLOAT_EQ(bird.LastX(), 2.f);
    // Everything waits behind the tutorial: no pipes, no hover, no scrolling.
    glm::vec3 before = BirdEntity().Transform().WorldPosition();
    float offset = bird.ground->textureOffset.x;
    Step(30);
    EXPECT_TRUE(bird.PipeInstances().empty());
    EXPECT_EQ(BirdEntity().Transform().WorldPosition(), before);
    EXPECT_EQ(bird.ground->textureOffset.x, offset);
    EXPECT_FALSE(bird.score->GetEntity().ActiveSelf());
}

// The expected height is 0.5 * sin(200 degrees * seconds since load). At 0.45 seconds the angle is
// 90 degrees and the bird is at 0.5; a whole wave takes 1.8 seconds, and the loop must last that
// long to meet both extremes.
TEST_F(BirdTest, AfterTheTutorialTheBirdHoversOnASineAndTheGroundScrolls) {
    Bird& bird = StartBird();
    CloseTutorial();
    EXPECT_TRUE(bird.score->GetEntity().ActiveSelf());
    EXPECT_EQ(bird.score->Text(), "0");
    const glm::vec3 container = bird.elementsContainer->Transform().WorldPosition();
    // Both start outside the range of the hover, on the wrong side, so the first frame replaces
    // them.
    float lowest = 1.f, highest = -1.f;
    for (int i = 0; i < 120; ++i) {
        // Read before the step, so that the check below covers the scrolling of exactly one frame.
        const float offset = bird.ground->textureOffset.x;
        Step();
        const double a = std::fmod(200.0 * SinceLoad(), 360.0) * 3.14159265358979 / 180.0;
        const glm::vec3 p = BirdEntity().Transform().WorldPosition();
        ASSERT_FLOAT_EQ(p.x, 0.f);
        ASSERT_NEAR(p.y, 0.5 * std::sin(a), 1e-4) << "frame " << i;
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        // 2 texture widths a second, wrapped into one width.
        ASSERT_NEAR(std::fmod(offset + 2.f * static_cast<float>(kDt), 1.f), bird.ground->textureOffset.x, 1e-5);
    }
    EXPECT_LT(lowest, -0.45f);
    EXPECT_GT(highest, 0.45f);
    // The body is still out of the simulation, so the hover is the game placing the bird and not
    // physics.
    EXPECT_FALSE(Body().Simulated());
    EXPECT_EQ(bird.ground->textureOffset.y, 0.f);
    EXPECT_EQ(bird.elementsContainer->Transform().WorldPosition(), container);  // the world waits
    EXPECT_EQ(bird.score->Text(), "0");
}

// The score is the whole seconds since the scene loaded, not since the first flap. It reads 0
// while the bird waits, which is why it goes from 0 straight to 5 here.
TEST_F(BirdTest, TheScoreCountsFromTheLoadAndJumpsAtTheFirstFlyingFrame) {
    Bird& bird = StartBird();
    CloseTutorial();
    StepUntilSinceLoad(5.0);
    EXPECT_EQ(bird.score->Text(), "0");
    // Press and Release are used apart, because the test has to look at the single frame between
    // them.
    Press(540.f, 900.f);
    Step();
    // The flap comes after the score in the frame: still waiting in this one.
    EXPECT_TRUE(Body().Simulated());
    EXPECT_EQ(bird.score->Text(), "0");
    Release(540.f, 900.f);
    Step();
    EXPECT_EQ(bird.score->Text(), "5");
    // The world now scrolls left at 4 units a second.
    const float x = bird.elementsContainer->Transform().WorldPosition().x;
    Step();
    EXPECT_NEAR(bird.elementsContainer->Transform().WorldPosition().x, x - 4.f * static_cast<float>(kDt), 1e-5);
}

TEST_F(BirdTest, PausedTimeDoesNotCount) {
    Bird& bird = StartBird();
    CloseTutorial();
    StepUntilSinceLoad(2.0);
    TapSky();
    // With the bird held still and the pipes moved off, no collision can end the game while the
    // clock runs.
    HoldStill();
    ClearTheWay();
    StepUntilSinceLoad(2.5);
    EXPECT_EQ(bird.score->Text(), "2");

    TapButton(Panels().menuButton);  // the pause button: no flap, time stops
    ASSERT_TRUE(Panels().panelMenu->ActiveSelf());
    EXPECT_EQ(engine->GetTime().TimeScale(), 0.f);
    EXPECT_FALSE(bird.JumpPending());
    const double paused = SinceLoad();
    const float x = bird.elementsContainer->Transform().WorldPosition().x;
    StepSeconds(3.0);
    EXPECT_EQ(SinceLoad(), paused);
    EXPECT_EQ(bird.elementsContainer->Transform().WorldPosition().x, x);

    TapButton(Shown(Panels().resumeButtons));
    ASSERT_FALSE(Panels().panelMenu->ActiveSelf());
    // The clock must be running again before this call, which would loop forever at time scale 0.
    // The score tells whether the pause was left out: 2.5 seconds plus 0.6 gives 3, while counting
    // the pause would already have given 5.5.
    StepUntilSinceLoad(3.1);
    // Six seconds of frames have run since load, three of them paused.
    EXPECT_EQ(bird.score->Text(), "3");
}

// The flap replaces the velocity and does not add to it. The starting values cover falling, rising
// faster than a flap, moving sideways and falling very fast; adding 20 to -60 would still leave
// the bird falling.
TEST_F(BirdTest, AFlapSetsTheVelocityToExactly0And20WhateverItWas) {
    StartBird();
    CloseTutorial();
    TapSky();
    ClearTheWay();
    BirdTickProbe& probe = AddProbe();
    const glm::vec2 before[] = {{3.f, -12.f}, {0.f, 35.f}, {-7.5f, 0.f}, {0.f, -60.f}};
    for (glm::vec2 v : before) {
        KeyDown(Key::Space);
        Step();  // the flap waits for the next physics tick
        ASSERT_TRUE(game->JumpPending());
        Body().SetPosition({0.f, 0.f});
        // Set after the key was noticed but before the tick that applies the flap, so this is the
        // velocity the flap has to overwrite.
        Body().SetVelocity(v);
        probe.velocities.clear();
        KeyUp(Key::Space);
        while (probe.velocities.empty()) Step();
        // The probe ticks right after Bird, before gravity acts on the new velocity, so an exact
        // comparison holds.
        EXPECT_EQ(probe.velocities.front(), glm::vec2(0.f, 20.f)) << "from (" << v.x << ", " << v.y << ")";
    }
}

TEST_F(BirdTest, TwoFlapsBetweenPhysicsTicksGiveOneVelocitySet) {
    Bird& bird = StartBird();
    CloseTutorial();
    TapSky();
    ClearTheWay();
    BirdTickProbe& probe = AddProbe();
    Step(10);  // the first flap is spent and gravity has slowed the bird
    // No physics step runs while time stands still: both flaps wait for the same tick.
    engine->GetTime().SetTimeScale(0.f);
    KeyTap(Key::Space);
    KeyTap(Key::Space);
    EXPECT_TRUE(bird.JumpPending());
    // Cleared while time still stands, so that index 0 below is the first tick after both key
    // taps.
    probe.velocities.clear();
    engine->GetTime().SetTimeScale(1.f);
    Step(6);
    // Four samples give the loop below at least three neighbouring pairs to compare.
    ASSERT_GE(probe.velocities.size(), 4u);
    EXPECT_EQ(probe.velocities[0], glm::vec2(0.f, 20.f));
    EXPECT_FALSE(bird.JumpPending());
    // The next ticks see gravity at work, not a second flap.
    for (size_t i = 1; i < probe.velocities.size(); ++i) EXPECT_LT(probe.velocities[i].y, probe.velocities[i - 1].y);
}

TEST_F(BirdTest, WhatFlapsAndWhatDoesNot) {
    struct Case {
        const char* what;
        bool flaps;
    };
    const Case cases[] = {{"touch on the sky", true},
                          {"touch on the pause button", false},
                          {"Space key", true},
                          {"mouse click on the sky", true}};
    // StartBird loads the scene again and renews the game reference, so no flap carries over from
    // one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartBird();
        CloseTutorial();
        Step();
        // A std::string makes the comparisons below look at the characters; two const char
        // pointers would compare as addresses.
        const std::string what = c.what;
        if (what == "touch on the sky") {
            Press(540.f, 900.f);
        } else if (what == "touch on the pause button") {
            glm::vec2 p = CentreOf(Panels().menuButton);
            Press(p.x, p.y);
        } else if (what == "Space key") {
            KeyDown(Key::Space);
        } else {
            // The mouse click is queued as a raw event, so it takes another way in than the
            // touches made by Press.
            AppEvent e;
            e.type = AppEvent::Type::MouseDown;
            e.position = {540.f, 900.f};
            backend.Queue(e);
        }
        Step();
        EXPECT_EQ(Body().Simulated(), c.flaps);
        EXPECT_EQ(game->JumpPending(), c.flaps);
        // Two more frames let a physics tick spend the flap. The velocity starts at 20 and gravity
        // takes some of it, hence the looser bound of 15.
        Step(2);
        EXPECT_EQ(Body().Simulated(), c.flaps);
        if (c.flaps) {
            EXPECT_GT(Body().Velocity().y, 15.f);
        }
    }
}

TEST_F(BirdTest, TheBirdTiltsWithItsVelocityCappedAt45Degrees) {
    StartBird();
    CloseTutorial();
    TapSky();
    ClearTheWay();
    HoldStill();
    BirdTickProbe& probe = AddProbe();
    struct Case {
        glm::vec2 velocity;
        float angle;
    };
    // The angles agree with atan2(y, x) in degrees, limited to 45 either way: (20, 10) gives
    // 26.5651, (3, 300) gives about 89.4 and is cut to 45. Backward flight at (-10, 0) gives 180,
    // which is also cut to 45.
    const Case cases[] = {{{0.f, 5.f}, 45.f},          {{0.f, -5.f}, -45.f},
                          {{20.f, 10.f}, 26.5651f},    {{20.f, -10.f}, -26.5651f},
                          {{10.f, 0.f}, 0.f},          {{0.f, 0.f}, 0.f},
                          {{-10.f, 0.f}, 45.f},        {{3.f, 300.f}, 45.f}};
    for (const Case& c : cases) {
        // Moving the bird back each time keeps the speeds of earlier cases from carrying it into
        // something.
        Body().SetPosition({0.f, 0.f});
        Body().SetVelocity(c.velocity);
        probe.angles.clear();
        while (probe.angles.empty()) Step();
        EXPECT_NEAR(SignedAngle(probe.angles.front()), c.angle, 1e-3) << "velocity (" << c.velocity.x << ", " << c.velocity.y << ")";
    }
}

// Gravity stays on here. The first tick sees the flap's straight upward velocity, so the tilt is
// at its upper limit; 30 frames later the bird is falling steeply enough for the lower one.
TEST_F(BirdTest, ARealFlightRisesThenFallsAndTiltsBothWays) {
    StartBird();
    CloseTutorial();
    TapSky();
    ClearTheWay();
    BirdTickProbe& probe = AddProbe();
    Step(30);
    ASSERT_FALSE(probe.angles.empty());
    EXPECT_NEAR(SignedAngle(probe.angles.front()), 45.f, 1e-3);
    EXPECT_NEAR(SignedAngle(probe.angles.back()), -45.f, 1e-3);
    // A flap lifts the bird a good way before it comes down again.
    EXPECT_GT(BirdEntity().Transform().WorldPosition().y, -7.f);
}

}  // namespace
}  // namespace pel::test
