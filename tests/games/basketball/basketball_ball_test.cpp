// Basketball's rules on the real scene: taps by screen half, baskets only from above and not
// soon after entering a net from below, the freeze after a basket, the standard mode's timer
// and game over, the side wrap, the modes across restarts and the ball looks.
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/label.h"
#include "shell/panel_menu.h"
#include "tests/games/basketball/basketball_fixture.h"

namespace pel::test {
namespace {

using Mode = BasketballBall::GameMode;

// The screen is 1080 wide, so 540 is the middle and belongs to the left. The case at 540.5 shows
// that half a pixel more is already right, so the position must not be cut to whole pixels first.
TEST_F(BasketballTest, ATapAtHalfTheWidthOrLeftOfItPushesLeftFurtherRightPushesRight) {
    StartPlaying(Mode::arcade);
    WaitForHoop(0.0);
    struct Case {
        float x;
        float side;
    };
    for (Case c : {Case{0.f, -1.f}, Case{539.f, -1.f}, Case{540.f, -1.f}, Case{540.5f, 1.f}, Case{541.f, 1.f},
                   Case{1079.f, 1.f}}) {
        // Putting the ball back at rest for each case keeps the speed of the tap before out of the
        // measurement.
        PlaceBall({0.f, 0.f}, {0.f, 0.f});
        Press(c.x, 600.f);
        Step();
        Release(c.x, 600.f);
        Step(3);  // at least one physics step applies the force
        const glm::vec2 v = Body().Velocity();
        // A force spread over one 0.02 s step on a 0.4 kg ball: about (2.55, 7.5) less gravity,
        // nowhere near the (127, 375) an impulse would give.
        EXPECT_NEAR(v.x, 2.55f * c.side, 0.15f) << c.x;
        // Gravity takes 9.81 * 0.02, about 0.2, off the upward speed in each physics step. One
        // step leaves about 7.3 of the 7.5, and the lower limit leaves room for a few more steps
        // before the check.
        EXPECT_GT(v.y, 6.5f) << c.x;
        EXPECT_LT(v.y, 7.6f) << c.x;
        EXPECT_TRUE(Find("ThrowSound")->Get<AudioSource>()->IsPlaying()) << c.x;
    }
}

TEST_F(BasketballTest, RisingThroughANetAndFallingBackWithinThreeSecondsDoesNotScoreLaterItCan) {
    StartPlaying(Mode::arcade);
    BasketballBoard& hoop = WaitForHoop();
    const glm::vec3 net = hoop.netCollider->Transform().WorldPosition();

    // From 1.2 below the net at 7.5 upward the ball climbs 7.5 * 7.5 / (2 * 9.81), about 2.9, if
    // drag is ignored. That takes it well above the net and back down through it within the 120
    // frames.
    PlaceBall({net.x, net.y - 1.2f}, {0.f, 7.5f});
    bool wentAbove = false;
    for (int i = 0; i < 120; ++i) {
        Step();
        wentAbove = wentAbove || Body().Position().y > net.y + 0.6f;
    }
    ASSERT_TRUE(wentAbove);
    EXPECT_LT(Body().Position().y, net.y - 1.f);  // came back down through the net
    // skipTime is a reading of the game clock, so the waits below are counted from it and not from
    // the end of the loop above.
    const double entered = Ball().skipTime;
    EXPECT_GT(entered, 3.0);
    EXPECT_EQ(Ball().score, 0);
    EXPECT_FALSE(hoop.Scored());

    // Still within 3 s of entering from below (the drop reaches the net in about 0.2 s).
    while (engine->GetTime().GameClock() < entered + 2.4) Step();
    // Starts 2.4 s after the entry and runs for 30 frames, half a second, so the whole drop ends
    // at about 2.9 s, just inside the 3 s.
    DropThroughNet(hoop, 30);
    EXPECT_EQ(Ball().score, 0);
    EXPECT_FALSE(Logged("Hit!"));

    while (engine->GetTime().GameClock() < entered + 3.2) Step();
    // The same drop on the same hoop, now past the 3 s: only the time differs, so the earlier miss
    // was due to the wait and not to the path of the ball.
    DropThroughNet(hoop, 30);
    EXPECT_EQ(Ball().score, 1);
    EXPECT_TRUE(hoop.Scored());
    EXPECT_TRUE(Logged("Hit!"));
    EXPECT_EQ(Find("Score")->Get<Label>()->Text(), "SCORE: 1");
}

TEST_F(BasketballTest, AHoopScoresOnceAndGoesOneAndAHalfSecondsLater) {
    StartPlaying(Mode::arcade);
    BasketballBoard& hoop = WaitForHoop();
    // The hoop is destroyed later in this test. The plain reference would then dangle, while this
    // Ref turns empty and can be tested.
    Ref<BasketballBoard> first = hoop;
    DropThroughNet(hoop, 20);
    ASSERT_EQ(Ball().score, 1);
    const double scoredAt = engine->GetTime().GameClock();
    EXPECT_EQ(first->animator->CurrentState(), "ScoreAnimation");
    EXPECT_TRUE(Find("NetSound")->Get<AudioSource>()->IsPlaying());
    EXPECT_TRUE(Find("ScoreSound")->Get<AudioSource>()->IsPlaying());

    DropThroughNet(*first, 20);  // again, while the hoop plays its score animation
    EXPECT_EQ(Ball().score, 1);

    // Ends when the hoop is gone, or after 3 s so that a hoop that never goes fails the test
    // instead of hanging it.
    while (first && engine->GetTime().GameClock() < scoredAt + 3.0) {
        EXPECT_EQ(Ball().boards.size(), 1u);  // no new hoop while the scored one stands
        Step();
    }
    EXPECT_FALSE(first);
    // scoredAt was read after the 20 frames of the drop had run, a little later than the basket
    // itself, so the measured time comes out short of 1.5 s and needs the wide tolerance.
    EXPECT_NEAR(engine->GetTime().GameClock() - scoredAt, 1.5, 0.25);
    Step();
    ASSERT_NE(Hoop(), nullptr);
    EXPECT_FALSE(Hoop()->Scored());
}

TEST_F(BasketballTest, ABasketWithATenthOfASecondLeftResetsTheTimerAndFreezesPlayForASecond) {
    StartPlaying(Mode::standard);
    BasketballBoard& hoop = WaitForHoop();
    const glm::vec3 net = hoop.netCollider->Transform().WorldPosition();
    // A tenth of a second is about six frames and the basket comes within the next three, so it
    // has to beat the timer.
    Ball().timer = 0.1f;
    PlaceBall({net.x, net.y + 0.6f}, {0.f, -3.f});  // enters the net in the next step
    Step(3);
    ASSERT_EQ(Ball().score, 1);
    EXPECT_FLOAT_EQ(Ball().timer, 10.f);
    EXPECT_GT(Ball().pauseTime, 0.9f);
    EXPECT_FALSE(Find("GameOverPanel")->ActiveSelf());

    // The hoop reference must not be used from here on. With no board in the list the game wants a
    // new hoop, so an empty list further down shows that the freeze holds spawning back.
    engine->Destroy(hoop.GetEntity());  // no hoop left: spawning waits for the freeze
    PlaceBall({-1.f, 0.f}, {0.f, 0.f});
    Step(20);
    Press(900.f, 600.f);
    Step();
    Release(900.f, 600.f);
    Step(3);
    // The ball has been falling for about 0.4 s, so it moves at roughly -4. A tap that worked
    // would have added about 7.5 and turned it upward.
    EXPECT_LT(Body().Velocity().y, 0.f) << "a tap during the freeze pushed the ball";
    // This brings the time since the ball was placed over the net to 57 frames, 0.95 s, still
    // inside the freeze. The 0.3 s after it go past the end, so the timer runs and a hoop appears.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Ball().timer, 10.f);
    EXPECT_TRUE(Ball().boards.empty());
    StepSeconds(0.3);
    EXPECT_LT(Ball().timer, 10.f);
    EXPECT_EQ(Ball().boards.size(), 1u);
}

// One game over: the best score before it, the score reached, and what the panel and the store
// must hold afterwards.
struct RecordCase {
    const char* name;
    int stored;  // -1: nothing stored
    int score;
    const char* bestText;
    bool record;
    int storedAfter;
};

class BasketballRecordTest : public BasketballTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(BasketballRecordTest, TheTimerRunningOutShowsTheScoreAndTheBest) {
    const RecordCase& c = GetParam();
    StartPlaying(Mode::standard);
    // Stored after the scene has started, so the best score has to be read when the game ends and
    // not kept from loading.
    if (c.stored >= 0) engine->GetPrefs().SetInt("BASKETBALL2DHIGHSCORE", c.stored);
    Ball().score = c.score;
    // Runs out in about three frames, so five are enough for the game to end. The timer must then
    // stand at exactly 0, not below.
    Ball().timer = 0.05f;
    Step(5);
    Entity* panel = Find("GameOverPanel");
    ASSERT_TRUE(panel->ActiveSelf());
    EXPECT_FLOAT_EQ(Ball().timer, 0.f);
    Label* scoreLine = panel->FindDescendant("Card/ScoreLine")->Get<Label>();
    Label* bestLine = panel->FindDescendant("Card/BestLine")->Get<Label>();
    EXPECT_EQ(scoreLine->Text(), "SCORE " + std::to_string(c.score));
    EXPECT_EQ(bestLine->Text(), c.bestText);
    if (c.record)
        EXPECT_EQ(bestLine->color, Ball().highScoreNewRecordColor);
    else
        EXPECT_NE(bestLine->color, Ball().highScoreNewRecordColor);
    // -7 is returned only when the key is missing. The case that expects it checks that a score of
    // 0 with no best stores nothing.
    EXPECT_EQ(engine->GetPrefs().GetInt("BASKETBALL2DHIGHSCORE", -7), c.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BasketballRecordTest,
    ::testing::Values(RecordCase{"EqualToTheBest", 5, 5, "HI SCORE 5", false, 5},
                      RecordCase{"BelowTheBest", 5, 3, "HI SCORE 5", false, 5},
                      RecordCase{"AboveTheBest", 5, 6, "NEW RECORD 6", true, 6},
                      RecordCase{"FirstScoreWithNoBest", -1, 3, "NEW RECORD 3", true, 3},
                      RecordCase{"ZeroWithNoBest", -1, 0, "HI SCORE 0", false, -7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BasketballTest, ArcadeHasNoTimerAndNoGameOver) {
    StartPlaying(Mode::arcade);
    // Two seconds longer than a full timer of 10 s, so a timer that ran in this mode would have
    // ended the game.
    StepSeconds(12.0);
    EXPECT_FLOAT_EQ(Ball().timer, 10.f);
    EXPECT_FALSE(Find("GameOverPanel")->ActiveSelf());
    EXPECT_FLOAT_EQ(Find("TimerBar")->Transform().LocalScale().x, 1.f);
}

TEST_F(BasketballTest, TheTimerBarShowsTheTimeLeft) {
    StartPlaying(Mode::standard);
    StepSeconds(4.0);
    // The bar's x scale is the share of time left: about 0.6 after 4 of the 10 seconds.
    EXPECT_NEAR(Find("TimerBar")->Transform().LocalScale().x, Ball().timer / 10.f, 1e-5f);
    EXPECT_NEAR(Ball().timer, 6.f, 0.1f);
}

TEST_F(BasketballTest, RestartSkipsTheModePanelAndNewGameShowsIt) {
    Start(kScene);
    Step(2);
    EXPECT_TRUE(Find("ModePanel")->ActiveSelf());
    TapButton("GameCanvas/ModePanel/Card/ModeButton1");  // arcade
    Step();
    EXPECT_TRUE(Find("TutorialPanel")->ActiveSelf());
    EXPECT_FALSE(Find("ModePanel")->ActiveSelf());
    EXPECT_EQ(Ball().gameMode, Mode::arcade);
    TapButton("GameCanvas/TutorialPanel/Card/OkButton");
    Step();

    // Restart from the pause menu: no mode panel, no tutorial, the default mode.
    TapButton("GameCanvas/TopBar/PauseButton");
    Step();
    TapButton("GameCanvas/PausePanel/Card/RestartButton");
    Step(3);
    EXPECT_FALSE(Find("ModePanel")->ActiveSelf());
    EXPECT_FALSE(Find("TutorialPanel")->ActiveSelf());
    // The flag has to be cleared once the restarted scene has used it, or the new game below would
    // skip the mode panel too.
    EXPECT_FALSE(PanelMenu::appRun.isRestart);
    // Arcade was chosen before the restart, so this shows that the mode is not carried over to the
    // new scene.
    EXPECT_EQ(Ball().gameMode, Mode::standard);
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.f);  // the pause menu had stopped time
    StepSeconds(1.0);
    EXPECT_EQ(Ball().boards.size(), 1u);
    EXPECT_LT(Ball().timer, 9.5f);

    // Game over, then a new game: the mode panel again.
    Ball().timer = 0.01f;
    // 0.01 s is less than one frame, so the game ends at once. This works only because the restart
    // went back to the mode with a timer.
    Step(2);
    ASSERT_TRUE(Find("GameOverPanel")->ActiveSelf());
    TapButton("GameCanvas/GameOverPanel/Card/NewGameButton");
    Step(3);
    EXPECT_TRUE(Find("ModePanel")->ActiveSelf());
    EXPECT_TRUE(Ball().boards.empty());

    // And a restart from the game-over panel skips it.
    TapButton("GameCanvas/ModePanel/Card/ModeButton0");
    Step();
    TapButton("GameCanvas/TutorialPanel/Card/OkButton");
    Step();
    Ball().timer = 0.01f;
    Step(2);
    TapButton("GameCanvas/GameOverPanel/Card/RestartButton");
    Step(3);
    EXPECT_FALSE(Find("ModePanel")->ActiveSelf());
    EXPECT_FALSE(Find("GameOverPanel")->ActiveSelf());
}

TEST_F(BasketballTest, PanelsStopTheTimerTapsAndHoops) {
    Start(kScene);
    // Two seconds would be enough for the timer to fall and a hoop to appear if play went on
    // behind the panel. Choosing a mode only leads to the tutorial, which must hold play back in
    // the same way.
    StepSeconds(2.0);  // the mode panel is up
    EXPECT_FLOAT_EQ(Ball().timer, 10.f);
    EXPECT_TRUE(Ball().boards.empty());
    TapButton("GameCanvas/ModePanel/Card/ModeButton0");
    StepSeconds(1.0);  // the tutorial is up
    EXPECT_FLOAT_EQ(Ball().timer, 10.f);
    EXPECT_TRUE(Ball().boards.empty());
}

TEST_F(BasketballTest, TheSideWrapKeepsHeightAndVelocity) {
    StartPlaying(Mode::arcade);
    WaitForHoop(0.0);
    const float h = 0.02f;
    const float drag = Body().LinearDrag();
    struct Case {
        float startX;
        glm::vec2 velocity;
        const char* arrival;
    };
    for (Case c : {Case{-3.3f, {-3.f, 2.f}, "TeleportPosRight"}, Case{3.3f, {3.5f, 1.f}, "TeleportPosLeft"}}) {
        PlaceBall({c.startX, -1.f}, c.velocity);
        Step();
        const float arrivalX = Find(c.arrival)->Transform().WorldPosition().x;
        bool wrapped = false;
        for (int i = 0; i < 60 && !wrapped; ++i) {
            // Position and velocity are taken on both sides of every frame, so the frame that
            // wraps can be compared with what plain motion would have given. A frame is shorter
            // than the 0.02 s step, so at most one physics step lies between them.
            const glm::vec2 p0 = Body().Position(), v0 = Body().Velocity();
            Step();
            const glm::vec2 p1 = Body().Position(), v1 = Body().Velocity();
            // The ball moves less than 0.1 in a step and starts more than 3 from the middle, so x
            // can change sign only by a wrap.
            if ((p1.x > 0.f) == (p0.x > 0.f)) continue;
            wrapped = true;
            // One physics step ran: gravity and drag, nothing else.
            glm::vec2 v = (v0 + glm::vec2(0.f, -9.81f) * h) / (1.f + h * drag);
            // x is set to the arrival point itself, with no part of the step's sideways motion
            // added, while y goes on with the new speed. Ignoring drag, a speed of 2 upward
            // becomes about 1.8 and lifts the ball by 0.036.
            EXPECT_NEAR(p1.x, arrivalX, 1e-4f) << c.arrival;
            EXPECT_NEAR(p1.y, p0.y + v.y * h, 2e-3f) << c.arrival;
            EXPECT_NEAR(v1.x, v.x, 2e-3f) << c.arrival;
            EXPECT_NEAR(v1.y, v.y, 2e-3f) << c.arrival;
            // The transform has to follow the body in the same frame, or the ball would still be
            // drawn on the side it left.
            EXPECT_NEAR(Find("Ball")->Transform().WorldPosition().x, arrivalX, 1e-4f);
        }
        EXPECT_TRUE(wrapped) << c.arrival;
        Step(5);
        // Five frames later the ball must still be on the side it came to: arriving must not set
        // off the wrap on that side.
        EXPECT_EQ(Body().Position().x > 0.f, arrivalX > 0.f) << "wrapped straight back";
    }
}

// -1 is a case of its own here, a stored look below the range, so the mark for an empty store has
// to be another number.
struct LookCase {
    const char* name;
    int stored;  // -100: nothing stored
    const char* sprite;
    const char* shownButton;
    bool logged;
};

class BasketballLookTest : public BasketballTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(BasketballLookTest, TheStoredLookIsShownAndTheVisibleButtonOffersTheOther) {
    const LookCase& c = GetParam();
    Start(kScene);
    if (c.stored != -100) engine->GetPrefs().SetInt("Basketball2DBall", c.stored);
    Log::StartCapture();
    // The look is stored while the scene runs, and the scene is then loaded again so that it reads
    // the value at its start. The log is captured from just before that, so the message can come
    // only from this load.
    Restart(kScene);
    Step(2);
    EXPECT_EQ(Find("Ball")->Get<SpriteRenderer>()->sprite.Path(), c.sprite);
    // The buttons are numbered from 1 and the looks from 0: with look 0 shown, BallButton2 offers
    // look 1, and BallButton1 stays hidden.
    const std::string other = std::string(c.shownButton) == "BallButton1" ? "BallButton2" : "BallButton1";
    EXPECT_TRUE(Find(c.shownButton)->ActiveSelf());
    EXPECT_FALSE(Find(other)->ActiveSelf());
    // A value outside 0 and 1 falls back to look 0 and is reported in the log; the valid ones and
    // an empty store must stay silent.
    EXPECT_EQ(Logged("is not one of the 2 looks; showing look 0"), c.logged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BasketballLookTest,
    ::testing::Values(LookCase{"NothingStored", -100, "basketball/ball_classic.svg", "BallButton2", false},
                      LookCase{"First", 0, "basketball/ball_classic.svg", "BallButton2", false},
                      LookCase{"Second", 1, "basketball/ball_retro.svg", "BallButton1", false},
                      LookCase{"PastTheLooks", 2, "basketball/ball_classic.svg", "BallButton2", true},
                      LookCase{"Negative", -1, "basketball/ball_classic.svg", "BallButton2", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BasketballTest, TheBallButtonsSwitchAndStoreTheLook) {
    StartPlaying(Mode::arcade);
    TapButton("GameCanvas/TopBar/BallButton2");
    Step();
    EXPECT_EQ(Find("Ball")->Get<SpriteRenderer>()->sprite.Path(), "basketball/ball_retro.svg");
    EXPECT_EQ(engine->GetPrefs().GetInt("Basketball2DBall", -1), 1);
    EXPECT_TRUE(Find("BallButton1")->ActiveSelf());
    EXPECT_FALSE(Find("BallButton2")->ActiveSelf());
    const glm::vec2 v = Body().Velocity();
    // A throw gives about 7.3 upward, so a speed below 1 shows that the button kept the press to
    // itself.
    EXPECT_LT(v.y, 1.f) << "the press on the button threw the ball";

    TapButton("GameCanvas/TopBar/BallButton1");
    Step();
    EXPECT_EQ(Find("Ball")->Get<SpriteRenderer>()->sprite.Path(), "basketball/ball_classic.svg");
    EXPECT_EQ(engine->GetPrefs().GetInt("Basketball2DBall", -1), 0);
    EXPECT_TRUE(Find("BallButton2")->ActiveSelf());
}

TEST_F(BasketballTest, HittingAHoopPlaysTheBoardSoundAndAnythingElseABounce) {
    StartPlaying(Mode::arcade);
    BasketballBoard& hoop = WaitForHoop(0.0);
    PlaceBall({0.f, -3.f}, {0.f, -6.f});  // onto the floor
    Step(20);
    // The sound may be either of two entities, so one of them is enough. They exist only while
    // they play, which is why being found at all stands for the sound.
    EXPECT_TRUE(Find("BounceSound") || Find("BounceSoundHigh"));
    EXPECT_FALSE(Find("BoardSound") || Find("BoardSoundLow"));
    // Without this wait a leftover from the floor could be mistaken for a sound of the next hit.
    StepSeconds(3.0);  // the ball comes to rest and the one-shots remove themselves
    EXPECT_FALSE(Find("BounceSound") || Find("BounceSoundHigh"));

    const glm::vec3 rim = hoop.Transform().WorldPosition();
    // The ball is thrown outward, away from the middle of the screen, whichever side the hoop has
    // come up on.
    const float side = rim.x > 0.f ? 1.f : -1.f;
    PlaceBall({rim.x, rim.y + 0.9f}, {side * 6.f, 0.f});  // into the backboard
    Step(20);
    EXPECT_TRUE(Find("BoardSound") || Find("BoardSoundLow"));
}

}  // namespace
}  // namespace pel::test
