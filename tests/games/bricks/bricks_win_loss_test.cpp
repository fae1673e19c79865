// Winning a level (the last breakable brick) and losing the game (the last ball).
#include "platform/ui/label.h"
#include "tests/games/bricks/bricks_fixture.h"

namespace pel::test {
namespace {

// Bricks are broken by calling OnHit directly, so a win needs no ball flight, while a lost ball
// goes through the real steps of the engine.
class BricksWinLoss : public BricksTest {
protected:
    // Moves the body and not the transform, keeping x. The loss shows only once frames have run,
    // so each caller steps before it looks at the result.
    void Drop(Ball& ball) { ball.rb->SetPosition({ball.Transform().WorldPosition().x, -30.f}); }
    bool GameOver() { return Spawn().panelMenu->panelGameOver->ActiveSelf(); }
};

TEST_F(BricksWinLoss, LastBreakableBrickWinsWithFixedBricksLeft) {
    StartLevel(0);
    Launch();
    auto field = Bricks();
    field[0]->breakable = false;
    field[5]->breakable = false;
    size_t fixedCount = 0;
    for (auto* b : field) fixedCount += !b->breakable;
    Ball& ball = FirstBall();
    std::vector<bricks::Brick*> breakable;
    for (auto* b : field)
        if (b->breakable) breakable.push_back(b);
    // Hits all but the last breakable brick. Writing the bound as i + 1 < size keeps it correct
    // for an empty list, where size() - 1 would wrap round to a huge number.
    for (size_t i = 0; i + 1 < breakable.size(); ++i) breakable[i]->OnHit(&ball);
    EXPECT_EQ(StoredLevel(), 0);
    EXPECT_FALSE(engine->SceneLoadPending());
    breakable.back()->OnHit(&ball);
    // The stored level counts from zero and the label from one: storing 1 here makes the label
    // read "Level 2" below.
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_TRUE(Logged("[info] Win"));
    EXPECT_TRUE(engine->SceneLoadPending());
    // The next level is only pending at this point, so the old field can still be counted; the two
    // steps that follow replace it.
    EXPECT_EQ(Spawn().brickInstances.size(), fixedCount) << "the fixed bricks stay";
    Step(2);
    EXPECT_EQ(Spawn().levelText->Text(), "Level 2");
    EXPECT_EQ(Bricks().size(), 24u);
}

TEST_F(BricksWinLoss, BreakingAFixedBrickAfterTheWinInTheSameStepDoesNotWinTwice) {
    StartLevel(0);
    auto field = Bricks();
    // With one breakable brick left, the single hit on brick 3 wins the level.
    for (auto* b : field) b->breakable = false;
    field[3]->breakable = true;
    field[3]->OnHit(nullptr);
    field[7]->OnHit(nullptr);  // a laser breaks a fixed brick in the same step
    field[3]->OnHit(nullptr);  // and the broken one is hit again
    // A second win would have moved the stored level on to 2.
    EXPECT_EQ(StoredLevel(), 1);
}

TEST_F(BricksWinLoss, LosingTheLastOfSeveralBallsEndsTheGameAndKeepsTheLevel) {
    StartLevel(3);
    Launch();
    Catch(PickupType::InstantiateBall);
    Catch(PickupType::InstantiateBall);
    Step();
    auto balls = Balls();
    ASSERT_EQ(balls.size(), 3u);
    Drop(*balls[0]);
    Step(3);
    // The list was taken before the first drop, but entry 2 is another ball and still in play. The
    // last ball is fetched afresh below.
    Drop(*balls[2]);
    Step(3);
    EXPECT_EQ(Balls().size(), 1u);
    EXPECT_FALSE(GameOver()) << "a ball is still in play";
    EXPECT_TRUE(Spawn().bottomHitSound->IsPlaying());
    Drop(*Balls().front());
    Step(3);
    EXPECT_TRUE(Balls().empty());
    EXPECT_TRUE(GameOver());
    EXPECT_TRUE(Logged("[info] Game Over"));
    EXPECT_EQ(StoredLevel(), 3);

    // While the panel is up the racket stays and bricks do not break.
    const float x = Spawn().board->Transform().WorldPosition().x;
    Press(1000.f, 300.f);
    Step(3);
    EXPECT_FLOAT_EQ(Spawn().board->Transform().WorldPosition().x, x);
    const size_t bricksLeft = Spawn().brickInstances.size();
    Bricks().front()->OnHit(nullptr);
    EXPECT_EQ(Spawn().brickInstances.size(), bricksLeft);
}

TEST_F(BricksWinLoss, RestartFromThePausedMenuPlaysTheLevelAgainAtFullSpeed) {
    StartLevel(2);
    // Taps the centre of the button's screen rectangle, so the press travels through the input
    // path as a finger's would.
    auto tapButton = [&](Button& b) {
        const UiBox r = b.GetEntity().Get<UiRect>()->ScreenRect();
        Tap(r.Center().x, r.Center().y);
    };
    tapButton(*Spawn().panelMenu->menuButton);
    ASSERT_TRUE(Spawn().panelMenu->panelMenu->ActiveSelf());
    ASSERT_EQ(engine->GetTime().TimeScale(), 0.f);
    Button* restart = nullptr;
    // More than one panel can hold a restart button; the one wanted is active together with all
    // its parents.
    for (auto& b : Spawn().panelMenu->restartButtons)
        if (b && b->GetEntity().ActiveInHierarchy()) restart = b.Get();
    ASSERT_NE(restart, nullptr);
    tapButton(*restart);
    Step();
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.f);
    EXPECT_EQ(Spawn().levelText->Text(), "Level 3");
    Launch();
    const float y = FirstBall().Transform().WorldPosition().y;
    // If time were still stopped after the restart, the ball would not rise at all in these ten
    // frames.
    Step(10);
    EXPECT_GT(FirstBall().Transform().WorldPosition().y, y + 2.f) << "the ball flies";
}

}  // namespace
}  // namespace pel::test
