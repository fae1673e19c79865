// Brick Breaker's hints beside the field: how to launch, until the first launch of the run,
// and the balls in play.
#include "games/bricks/bricks_hud.h"
#include "tests/games/bricks/bricks_fixture.h"

namespace pel::test {
namespace {

class BricksHudTest : public BricksTest {
protected:
    Entity& Hint() { return *Find("LaunchHint"); }
    std::string Count() { return Find("BallsInPlay")->FindChild("Count")->Get<Label>()->Text(); }
};

TEST_F(BricksHudTest, TheLaunchHintShowsUntilTheFirstLaunchOfTheRunAndNotAfter) {
    StartLevel(0);
    Step(30);
    EXPECT_TRUE(Hint().ActiveSelf()) << "before the first launch";
    EXPECT_EQ(Hint().Get<Label>()->Text(), bricks::BricksHud::kLaunchHint);
    // A press and release high on the screen does not launch: the hint stays.
    Press(540.f, 1500.f);
    Step();
    Release(540.f, 1500.f);
    Step(2);
    EXPECT_TRUE(FirstBall().Riding());
    EXPECT_TRUE(Hint().ActiveSelf());
    Launch();
    Step();
    EXPECT_FALSE(FirstBall().Riding());
    EXPECT_FALSE(Hint().ActiveSelf()) << "gone with the first launch";
    // A restart of the level (the ball rides again) and a won level keep it away for the run.
    Spawn().panelMenu->RestartPressed();
    Step(3);
    EXPECT_TRUE(FirstBall().Riding());
    EXPECT_FALSE(Hint().ActiveSelf());
    // A new run shows it again.
    Restart(kScene);
    Step(2);
    EXPECT_TRUE(Hint().ActiveSelf());
}

TEST_F(BricksHudTest, TheBallsInPlayAreCounted) {
    StartLevel(0);
    Step();
    EXPECT_EQ(Count(), "x1") << "the ball on the racket is in play";
    Catch(PickupType::InstantiateBall);
    Step(2);
    EXPECT_EQ(Count(), "x2");
    Catch(PickupType::InstantiateBall);
    Step(2);
    EXPECT_EQ(Count(), "x3");
    // A ball that falls past the bottom leaves the count.
    Ball& lost = *Balls().back();
    lost.GetEntity().Transform().SetWorldPosition({0.f, Spawn().bottomBorder->Transform().WorldPosition().y - 2.f, 0.f});
    Step(2);
    EXPECT_EQ(Count(), "x2");
}

}  // namespace
}  // namespace pel::test
