// The ball on the real scene: riding, launching, and how it leaves the racket, walls and bricks.
#include <cmath>

#include "games/bricks/brick_wall.h"
#include "tests/games/bricks/bricks_fixture.h"

namespace pel::test {
namespace {

class BricksBallTest : public BricksTest {
protected:
    // Steps until the ball's velocity changes from `before` (a contact replaced it).
    glm::vec2 VelocityAfterContact(Ball& ball, glm::vec2 before, int limit = 120) {
        // The 0.01 tolerance ignores float noise. If no contact comes within the limit, the
        // unchanged velocity is returned and the caller's own expectations fail, so `before` must
        // be the velocity given to Fly.
        StepUntil([&] { return glm::length(ball.rb->Velocity() - before) > 0.01f; }, limit);
        return ball.rb->Velocity();
    }
    glm::vec3 BoardPos() { return Spawn().board->Transform().WorldPosition(); }
};

TEST_F(BricksBallTest, ReleaseAboveTheBottomFifthDoesNotLaunch) {
    StartLevel(0);
    Ball& ball = FirstBall();
    // The bottom fifth of 1920 pixels ends at 384. This touch at 386 lies just above it and the
    // second one at 382 just inside.
    Press(540.f, 1920.f * 0.2f + 2.f);
    Step();
    Release(540.f, 1920.f * 0.2f + 2.f);
    Step(5);
    EXPECT_TRUE(ball.Riding());
    EXPECT_EQ(ball.GetEntity().Parent(), &Rack().GetEntity());

    Press(540.f, 1920.f * 0.2f - 2.f);
    Step();
    Release(540.f, 1920.f * 0.2f - 2.f);
    Step();
    EXPECT_FALSE(ball.Riding());
    // A launch moves the ball from the racket to the racket's parent, so later racket moves no
    // longer carry it.
    EXPECT_EQ(ball.GetEntity().Parent(), Rack().GetEntity().Parent());
    EXPECT_NEAR(ball.rb->Velocity().x, 5.f, 1e-3f);
    EXPECT_NEAR(ball.rb->Velocity().y, 30.f, 1e-3f);
}

TEST_F(BricksBallTest, RidingBallMovesWithTheRacketAndIgnoresContacts) {
    StartLevel(0);
    Ball& ball = FirstBall();
    const glm::vec3 offset = ball.Transform().WorldPosition() - BoardPos();
    Press(900.f, 900.f);  // drag, no launch
    Step(3);
    EXPECT_NEAR(ball.Transform().WorldPosition().x - BoardPos().x, offset.x, 1e-4f);
    EXPECT_GT(BoardPos().x, 1.f);

    Contact c;
    c.otherEntity = Ref<Entity>(&Rack().GetEntity());
    c.pointCount = 1;
    c.normal = {0.f, 1.f, 0.f};
    // With this speed and an upward normal a flying ball would bounce off the racket. The handler
    // is called directly to show that a riding ball keeps zero velocity.
    ball.lastFrameVelocity = {3.f, -20.f, 0.f};
    ball.ContactBegin(c);
    EXPECT_EQ(ball.rb->Velocity(), glm::vec2(0.f));
    EXPECT_TRUE(ball.Riding());
}

// The ball comes in at 20 and leaves at 35: the contact sets the speed and takes only the
// direction from the approach.
TEST_F(BricksBallTest, StraightDownOntoTheRacketLeavesStraightUpAt35) {
    StartLevel(0);
    const glm::vec3 board = BoardPos();
    Ball& ball = Fly({board.x, board.y + 4.f}, {0.f, -20.f});
    const glm::vec2 v = VelocityAfterContact(ball, {0.f, -20.f});
    EXPECT_NEAR(v.x, 0.f, 1e-3f);
    EXPECT_NEAR(v.y, 35.f, 1e-3f);
    EXPECT_TRUE(Logged("Hit normal: (0.00, 1.00, 0.00)"));
}

TEST_F(BricksBallTest, ShallowApproachOntoTheRacketLeavesWithUpwardShare04) {
    StartLevel(0);
    const glm::vec3 board = BoardPos();
    Ball& ball = Fly({board.x - 3.f, board.y + 1.2f}, {30.f, -5.f});
    const glm::vec2 v = VelocityAfterContact(ball, {30.f, -5.f});
    // Mirroring (30, -5) gives the direction (0.986, 0.164). Its upward part is below 0.4 and is
    // raised to it, so the ball leaves with about (34.5, 14).
    const glm::vec2 mirrored = glm::normalize(glm::vec2(30.f, 5.f));
    EXPECT_NEAR(v.x, mirrored.x * 35.f, 1e-2f);
    EXPECT_NEAR(v.y, 0.4f * 35.f, 1e-2f);
    // The direction is not normalized again after the raise, so the speed grows to about 37.3.
    // Normalizing it would break the two checks above.
    EXPECT_GT(glm::length(v), 35.f);
}

TEST_F(BricksBallTest, RacketEndSendsTheBallUpward) {
    StartLevel(0);
    const glm::vec3 board = BoardPos();
    // Uses the collider of the racket now shown, because the width depends on the racket size.
    const float half = Rack().ShownRacket()->Get<BoxCollider2D>()->Size().x * 0.5f;
    // Coming in from the right at racket height: the end face's normal points right.
    Ball& ball = Fly({board.x + half + 2.f, board.y}, {-20.f, 0.f});
    const glm::vec2 v = VelocityAfterContact(ball, {-20.f, 0.f});
    EXPECT_GT(v.x, 0.f);
    // A level approach has no upward part at all, so the minimum share applies here too: 0.4 * 35
    // = 14. Without it the ball could travel sideways forever.
    EXPECT_NEAR(v.y, 0.4f * 35.f, 1e-2f);
}

struct SideCase {
    const char* name;
    bool right;         // which wall
    glm::vec2 incoming;
};

class BricksSideWall : public BricksBallTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(BricksSideWall, FlipsOnlyTheHorizontalPartAwayFromTheWall) {
    const SideCase c = GetParam();
    StartLevel(0);
    const Spawner& s = Spawn();
    const float wallX = (c.right ? s.rightWall : s.leftWall)->Transform().WorldPosition().x;
    // Sign of the direction into the wall: 1 for the right one, -1 for the left. It places the
    // ball 1.5 units inside the wall and gives the sign of the expected rebound.
    const float toward = c.right ? 1.f : -1.f;
    Ball& ball = Fly({wallX - toward * 1.5f, -6.f}, c.incoming);
    const glm::vec2 v = VelocityAfterContact(ball, c.incoming);
    const glm::vec2 d = glm::normalize(c.incoming);
    // For (20, 10) at the right wall the unit direction is (0.894, 0.447), so the ball leaves with
    // about (-31.3, 15.7). The vertical part keeps its sign whether the ball climbs or falls.
    EXPECT_NEAR(v.x, -toward * std::abs(d.x) * 35.f, 1e-2f);
    EXPECT_NEAR(v.y, d.y * 35.f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Walls, BricksSideWall,
                         ::testing::Values(SideCase{"RightGoingUp", true, {20.f, 10.f}},
                                           SideCase{"RightGoingDown", true, {30.f, -12.f}},
                                           SideCase{"LeftGoingUp", false, {-25.f, 8.f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BricksBallTest, BallAlreadyLeavingASideWallKeepsItsDirection) {
    StartLevel(0);
    Ball& ball = Fly({0.f, -6.f}, {10.f, 5.f});
    Step(2);
    // A contact with the right wall while moving left (as after a corner hit).
    Contact c;
    c.otherEntity = Ref<Entity>(&Spawn().rightWall->GetEntity());
    c.pointCount = 1;
    c.normal = {-1.f, 0.f, 0.f};
    // The recorded velocity already points left, away from the right wall. The wall must set the
    // sign of x, not flip it, or the ball would be sent back into the wall.
    ball.lastFrameVelocity = {-20.f, 10.f, 0.f};
    ball.ContactBegin(c);
    const glm::vec2 want = glm::normalize(glm::vec2(-20.f, 10.f)) * 35.f;
    EXPECT_NEAR(ball.rb->Velocity().x, want.x, 1e-3f);
    EXPECT_NEAR(ball.rb->Velocity().y, want.y, 1e-3f);
}

TEST_F(BricksBallTest, OffABrickTheBallGoesAwayFromItsCentreAndTheBrickBreaks) {
    StartLevel(0);
    auto field = Bricks();
    // The bottom-left brick of the field, approached from below near its left corner.
    bricks::Brick* target = field.front();
    // Picks the lowest row first, then the smallest x within it. Heights within 0.1 count as the
    // same row, so float differences cannot decide the choice.
    for (auto* b : field)
        if (b->Transform().WorldPosition().y < target->Transform().WorldPosition().y - 0.1f ||
            (std::abs(b->Transform().WorldPosition().y - target->Transform().WorldPosition().y) < 0.1f &&
             b->Transform().WorldPosition().x < target->Transform().WorldPosition().x))
            target = b;
    // The seeded layout may have made this brick fixed, and an ordinary ball would not break it.
    target->breakable = true;
    // The Ref turns empty once the brick is destroyed, while the raw pointer would dangle. Centre
    // and width are therefore read before the hit.
    Ref<bricks::Brick> hit(target);
    const glm::vec3 centre = target->Transform().WorldPosition();
    const float half = target->GetEntity().Get<BoxCollider2D>()->Bounds().Size().x * 0.5f;
    // Aims 0.3 inside the left edge, so the ball hits the underside well left of the centre. A
    // plain mirror would send it straight down with v.x = 0; leaving along the line from the
    // centre gives it a leftward part.
    Ball& ball = Fly({centre.x - half + 0.3f, centre.y - 4.f}, {0.f, 35.f});
    const glm::vec2 v = VelocityAfterContact(ball, {0.f, 35.f});
    EXPECT_FALSE(hit) << "the brick broke";
    EXPECT_LT(v.y, 0.f);
    EXPECT_LT(v.x, 0.f) << "left of the centre goes left";
    EXPECT_NEAR(glm::length(v), 35.f, 1e-2f);
}

TEST_F(BricksBallTest, OrdinaryBallLeavesAFixedBrickStanding) {
    StartLevel(0);
    bricks::Brick* brick = Bricks().front();
    brick->breakable = false;
    Ref<bricks::Brick> keep(brick);
    Launch();
    // Calls the hit directly, so no flight path is involved. The step after it gives a wrongly
    // destroyed brick time to disappear before the Ref and the count are checked.
    brick->OnHit(&FirstBall());
    Step();
    EXPECT_TRUE(keep);
    EXPECT_EQ(Spawn().brickInstances.size(), 12u);
    EXPECT_TRUE(brick->hitSound && brick->hitSound->IsPlaying());
}

TEST_F(BricksBallTest, FireballGoesThroughAColumnBreakingFixedBricksWithUnchangedVelocity) {
    StartLevel(0);
    // The column of the first brick: every brick with its x.
    const float x = Bricks().front()->Transform().WorldPosition().x;
    std::vector<Ref<bricks::Brick>> column;
    float top = -1e9f;
    for (auto* b : Bricks())
        if (std::abs(b->Transform().WorldPosition().x - x) < 0.01f) {
            column.emplace_back(b);
            top = std::max(top, b->Transform().WorldPosition().y);
        }
    ASSERT_EQ(column.size(), 3u);
    // One fixed brick in the column shows that the fireball breaks those as well.
    column[1]->breakable = false;
    // The pickup changes the balls in play at that moment, so the riding ball gets the mode first
    // and must keep it through the launch inside Fly.
    Catch(PickupType::Fireball);
    Ball& ball = Fly({x, top - 8.f}, {0.f, 35.f});
    ASSERT_TRUE(ball.InFireballMode());
    // If the ball is lost, this Ref empties and ends the wait, and the assertion below stops the
    // test before the ball is read again.
    Ref<Ball> alive(&ball);
    auto columnGone = [&] {
        for (auto& b : column)
            if (b) return false;
        return true;
    };
    ASSERT_TRUE(StepUntil([&] { return columnGone() || !alive; }, 120));
    ASSERT_TRUE(alive);
    EXPECT_TRUE(columnGone()) << "every brick of the column broke";
    // Above this height the top wall could have turned the ball, and the velocity checks below
    // would no longer speak for the bricks alone.
    EXPECT_LT(ball.Transform().WorldPosition().y, top + 1.f) << "it has not reached the top wall yet";
    EXPECT_NEAR(ball.rb->Velocity().x, 0.f, 1e-3f);
    EXPECT_NEAR(ball.rb->Velocity().y, 35.f, 1e-3f);
    EXPECT_EQ(Spawn().brickInstances.size(), 9u);
}

}  // namespace
}  // namespace pel::test
