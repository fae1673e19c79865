// What the racket does with the pickups it catches, and the laser guns' timing.
#include <cmath>

#include "games/bricks/brick_laser.h"
#include "tests/games/bricks/bricks_fixture.h"

namespace pel::test {
namespace {

class BricksPickups : public BricksTest {
protected:
    // The guns come in one pair per racket size, so `size` is an index into the rackets and must
    // be within their range. A pair counts as shown only when both guns are active.
    bool GunsShown(int size) {
        auto& pair = Rack().lasers[static_cast<size_t>(size)];
        return pair.Item1->ActiveSelf() && pair.Item2->ActiveSelf();
    }
    // Counts the shots still in the scene; Rack().shotsFired counts those ever fired.
    int Shots() { return static_cast<int>(engine->FindComponents<bricks::BrickLaser>().size()); }
};

TEST_F(BricksPickups, FallingPickupIsCaughtByThePlateAndAppliedOnce) {
    StartLevel(0);
    const glm::vec3 board = Spawn().board->Transform().WorldPosition();
    // The Ref empties when the pickup is destroyed, which is how the test notices the catch.
    Ref<Entity> pickup(&MakePickup(PickupType::ScaleUpRacket, board + glm::vec3(0.f, 5.f, 0.f)));
    const int before = Rack().ShownRacketIndex();
    ASSERT_TRUE(StepUntil([&] { return !pickup; }, 300)) << "the pickup reached the racket";
    // Exactly one size up: a pickup applied again in a later frame of the overlap would give
    // before + 2, unless the largest size stopped it.
    EXPECT_EQ(Rack().ShownRacketIndex(), before + 1);
    EXPECT_TRUE(Logged("Trigger: "));
}

TEST_F(BricksPickups, PickupThatMissesTheRacketIsLeftAloneAndRemovedBelowTheField) {
    StartLevel(0);
    const glm::vec3 board = Spawn().board->Transform().WorldPosition();
    // Starts 7 units to the side, so it falls past the plate. It must still disappear, but without
    // changing the racket.
    Ref<Entity> pickup(&MakePickup(PickupType::ScaleUpRacket, board + glm::vec3(7.f, 5.f, 0.f)));
    const int before = Rack().ShownRacketIndex();
    ASSERT_TRUE(StepUntil([&] { return !pickup; }, 600));
    EXPECT_EQ(Rack().ShownRacketIndex(), before);
}

TEST_F(BricksPickups, OtherObjectsOnThePlateOnlyLogTheTrigger) {
    StartLevel(0);
    Entity& other = engine->CreateEntity("Stray");
    auto& box = other.Add<BoxCollider2D>();
    Rack().OnTrigger(&box);
    Step();
    EXPECT_TRUE(Logged("[info] Trigger: Stray"));
    EXPECT_FALSE(other.Destroyed());
}

TEST_F(BricksPickups, RacketSizeClampsAtBothEnds) {
    StartLevel(0);
    const int largest = static_cast<int>(Rack().rackets.size()) - 1;
    for (int i = 0; i < 4; ++i) Catch(PickupType::ScaleUpRacket);
    EXPECT_EQ(Rack().ShownRacketIndex(), largest);
    int shown = 0;
    // The sizes are separate objects, so a change has to hide the old one as it shows the new one.
    for (auto& r : Rack().rackets) shown += r->ActiveSelf();
    EXPECT_EQ(shown, 1);
    for (int i = 0; i < 5; ++i) Catch(PickupType::ScaleDownRacket);
    EXPECT_EQ(Rack().ShownRacketIndex(), 0);
    // The surplus pickups must not be remembered: after more downs than there were sizes left, a
    // single up leads straight to size 1.
    Catch(PickupType::ScaleUpRacket);
    EXPECT_EQ(Rack().ShownRacketIndex(), 1);
}

TEST_F(BricksPickups, BallSizeIsAMultipleOfTheStartSizeAndDoesNotCompound) {
    StartLevel(0);
    Catch(PickupType::InstantiateBall);
    Step();
    ASSERT_EQ(Balls().size(), 2u);
    const glm::vec3 start = FirstBall().defaultScale;
    Catch(PickupType::ScaleUpBall);
    Catch(PickupType::ScaleUpBall);
    // Two pickups give 2 times the start size, not 4. The next check gives 0.7 times the start
    // size, not 1.4, because the scale is set from defaultScale and not from the current scale.
    for (Ball* b : Balls()) EXPECT_EQ(b->Transform().LocalScale(), start * 2.f);
    Catch(PickupType::ScaleDownBall);
    for (Ball* b : Balls()) EXPECT_EQ(b->Transform().LocalScale(), start * 0.7f);
}

TEST_F(BricksPickups, LaserFiresAtOnceAndEveryTenthUntilTenSecondsAfterTheLastPickup) {
    StartLevel(0);
    Step(30);
    Catch(PickupType::Laser);
    const double caught = engine->GetTime().GameClock();
    // The pickup turns on the guns of all sizes, hidden rackets included, so a size change during
    // the fire finds them ready.
    for (size_t k = 0; k < Rack().rackets.size(); ++k) EXPECT_TRUE(GunsShown(static_cast<int>(k)));
    Step();
    EXPECT_EQ(Rack().shotsFired, 2) << "a pair at once";

    // Pairs every 0.1 s: count over 5 s, then a second pickup moves the end.
    StepSeconds(5.0);
    const int afterFive = Rack().shotsFired;
    // Five seconds at 0.1 s make about 50 pairs after the first. Shots can leave only on a frame,
    // which stretches the interval, so as few as 41 pairs are accepted: 84 to 104 shots in all.
    EXPECT_GE(afterFive, 2 + 2 * 41);
    EXPECT_LE(afterFive, 2 + 2 * 51);
    Catch(PickupType::Laser);
    const double second = engine->GetTime().GameClock();
    // This moment is past the end set by the first pickup but well before that of the second,
    // which came about 5 s later. Guns still shown here prove that the end was moved.
    ASSERT_TRUE(StepUntil([&] { return engine->GetTime().GameClock() > caught + 10.5; }, 2000));
    EXPECT_TRUE(GunsShown(Rack().ShownRacketIndex())) << "still on: 10 s after the second pickup";
    ASSERT_TRUE(StepUntil([&] { return engine->GetTime().GameClock() > second + 10.05; }, 2000));
    EXPECT_FALSE(GunsShown(Rack().ShownRacketIndex()));
    const int total = Rack().shotsFired;
    StepSeconds(1.0);
    EXPECT_EQ(Rack().shotsFired, total) << "no shots once the guns are off";
    // About 15 s of fire in pairs every 0.1 s (at most once a frame).
    EXPECT_GE(total, 2 * 125);
    EXPECT_LE(total, 2 * 152);
}

TEST_F(BricksPickups, LaserShotsBreakBricksFixedOnesTooAndDieOnTheTopWall) {
    StartLevel(0);
    // The racket in the middle: its guns shoot up the two middle columns. Those are all fixed;
    // the outer columns hold the breakable bricks, out of the line of fire.
    std::vector<Ref<bricks::Brick>> middle;
    for (auto* b : Bricks()) {
        // Columns within 2 units of the centre are the two middle ones: 2 columns * 3 rows = 6
        // bricks.
        const bool inner = std::abs(b->Transform().WorldPosition().x) < 2.f;
        b->breakable = !inner;
        if (inner) middle.emplace_back(b);
    }
    ASSERT_EQ(middle.size(), 6u);
    Catch(PickupType::Laser);
    StepSeconds(3.0);
    for (auto& b : middle) EXPECT_FALSE(b) << "a shot broke the fixed brick";
    EXPECT_EQ(Spawn().brickInstances.size(), 6u);
    // The six outer bricks are breakable and still stand, so the level is not won and the stored
    // level stays 0.
    EXPECT_EQ(StoredLevel(), 0);
    // Shots in the air never outlive a flight to the top wall (about half a second).
    EXPECT_LE(Shots(), 2 * 7);
    // Three seconds would give about 30 pairs. At least 26 must have been fired, so the small
    // number in the air cannot come from guns that hardly shot.
    EXPECT_GT(Rack().shotsFired, 2 * 25);
}

TEST_F(BricksPickups, FireballTouchesOnlyTheBallsInPlay) {
    StartLevel(0);
    Ball& first = FirstBall();
    Catch(PickupType::Fireball);
    EXPECT_TRUE(first.InFireballMode());
    EXPECT_EQ(first.sprite->color, first.fireballColor);
    Catch(PickupType::InstantiateBall);
    Step();
    ASSERT_EQ(Balls().size(), 2u);
    // The ball made after the catch starts as an ordinary one. The mode belongs to the single ball
    // and is not handed on to later ones.
    EXPECT_FALSE(Balls()[1]->InFireballMode());
}

TEST_F(BricksPickups, ExtraBallFliesAtOnceWhileTheRidingBallStays) {
    StartLevel(0);
    Ball& riding = FirstBall();
    Catch(PickupType::InstantiateBall);
    Step();
    ASSERT_EQ(Balls().size(), 2u);
    // Balls are listed in the order they were added, so index 1 is the extra one.
    Ball& extra = *Balls()[1];
    EXPECT_TRUE(riding.Riding());
    EXPECT_EQ(riding.GetEntity().Parent(), &Rack().GetEntity());
    EXPECT_FALSE(extra.Riding());
    EXPECT_NE(extra.GetEntity().Parent(), &Rack().GetEntity());
    // It starts with the same velocity as a launched ball, though no touch was released.
    EXPECT_NEAR(extra.rb->Velocity().x, 5.f, 1e-3f);
    EXPECT_NEAR(extra.rb->Velocity().y, 30.f, 1e-3f);
    const float y = extra.Transform().WorldPosition().y;
    Step(10);
    EXPECT_GT(extra.Transform().WorldPosition().y, y + 3.f);
    EXPECT_TRUE(riding.Riding());
}

TEST_F(BricksPickups, NoPickupIsCaughtWhileTheGameOverPanelIsShown) {
    StartLevel(0);
    // Shows the panel directly instead of losing the ball, so the racket and its ball are still in
    // place and the panel alone can block the catch.
    Spawn().panelMenu->panelGameOver->SetActive(true);
    Entity& e = MakePickup(PickupType::ScaleUpRacket, {0.f, 0.f, 0.f});
    const int before = Rack().ShownRacketIndex();
    Rack().OnTrigger(e.Get<Collider2D>());
    EXPECT_EQ(Rack().ShownRacketIndex(), before);
    // The refused pickup is neither applied nor used up.
    EXPECT_FALSE(e.Destroyed());
}

}  // namespace
}  // namespace pel::test
