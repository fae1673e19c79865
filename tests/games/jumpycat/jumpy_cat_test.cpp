// The cat: pace, steering and facing, wrap-around, pickups, the fall check, the game over and
// the backdrop's mirror image.
#include "games/jumpycat/jumpy_cat.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/ui/ui_rect.h"
#include "tests/games/jumpycat/jumpycat_fixture.h"

namespace pel::test {
namespace {

class JumpyCatTest : public JumpyCatTestBase {
protected:
    // A pickup cloned from the scene's template onto the cat: it is picked up in the next step.
    Ref<Entity> DropPickupOnCat(const char* name) {
        // Looks the template up by name among the generator's boosts, skipping empty entries. An
        // unknown name records a failure and returns an empty Ref, so callers can assert on the
        // result. The Ref turns false once the pickup is destroyed, which is how the tests see
        // that it was taken.
        Entity* source = nullptr;
        for (auto& b : Generator().boosts)
            if (b && b->Name() == name) source = b.Get();
        EXPECT_NE(source, nullptr) << name;
        if (!source) return {};
        Entity& pickup = engine->Clone(*source, CatPosition());
        // The clone is switched on explicitly, so it can be touched even if its template is
        // inactive.
        pickup.SetActive(true);
        return pickup;
    }
    float TimeScale() { return engine->GetTime().TimeScale(); }
    std::string Text(const Ref<Label>& l) { return l->Text(); }
};

TEST_F(JumpyCatTest, PaceRisesPerPointFallsPerClockAndStaysWithinOneAndTwo) {
    struct Case {
        int points;
        int clocks;
        float pace;
    };
    // The expected paces follow 1 + 0.05 x points - 0.5 x clocks, held between 1 and 2. The limit
    // applies to the whole sum: 30 points and 2 clocks give 2.5 - 1 = 1.5, where capping the
    // points first would give 1. Likewise 4 points and 1 clock come to 0.7 and are raised to 1.
    for (Case c : {Case{0, 0, 1.f}, Case{10, 0, 1.5f}, Case{20, 0, 2.f}, Case{35, 0, 2.f}, Case{20, 1, 1.5f},
                   Case{4, 1, 1.f}, Case{30, 2, 1.5f}}) {
        JumpyCat& cat = StartGame();
        for (int i = 0; i < c.clocks; ++i) {
            DropPickupOnCat("Clock");
            StepPhysics();
        }
        ASSERT_EQ(cat.ClocksCollected(), c.clocks);
        // Written after the clock steps, so anything the cat scored during them is overwritten.
        cat.blocksJumped = c.points;
        Step();
        EXPECT_FLOAT_EQ(TimeScale(), c.pace) << c.points << " points, " << c.clocks << " clocks";
        EXPECT_FLOAT_EQ(cat.Pace(), c.pace);
    }
}

TEST_F(JumpyCatTest, ATouchRightOfHalfTheWidthSteersRightAndMirrorsTheCatAtHalfOrLeftOfItSteersLeft) {
    struct Case {
        int width;
        float x;
        bool right;
    };
    // The middle is the width halved as a whole number, and only a touch beyond it steers right.
    // At 1081 px the middle is 540, so 540 steers left while 540.25 steers right, although it lies
    // left of the exact half, 540.5.
    for (Case c : {Case{1080, 540.f, false}, Case{1080, 540.5f, true}, Case{1080, 539.f, false},
                   Case{1080, 1000.f, true}, Case{1081, 540.f, false}, Case{1081, 540.25f, true}}) {
        backend.SetScreenSize({c.width, 1920});
        JumpyCat& cat = StartGame();
        // The scale is read from the scene, so the check concerns only the flipped sign of x and
        // not the cat's size.
        const glm::vec3 start = Find("Cat")->Transform().LocalScale();
        Press(c.x, 900.f);
        Step();
        EXPECT_FLOAT_EQ(cat.Movement(), c.right ? cat.movementSpeed : -cat.movementSpeed)
            << c.width << " px wide, touch at " << c.x;
        glm::vec3 s = Find("Cat")->Transform().LocalScale();
        EXPECT_FLOAT_EQ(s.x, c.right ? -start.x : start.x) << "mirrored only while steering right";
        EXPECT_FLOAT_EQ(s.y, start.y);
        Release(c.x, 900.f);
        Step();
    }
    backend.SetScreenSize({1080, 1920});
}

TEST_F(JumpyCatTest, FacingStaysAfterReleaseAndTurnsBackWhenSteeringLeft) {
    JumpyCat& cat = StartGame();
    const float startX = Find("Cat")->Transform().LocalScale().x;
    Press(900.f, 900.f);
    Step(3);
    // Without a touch the movement is 0, which must count as no heading at all; treating it as
    // left would turn the cat back here.
    Release(900.f, 900.f);
    Step(3);
    EXPECT_FLOAT_EQ(cat.Movement(), 0.f);
    EXPECT_FLOAT_EQ(Find("Cat")->Transform().LocalScale().x, -startX) << "the facing stays";
    Press(100.f, 900.f);
    Step();
    EXPECT_FLOAT_EQ(Find("Cat")->Transform().LocalScale().x, startX);
}

TEST_F(JumpyCatTest, SteeringSetsTheSpeedDirectlyAndReleaseStopsItOnTheNextPhysicsTick) {
    JumpyCat& cat = StartGame();
    Press(900.f, 900.f);
    Step(4);
    // The steering speed at once, less one step of the air drag.
    EXPECT_NEAR(Body().Velocity().x, cat.movementSpeed / (1.f + 0.02f * Body().LinearDrag()), 1e-3f)
        << "no run-up";
    Release(900.f, 900.f);
    Step();
    EXPECT_FLOAT_EQ(cat.Movement(), 0.f) << "the frame tick reads the release";
    // Cleared only after the frame tick has read the release, so the samples come from physics
    // steps that should already stop the cat.
    probe->seen.clear();
    Step(2);  // at least one physics step
    ASSERT_FALSE(probe->seen.empty());
    EXPECT_FLOAT_EQ(Body().Velocity().x, 0.f);
    // The first sample is left out, as it may have been taken before the stop took effect.
    for (size_t i = 1; i < probe->seen.size(); ++i) EXPECT_FLOAT_EQ(probe->seen[i].x, 0.f);
}

TEST_F(JumpyCatTest, ATouchOnThePauseButtonDoesNotSteer) {
    JumpyCat& cat = StartGame();
    glm::vec2 pause = cat.panelMenu->menuButton->GetEntity().Get<UiRect>()->ScreenRect().Center();
    Press(pause.x, pause.y);
    Step();
    EXPECT_FLOAT_EQ(cat.Movement(), 0.f);
    Release(pause.x, pause.y);
    Step();
    EXPECT_TRUE(PanelMenu::IsShown(cat.panelMenu->panelMenu)) << "the button itself worked";
    EXPECT_FLOAT_EQ(TimeScale(), 0.f);
    // A running game's pace is at least 1, so one frame tick that still wrote it would end the
    // pause. Several frames show that none does.
    Step(5);
    EXPECT_FLOAT_EQ(TimeScale(), 0.f) << "the pace is not set while paused";
}

TEST_F(JumpyCatTest, ARocketSetsTheUpwardSpeedToAHundredAndKeepsTheHorizontal) {
    // Falling, resting and rising cats must all end at the same speed, which shows that the rocket
    // replaces the vertical speed and does not add to it.
    for (float vy : {-14.f, 0.f, 12.f}) {
        JumpyCat& cat = StartGame();
        // Out beside the column, where nothing else is touched.
        Find("Cat")->Transform().SetWorldPosition({5.5f, 0.f, 0.f});
        // With drag and gravity off, nothing but the rocket changes the velocity, so it can be
        // compared exactly.
        Body().SetLinearDrag(0.f);
        Body().SetGravityScale(0.f);
        // The probe pushes the cat sideways at 3.5 without any touch. Movement stays 0, so a
        // rocket that wrote the steering speed would be told apart from one that keeps the body's
        // own.
        probe->push = {3.5f, vy};
        probe->drive = true;
        StepPhysics();
        Ref<Entity> rocket = DropPickupOnCat("Rocket");
        ASSERT_TRUE(rocket);
        StepPhysics();
        ASSERT_EQ(probe->atOverlap.size(), 1u) << "vy " << vy;
        // The speed is taken from the probe's record of the overlap, because its push may change
        // the body again afterwards.
        EXPECT_FLOAT_EQ(probe->atOverlap[0].y, JumpyCat::kRocketSpeed);
        EXPECT_FLOAT_EQ(probe->atOverlap[0].x, 3.5f) << "not the steering speed (0)";
        EXPECT_EQ(cat.animator->CurrentState(), "Jump");
        EXPECT_TRUE(cat.rocketCollectedSound->IsPlaying());
        EXPECT_FALSE(cat.clockCollectedSound->IsPlaying());
        EXPECT_FALSE(rocket) << "picked up";
        EXPECT_EQ(cat.ClocksCollected(), 0);
    }
}

TEST_F(JumpyCatTest, AClockIsCountedAndGoneAndOtherTriggersAreIgnored) {
    JumpyCat& cat = StartGame();
    Find("Cat")->Transform().SetWorldPosition({5.5f, 0.f, 0.f});
    StepPhysics();
    Ref<Entity> clock = DropPickupOnCat("Clock");
    ASSERT_TRUE(clock);
    StepPhysics();
    EXPECT_EQ(cat.ClocksCollected(), 1);
    EXPECT_TRUE(cat.clockCollectedSound->IsPlaying());
    EXPECT_FALSE(clock);

    // A trigger with another name, and one whose name holds both words (a rocket).
    std::vector<Ref<Entity>> triggers;
    // "ClockRocket" shows which word wins: the trigger is used up and the cat shoots upward, while
    // the clock count stays at 1.
    for (const char* name : {"Feather", "ClockRocket"}) {
        Entity& t = engine->CreateEntity(name);
        triggers.emplace_back(t);
        t.Transform().SetWorldPosition(CatPosition());
        t.Add<CircleCollider2D>([](CircleCollider2D& c) {
            c.SetRadius(0.5f);
            c.SetTrigger(true);
        });
    }
    // Drops the record of the clock's overlap, so the count below covers just these two triggers.
    probe->atOverlap.clear();
    StepPhysics();
    EXPECT_EQ(probe->atOverlap.size(), 2u);
    EXPECT_TRUE(triggers[0]) << "ignored, left in place";
    EXPECT_FALSE(triggers[1]);
    EXPECT_EQ(cat.ClocksCollected(), 1) << "both words: a rocket";
    // Gravity and drag are on in this test, so the speed may already be a little under the
    // rocket's 100.
    EXPECT_GT(Body().Velocity().y, 90.f);
}

TEST_F(JumpyCatTest, LeavingOneSideBringsTheCatBackAtTheOtherWithItsVelocity) {
    JumpyCat& cat = StartGame();
    // On the 1080 x 1920 screen this is 10 x 0.5625 + 1 = 6.625, so the cat can pass the screen's
    // edge before it wraps.
    EXPECT_FLOAT_EQ(JumpyCat::appRun.worldWidth, 10.f * 1080.f / 1920.f + 1.f) << "half the view plus one";
    struct Case {
        float x;
        float touch;
        float landsAt;
    };
    // Each case starts 0.02 inside an edge and steers outward. The cat must land exactly on the
    // opposite edge: how far it overshot is not carried over.
    for (Case c : {Case{JumpyCat::appRun.worldWidth - 0.02f, 1000.f, -JumpyCat::appRun.worldWidth},
                   Case{-JumpyCat::appRun.worldWidth + 0.02f, 80.f, JumpyCat::appRun.worldWidth}}) {
        Body().SetGravityScale(0.f);
        Body().SetLinearDrag(0.f);
        Press(c.touch, 900.f);
        Step();
        glm::vec3 p = CatPosition();
        Find("Cat")->Transform().SetWorldPosition({c.x, p.y + 3.f, 0.f});
        // Set after the step above, which may have changed it. Without gravity or drag the upward
        // 6 lasts, so any other value later would come from the wrap.
        Body().SetVelocity({cat.Movement(), 6.f});
        // The next physics step carries it over the edge; the frame tick puts it on the other side.
        bool wrapped = false;
        // A frame of 1/60 s is shorter than the 0.02 s physics step, so a single frame may not
        // move the body at all; a few are allowed. The wrap shows as a change of sign in x.
        for (int i = 0; i < 3 && !wrapped; ++i) {
            Step();
            wrapped = (CatPosition().x > 0.f) != (c.x > 0.f);
        }
        ASSERT_TRUE(wrapped);
        EXPECT_FLOAT_EQ(CatPosition().x, c.landsAt);
        EXPECT_FLOAT_EQ(Body().Velocity().x, cat.Movement());
        EXPECT_FLOAT_EQ(Body().Velocity().y, 6.f) << "the wrap leaves the velocity alone";
        Step(2);
        EXPECT_FLOAT_EQ(Body().Velocity().y, 6.f);
        // Strictly inside the edge: a cat that stayed on or beyond it could be wrapped back again.
        EXPECT_LT(std::abs(CatPosition().x), JumpyCat::appRun.worldWidth) << "moving on inward";
        Release(c.touch, 900.f);
        Step();
    }
}

TEST_F(JumpyCatTest, TheFallCheckMeasuresFromTheCameraNotFromThePlatforms) {
    JumpyCat& cat = StartGame();
    // Let the cat bounce on the wide first platform: it is never in danger there.
    Step(30);
    ASSERT_FALSE(GameOver());
    const float groundY = Find("Ground")->Transform().WorldPosition().y;
    // Hold the cat on the ground, the platform right under it, and lift the camera.
    Cat().SetEnabled(false);
    Body().SetGravityScale(0.f);
    Body().SetVelocity({0.f, 0.f});
    Find("Cat")->Transform().SetWorldPosition({0.f, groundY + 0.6f, 0.f});
    SetCameraY(groundY + 0.6f + JumpyCat::appRun.worldHeight - 0.1f);
    Cat().SetEnabled(true);
    Step();
    EXPECT_FALSE(GameOver()) << "21.9 below the camera";
    // The platform is still 0.6 under the cat, so a check based on the nearest platform would let
    // the game go on here.
    SetCameraY(groundY + 0.6f + JumpyCat::appRun.worldHeight + 0.1f);
    Step();
    EXPECT_TRUE(GameOver()) << "22.1 below the camera, standing on a platform";
    EXPECT_EQ(Text(cat.gameOverScore), "Your Score " + std::to_string(cat.blocksJumped));
}

TEST_F(JumpyCatTest, GameOverShowsTheScoreAndThePreviousBestAndStoresANewBest) {
    struct Case {
        int stored;  // -1: nothing stored
        int score;
        const char* bestLine;
        int after;
    };
    // The line shows the best from before this game: with 9 stored and 13 scored it still says 9,
    // while 13 is saved. An equal score changes nothing, and a negative stored value is shown as
    // 0.
    for (Case c : {Case{-1, 0, "Your Hi Score 0", 0}, Case{9, 4, "Your Hi Score 9", 9},
                   Case{9, 9, "Your Hi Score 9", 9}, Case{9, 13, "Your Hi Score 9", 13},
                   Case{-5, 3, "Your Hi Score 0", 3}}) {
        JumpyCat& cat = StartGame();
        // The key is cleared for every case, so an earlier case's best cannot leak in. This
        // happens after StartGame, so the expected lines hold only if the best is read at the game
        // over and not at the start.
        engine->GetPrefs().DeleteKey(JumpyCat::kHighScoreKey);
        if (c.stored != -1) engine->GetPrefs().SetInt(JumpyCat::kHighScoreKey, c.stored);
        cat.blocksJumped = c.score;
        // A camera 30 above the cat is well past the limit of 22, so the next frame ends the game.
        SetCameraY(CatPosition().y + 30.f);
        Step();
        ASSERT_TRUE(GameOver());
        EXPECT_EQ(Text(cat.gameOverScore), "Your Score " + std::to_string(c.score));
        EXPECT_EQ(Text(cat.gameOverHiScore), c.bestLine) << "stored " << c.stored << ", score " << c.score;
        EXPECT_EQ(engine->GetPrefs().GetInt(JumpyCat::kHighScoreKey, 0), c.after);
    }
}

TEST_F(JumpyCatTest, GameOverPlaysItsSoundStopsTheMusicAndFreezesTheCat) {
    SoundLibrary::Get("music_jumpycat");  // made before the scene asks: the music starts at once
    JumpyCat& cat = StartGame();
    cat.blocksJumped = 12;
    Step();
    const float pace = TimeScale();
    // 12 points give 1 + 12 x 0.05 = 1.6, a pace that differs from both limits and so shows later
    // whether it was reset.
    ASSERT_FLOAT_EQ(pace, 1.6f);
    ASSERT_TRUE(cat.gameMusic->IsPlaying());
    SetCameraY(CatPosition().y + 30.f);
    Step();
    ASSERT_TRUE(GameOver());
    EXPECT_TRUE(cat.gameOverSound->IsPlaying());
    EXPECT_FALSE(cat.gameMusic->IsPlaying());
    // From now on the frame tick does nothing: no steering, no pace, no second game over.
    cat.blocksJumped = 40;
    Press(1000.f, 900.f);  // lands on the panel: over the interface anyway
    Step(10);
    EXPECT_FLOAT_EQ(cat.Movement(), 0.f);
    // A tick that still ran would have raised the pace to 2 for the 40 points.
    EXPECT_FLOAT_EQ(TimeScale(), pace) << "the pace stays at its last value";
    EXPECT_EQ(Text(cat.gameOverScore), "Your Score 12");
}

TEST_F(JumpyCatTest, TheBackdropIsMirroredOnEverySecondStartAndARestartResetsTheGame) {
    JumpyCat& cat = StartGame();
    EXPECT_FLOAT_EQ(cat.background->Transform().LocalScale().x, 1.f);
    // The flag lives in appRun, which outlasts the scene; that is how the next start knows to show
    // the other image.
    EXPECT_FALSE(JumpyCat::appRun.backgroundLeft);
    cat.blocksJumped = 20;
    DropPickupOnCat("Clock");
    StepPhysics();
    // 20 points less one clock make 2 - 0.5 = 1.5, so score, clocks and pace all differ from their
    // starting values before the restart.
    ASSERT_FLOAT_EQ(TimeScale(), 1.5f);
    // Restart from the paused pause menu: the new scene starts at normal speed.
    cat.panelMenu->menuButton->Click();
    ASSERT_FLOAT_EQ(TimeScale(), 0.f);
    cat.panelMenu->RestartPressed();
    Step(2);
    // The restart builds a new cat, so `cat` must not be used from here on.
    JumpyCat& again = Cat();
    EXPECT_FLOAT_EQ(TimeScale(), 1.f);
    EXPECT_EQ(again.blocksJumped, 0);
    EXPECT_EQ(again.ClocksCollected(), 0);
    EXPECT_EQ(again.scoreText->Text(), "0");
    EXPECT_FLOAT_EQ(again.background->Transform().LocalScale().x, -1.f) << "the other mirror image";
    // The music may start some frames late when its sound is not made yet, so the test waits for
    // it.
    EXPECT_TRUE(StepUntil([&] { return again.gameMusic->IsPlaying(); }));
    again.panelMenu->RestartPressed();
    Step(2);
    EXPECT_FLOAT_EQ(Cat().background->Transform().LocalScale().x, 1.f);
}

TEST_F(JumpyCatTest, AddScorePointCountsAndWritesTheLabel) {
    JumpyCat& cat = StartGame();
    cat.AddScorePoint();
    cat.AddScorePoint();
    // No step comes between the calls and the checks: count and label must both be up to date when
    // AddScorePoint returns.
    EXPECT_EQ(cat.blocksJumped, 2);
    EXPECT_EQ(cat.scoreText->Text(), "2");
}

}  // namespace
}  // namespace pel::test
