// The first collision ends the game: the ground stops the bird, a pipe drops it through.
#include <string>

#include "tests/games/bird/bird_fixture.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics2d/collider2d.h"

namespace pel::test {
namespace {

TEST_F(BirdTest, HittingTheGroundLeavesTheBirdLyingStill) {
    Bird& bird = StartBird();
    CloseTutorial();
    // The flight after the tap has to end within a second, or the score would pass the 3 expected
    // below.
    StepUntilSinceLoad(3.0);
    TapSky();
    ASSERT_TRUE(StepUntilGameOver(2.0));
    EXPECT_FALSE(Body().Simulated());
    // The game sets this angle on landing; it lies beyond the 45 degrees that tilting in flight
    // can reach.
    EXPECT_NEAR(SignedAngle(BirdEntity().Transform().WorldAngleZ()), -82.f, 1e-3);
    EXPECT_EQ(BirdEntity().Get<Animator>()->CurrentState(), "Bird Idle");
    EXPECT_TRUE(bird.hitSound->IsPlaying());
    EXPECT_FALSE(bird.birdCollider->IsTrigger());
    EXPECT_EQ(bird.gameOverScore->Text(), "SCORE 3");
    EXPECT_EQ(bird.gameOverHiScore->Text(), "HI SCORE 3");
    EXPECT_EQ(engine->GetPrefs().GetInt("BirdHiScore"), 3);
    // It lies where it landed, on top of the ground (top at y -7).
    const glm::vec3 rest = BirdEntity().Transform().WorldPosition();
    // The bird's centre should rest near -6.45, and the tolerance accepts -6.6 to -6.3.
    EXPECT_NEAR(rest.y, -7.f + 0.55f, 0.15f);
    const float container = bird.elementsContainer->Transform().WorldPosition().x;
    const float offset = bird.ground->textureOffset.x;
    const std::string score = bird.score->Text();
    StepSeconds(2.0);
    EXPECT_EQ(BirdEntity().Transform().WorldPosition(), rest);
    EXPECT_NEAR(SignedAngle(BirdEntity().Transform().WorldAngleZ()), -82.f, 1e-3);
    // Game over: the frame tick does nothing any more.
    EXPECT_EQ(bird.elementsContainer->Transform().WorldPosition().x, container);
    EXPECT_EQ(bird.ground->textureOffset.x, offset);
    EXPECT_EQ(bird.score->Text(), score);
    // A flap would put the body back into the simulation, so this shows that input is ignored
    // after the crash.
    KeyTap(Key::Space);
    EXPECT_FALSE(Body().Simulated());
}

TEST_F(BirdTest, HittingAPipeDropsTheBirdThroughEverything) {
    Bird& bird = StartBird();
    CloseTutorial();
    TapSky();
    // Without gravity the bird keeps its height and the scrolling world brings the pipe to it. The
    // first pipe starts at x 9 and moves 4 units a second, so it arrives after about 2.25 seconds,
    // inside the limit of 4.
    HoldStill();
    // Straight into the upper pipe of the first pair: 4.5 above its gap's centre.
    const float gapCentre = bird.PipeInstances().front()->Transform().WorldPosition().y + 10.95f;
    Body().SetPosition({0.f, gapCentre + 4.5f});
    ASSERT_TRUE(StepUntilGameOver(4.0));
    EXPECT_TRUE(Body().Simulated());
    // A trigger collider no longer blocks anything, which is what lets the bird fall through pipes
    // and ground.
    EXPECT_TRUE(bird.birdCollider->IsTrigger());
    EXPECT_EQ(Body().Velocity(), glm::vec2(0.f, -30.f));
    EXPECT_TRUE(bird.hitSound->IsPlaying());
    EXPECT_NE(BirdEntity().Get<Animator>()->CurrentState(), "Bird Idle");
    // The score depends on when the pipe arrives, so the text is compared with the stored best and
    // not with a fixed number.
    const int best = engine->GetPrefs().GetInt("BirdHiScore");
    EXPECT_EQ(bird.gameOverHiScore->Text(), "HI SCORE " + std::to_string(best));
    // No gravity in this test: it falls at a steady 30 units a second, through the ground.
    const float y = BirdEntity().Transform().WorldPosition().y;
    StepSeconds(1.0);
    EXPECT_NEAR(BirdEntity().Transform().WorldPosition().y, y - 30.f, 0.7f);
    EXPECT_LT(BirdEntity().Transform().WorldPosition().y, -20.f);
    // The tilt still follows the velocity after a pipe hit, so the angle is the limit for falling
    // and not the -82 of a landing.
    EXPECT_NEAR(SignedAngle(BirdEntity().Transform().WorldAngleZ()), -45.f, 1e-3);
    EXPECT_EQ(bird.gameOverHiScore->Text(), "HI SCORE " + std::to_string(best));
}

TEST_F(BirdTest, WithGravityAPipeHitFallsFasterAndFaster) {
    Bird& bird = StartBird();
    CloseTutorial();
    TapSky();
    HoldStill();
    const float gapCentre = bird.PipeInstances().front()->Transform().WorldPosition().y + 10.95f;
    // The lower pipe is used unless that spot is too near the ground, whose top is at -7. A pipe
    // at y -14 has its gap centre at -3.05; 4.5 below is -7.55, so the bird goes to 1.45, in front
    // of the upper pipe.
    Body().SetPosition({0.f, gapCentre - 4.5f > -6.f ? gapCentre - 4.5f : gapCentre + 4.5f});
    ASSERT_TRUE(StepUntilGameOver(4.0));
    Body().SetGravityScale(8.f);
    Step();
    EXPECT_LT(Body().Velocity().y, -30.f);
    StepSeconds(1.0);
    // Even from the lowest start, near -6, a steady 30 units a second would only reach about -36,
    // so passing -40 needs gravity to be adding speed.
    EXPECT_LT(BirdEntity().Transform().WorldPosition().y, -40.f);
}

// A collision made up for OnHit, with the other side's entity.
Contact HitOn(Entity& other) {
    Contact c;
    c.otherEntity = other;
    return c;
}

TEST_F(BirdTest, OnlyTheFirstCollisionCounts) {
    Bird& bird = StartBird();
    CloseTutorial();
    StepUntilSinceLoad(2.0);
    TapSky();
    HoldStill();
    // This is a nested piece of the pipe and not its root, as a real contact could report.
    Entity& pipePart = *bird.PipeInstances().front()->FindDescendant("PipeTop/Cap");
    Entity& ground = *engine->FindEntity("Square");
    bird.OnHit(HitOn(pipePart));
    ASSERT_TRUE(GameOverShown());
    EXPECT_EQ(bird.gameOverScore->Text(), "SCORE 2");
    // Two more seconds make a second scoring visible: it would read 4, not 2.
    StepUntilSinceLoad(4.0);
    // A later hit, even on the ground, changes nothing.
    bird.OnHit(HitOn(ground));
    EXPECT_TRUE(Body().Simulated());
    EXPECT_TRUE(bird.birdCollider->IsTrigger());
    EXPECT_EQ(Body().Velocity(), glm::vec2(0.f, -30.f));
    EXPECT_EQ(bird.gameOverScore->Text(), "SCORE 2");
    EXPECT_EQ(engine->GetPrefs().GetInt("BirdHiScore"), 2);
}

// The hits are passed to OnHit directly, since neither the tutorial nor the pause menu lets the
// bird reach the ground.
TEST_F(BirdTest, NoCollisionCountsWhileAPanelIsUp) {
    Bird& bird = StartBird();  // the tutorial is up
    Entity& ground = *engine->FindEntity("Square");
    bird.OnHit(HitOn(ground));
    EXPECT_FALSE(GameOverShown());
    EXPECT_FALSE(engine->GetPrefs().HasKey("BirdHiScore"));
    CloseTutorial();
    TapButton(Panels().menuButton);
    ASSERT_TRUE(Panels().panelMenu->ActiveSelf());
    bird.OnHit(HitOn(ground));
    EXPECT_FALSE(GameOverShown());
}

TEST_F(BirdTest, TheBestIsStoredOnlyWhenBeaten) {
    struct Case {
        int stored;        // -1: nothing stored yet
        double seconds;    // survived
        int expectStored;  // -1: still nothing stored
        const char* scoreLine;
        const char* bestLine;
    };
    const Case cases[] = {
        {-1, 3.2, 3, "SCORE 3", "HI SCORE 3"},   // first game: the best is made
        {-1, 0.4, -1, "SCORE 0", "HI SCORE 0"},  // 0 beats nothing: nothing written
        {10, 4.5, 10, "SCORE 4", "HI SCORE 10"}, // not beaten: the old best shows
        {4, 4.5, 4, "SCORE 4", "HI SCORE 4"},    // equalled is not beaten
        {3, 4.5, 4, "SCORE 4", "HI SCORE 4"},    // beaten: the line shows the new best
        {-5, 1.5, 1, "SCORE 1", "HI SCORE 1"},   // a damaged negative best reads as 0
    };
    // The time since load goes on behind the tutorial, so waiting there is enough to reach each
    // score: 4.5 seconds make 4. The fractions keep each case away from the moment the number
    // changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scoreLine) + " over " + std::to_string(c.stored));
        Bird& bird = StartBird();
        // Stored values outlive a scene load, so the best left by the previous case has to go
        // first.
        engine->GetPrefs().DeleteAll();
        if (c.stored != -1) engine->GetPrefs().SetInt("BirdHiScore", c.stored);
        StepUntilSinceLoad(c.seconds);
        Entity& ground = *engine->FindEntity("Square");
        // A hit is ignored while the tutorial is up. Hiding the panel directly runs no frames, so
        // the score stays that of the chosen time.
        Panels().panelTutorial->SetActive(false);
        bird.OnHit(HitOn(ground));
        EXPECT_TRUE(GameOverShown());
        EXPECT_EQ(bird.gameOverScore->Text(), c.scoreLine);
        EXPECT_EQ(bird.gameOverHiScore->Text(), c.bestLine);
        // HasKey tells a best that was never written from one written as 0.
        if (c.expectStored == -1)
            EXPECT_FALSE(engine->GetPrefs().HasKey("BirdHiScore"));
        else
            EXPECT_EQ(engine->GetPrefs().GetInt("BirdHiScore"), c.expectStored);
    }
}

TEST_F(BirdTest, TheBestSurvivesAnAppRestart) {
    StartBird();
    CloseTutorial();
    StepUntilSinceLoad(2.0);
    TapSky();
    ASSERT_TRUE(StepUntilGameOver(2.0));
    const int best = engine->GetPrefs().GetInt("BirdHiScore");
    EXPECT_EQ(best, 2);
    Restart(kScene);
    EXPECT_EQ(engine->GetPrefs().GetInt("BirdHiScore"), best);
}

TEST_F(BirdTest, RestartFromGameOverSkipsTheTutorialAndMenuLeavesTheGame) {
    StartBird();
    CloseTutorial();
    TapSky();
    ASSERT_TRUE(StepUntilGameOver(2.0));
    // A restart loads the same scene index again, so only the load count can show that it
    // happened.
    const int loads = engine->SceneLoadCount();
    TapButton(Shown(Panels().restartButtons));
    ASSERT_EQ(engine->SceneLoadCount(), loads + 1);
    EXPECT_EQ(engine->ActiveSceneIndex(), kScene);
    // The old Bird went with the old scene, and the fixture's helpers all work through this
    // reference.
    game = engine->FindComponent<Bird>();
    ASSERT_TRUE(game);
    EXPECT_FALSE(Panels().panelTutorial->ActiveSelf());
    EXPECT_FALSE(GameOverShown());
    Step();
    // Straight into waiting: hovering, ten pipes, the score shown.
    EXPECT_EQ(game->PipeInstances().size(), 10u);
    EXPECT_TRUE(game->score->GetEntity().ActiveSelf());
    EXPECT_FALSE(Body().Simulated());

    TapSky();
    ASSERT_TRUE(StepUntilGameOver(2.0));
    TapButton(Shown(Panels().mainMenuButtons));
    EXPECT_EQ(engine->ActiveSceneIndex(), 0);
}

TEST_F(BirdTest, RestartFromThePausedMenuRunsAgain) {
    Bird& bird = StartBird();
    CloseTutorial();
    TapButton(Panels().menuButton);
    ASSERT_EQ(engine->GetTime().TimeScale(), 0.f);
    (void)bird;
    TapButton(Shown(Panels().restartButtons));
    ASSERT_EQ(engine->ActiveSceneIndex(), kScene);
    game = engine->FindComponent<Bird>();
    // Pausing set the time scale to 0, and the restart has to bring it back or the new game would
    // stand still.
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.f);
    TapSky();
    Step(10);
    // The hover never rises above 0.5, so a greater height can only come from the flap.
    EXPECT_GT(BirdEntity().Transform().WorldPosition().y, 0.5f);
}

}  // namespace
}  // namespace pel::test
