// The direction and speed a ball leaves a contact with.
#include <gtest/gtest.h>

#include <cmath>

#include "games/bricks/ball_bounce.h"

namespace pel::bricks {
namespace {

using K = BallContactKind;

// One contact and the velocity expected after it. The name also becomes the test's name, so it
// must be unique and made of letters, digits or underscores.
struct BounceCase {
    const char* name;
    K kind;
    glm::vec3 incoming;
    glm::vec3 normal;
    glm::vec3 ball;
    glm::vec3 other;
    bool fireball;
    glm::vec2 want;
};

// Only the direction of (x, y) matters, not its length: Dir(20, -10) is about (31.3, -15.7). The
// vector must not be zero, since it is normalized.
glm::vec2 Dir(float x, float y, float speed = 35.f) {
    const glm::vec2 d = glm::normalize(glm::vec2(x, y));
    return d * speed;
}

class BallBounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(BallBounce, LeavesWithTheRuleVelocity) {
    const BounceCase& c = GetParam();
    BallContactInput in;
    in.kind = c.kind;
    in.lastFrameVelocity = c.incoming;
    in.normal = c.normal;
    in.ballPosition = c.ball;
    in.otherPosition = c.other;
    in.fireball = c.fireball;
    const glm::vec2 got = ResolveBallContact(in).velocity;
    EXPECT_NEAR(got.x, c.want.x, 1e-3f) << c.name;
    EXPECT_NEAR(got.y, c.want.y, 1e-3f) << c.name;
}

const glm::vec3 kUp{0.f, 1.f, 0.f};
// The unit vector of (30, 5) is about (0.986, 0.164). Its y is raised to 0.4 and the result is not
// normalized again, which gives about (34.5, 14).
const glm::vec2 kShallow = glm::vec2(glm::normalize(glm::vec2(30.f, 5.f)).x, 0.4f) * 35.f;

// Racket cases mirror the incoming direction and then keep y at 0.4 or more: (-21, -28) on a
// sideways normal becomes (0.6, -0.8), then (0.6, 0.4), times 35 is (21, 14). Side walls only
// choose the sign of x. The top wall, bricks and other contacts send the ball along the line from
// the other centre to its own, so (3, 17) against (0, 60) leaves along (3, -43). A fireball on a
// brick keeps its velocity, speed included.
INSTANTIATE_TEST_SUITE_P(
    Contacts, BallBounce,
    ::testing::Values(
        BounceCase{"StraightDownOntoFlatRacket", K::Racket, {0, -20, 0}, kUp, {2, -13, 0}, {0, -14, 0}, false, {0, 35}},
        BounceCase{"DiagonalOntoFlatRacketMirrors", K::Racket, {21, -28, 0}, kUp, {0, -13, 0}, {0, -14, 0}, false, {21, 28}},
        BounceCase{"ShallowMirrorRaisedTo04", K::Racket, {30, -5, 0}, kUp, {0, -13, 0}, {0, -14, 0}, false, kShallow},
        BounceCase{"RacketEndMirrorsDownButLeavesUp", K::Racket, {-21, -28, 0}, {1, 0, 0}, {2, -14, 0}, {0, -14, 0}, false,
                   {21, 14}},
        BounceCase{"TiltedNormalMirrors", K::Racket, {0, -35, 0}, {0.28f, 0.96f, 0}, {-1, -13, 0}, {0, -14, 0}, false,
                   {18.816f, 29.512f}},
        BounceCase{"RightSideWallFlipsHorizontalOnly", K::SideWall, {20, 10, 0}, {-1, 0, 0}, {9, 0, 0}, {10, 0, 0}, false,
                   Dir(-20, 10)},
        BounceCase{"RightSideWallBallMovingAwayKeepsDirection", K::SideWall, {-20, 10, 0}, {-1, 0, 0}, {9, 0, 0}, {10, 0, 0},
                   false, Dir(-20, 10)},
        BounceCase{"LeftSideWallFlipsTowardTheRight", K::SideWall, {-20, -10, 0}, {1, 0, 0}, {-9, 0, 0}, {-10, 0, 0}, false,
                   Dir(20, -10)},
        BounceCase{"TopWallAwayFromItsCentre", K::TopWall, {-5, 30, 0}, {0, -1, 0}, {3, 17, 0}, {0, 60, 0}, false, Dir(3, -43)},
        BounceCase{"BrickMiddleStraightAway", K::Brick, {0, 35, 0}, {0, -1, 0}, {0, -1.2f, 0}, {0, 0, 0}, false, {0, -35}},
        BounceCase{"BrickCornerDiagonal", K::Brick, {0, 35, 0}, {0, -1, 0}, {1.5f, -1, 0}, {0, 0, 0}, false, Dir(1.5f, -1)},
        BounceCase{"FireballKeepsVelocity", K::Brick, {3, -34, 0}, {0, 1, 0}, {0, 1.2f, 0}, {0, 0, 0}, true, {3, -34}},
        BounceCase{"FireballOnlyMattersForBricks", K::Other, {3, -34, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0}, true, {0, 35}},
        BounceCase{"OtherBallAwayFromItsCentre", K::Other, {10, 10, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, false, {-35, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BallBounceRules, ShallowBounceIsSlightlyFasterThanTheSpeed) {
    BallContactInput in;
    in.kind = K::Racket;
    in.lastFrameVelocity = {30, -5, 0};
    const auto r = ResolveBallContact(in);
    // The result keeps the mirrored vector from before the raise, so both stages can be checked
    // apart.
    EXPECT_LT(r.mirrored.y, 0.4f);
    EXPECT_FLOAT_EQ(r.direction.y, 0.4f);
    // Raising y alone lengthens the unit vector to about 1.064, so the ball leaves at about 37.3.
    EXPECT_GT(glm::length(r.velocity), 35.f);
    EXPECT_LT(glm::length(r.velocity), 38.f);
}

TEST(BallBounceRules, ZeroVectorsStayZero) {
    // The input is not exactly zero: a vector this short counts as having no direction.
    EXPECT_EQ(SafeNormalize({0.000001f, 0, 0}), glm::vec3(0.f));
    BallContactInput in;
    in.kind = K::Brick;  // ball sitting on the brick's centre
    const auto r = ResolveBallContact(in);
    // Equal centres give no direction to leave along, so the ball gets no velocity; dividing by
    // the zero length would give NaN.
    EXPECT_EQ(r.velocity, glm::vec2(0.f));
    EXPECT_FALSE(std::isnan(r.velocity.x));
}

}  // namespace
}  // namespace pel::bricks
