// Basketball's hoops: alternating sides at random heights, placed by the screen factor, with
// their entrance and score animations, and a cloth net that the ball moves.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics3d/cloth.h"
#include "platform/physics3d/sphere_collider3d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "tests/games/basketball/basketball_fixture.h"

namespace pel::test {
namespace {

using Mode = BasketballBall::GameMode;

TEST_F(BasketballTest, HoopsAlternateSidesAndStayInTheHeightRange) {
    engineOptions.seed = 11;
    StartPlaying(Mode::arcade);
    const float rimX = BasketballBall::RimX(Ball().x);
    std::vector<float> heights;
    BasketballBoard* hoop = &WaitForHoop(0.0);
    for (int i = 0; i < 40; ++i) {
        const float side = i % 2 == 0 ? 1.f : -1.f;
        const glm::vec3 p = hoop->Transform().LocalPosition();
        EXPECT_NEAR(p.x, side * rimX, 1e-4f) << i;
        EXPECT_FLOAT_EQ(hoop->Transform().LocalScale().x, side) << i;  // mirrored every other time
        EXPECT_GE(p.y, 2.24f) << i;
        EXPECT_LE(p.y, 4.63f) << i;
        EXPECT_FLOAT_EQ(p.z, 0.f);
        EXPECT_EQ(Ball().boardDirection, -static_cast<int>(side)) << i;
        heights.push_back(p.y);
        engine->Destroy(hoop->GetEntity());  // leaves the list at the end of the next frame
        Step(2);
        ASSERT_EQ(Ball().boards.size(), 1u) << "the first tick without a hoop makes the next";
        hoop = Hoop();
    }
    const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    EXPECT_GT(*hi - *lo, 1.5f) << "heights are drawn over the whole range";
}

// The factor is the aspect ratio divided by 3:4 and capped at 1. For 1080x1920 that is 0.5625 /
// 0.75 = 0.75, for 1080x2400 it is 0.45 / 0.75 = 0.6, and the square screen's 1.33 becomes 1.
struct ScreenCase {
    glm::ivec2 size;
    float factor;
};

class BasketballScreenTest : public BasketballTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(BasketballScreenTest, HoopsAndBordersFollowTheScreenFactor) {
    const ScreenCase c = GetParam();
    backend.SetScreenSize(c.size);
    StartPlaying(Mode::arcade);
    EXPECT_NEAR(Ball().x, c.factor, 1e-5f);
    EXPECT_NEAR(Find("Borders")->Transform().LocalScale().x, c.factor, 1e-5f);
    // The hoops at either side, their backboards' outer edges at the same share of the width
    // and wholly inside it, whatever the shape.
    const WorldRect area = Camera::Main(*engine)->PlayAreaWorldRect();
    const float rimX = BasketballBall::RimX(c.factor);
    BasketballBoard& first = WaitForHoop(0.0);
    EXPECT_NEAR(first.Transform().WorldPosition().x, rimX, 1e-4f);
    const float edge = first.Transform().WorldPosition().x + BasketballBall::kBoardReach;
    EXPECT_LE(edge, area.max.x);
    EXPECT_NEAR(edge, BasketballBall::kBoardEdge * c.factor, 1e-3f);
    engine->Destroy(first.GetEntity());
    Step(2);
    ASSERT_NE(Hoop(), nullptr);
    EXPECT_NEAR(Hoop()->Transform().WorldPosition().x, -rimX, 1e-4f);

    // The border triggers stand just outside the play area, the points the ball comes back at inside.
    const WorldRect view = Camera::Main(*engine)->PlayAreaWorldRect();
    const float r = Find("Ball")->Get<CircleCollider2D>()->WorldRadius();
    const Bounds2D left = Find("BorderLeft")->Get<BoxCollider2D>()->Bounds();
    const Bounds2D right = Find("BorderRight")->Get<BoxCollider2D>()->Bounds();
    EXPECT_LT(left.max.x, view.min.x + r);
    EXPECT_GT(right.min.x, view.max.x - r);
    const float inLeft = Find("TeleportPosLeft")->Transform().WorldPosition().x;
    const float inRight = Find("TeleportPosRight")->Transform().WorldPosition().x;
    EXPECT_GT(inLeft - r, left.max.x) << "a ball put at the left point would touch the left border";
    EXPECT_LT(inRight + r, right.min.x);
    EXPECT_GT(inLeft, view.min.x);
    EXPECT_LT(inRight, view.max.x);
}

INSTANTIATE_TEST_SUITE_P(Screens, BasketballScreenTest,
                         ::testing::Values(ScreenCase{{960, 1280}, 1.f},           // 3:4, the reference
                                           ScreenCase{{1080, 1920}, 0.75f},        // 9:16
                                           ScreenCase{{1080, 2400}, 0.6f},         // 9:20
                                           ScreenCase{{1200, 1200}, 1.f}),         // wider: a 3:4 play area
                         [](const auto& info) {
                             return std::to_string(info.param.size.x) + "x" + std::to_string(info.param.size.y);
                         });

TEST_F(BasketballTest, AHoopSlidesInThenPlaysItsScoreAnimation) {
    StartPlaying(Mode::arcade);
    Step();
    BasketballBoard* hoop = Hoop();
    ASSERT_NE(hoop, nullptr);
    Step();
    EXPECT_EQ(hoop->animator->CurrentState(), "Show");
    EXPECT_TRUE(hoop->net->GetEntity().ActiveSelf());
    EXPECT_FALSE(hoop->Scored());
    Entity* body = hoop->GetEntity().FindChild("Body");
    EXPECT_GT(body->Transform().LocalPosition().x, 1.f);  // starts at the wall
    StepSeconds(0.6);
    EXPECT_NEAR(body->Transform().LocalPosition().x, 0.f, 1e-4f);
    // Waits until 3.5 seconds of game time, past the initial block on baskets. Nothing has scored
    // yet, so the hoop pointer is still good.
    WaitForHoop();
    DropThroughNet(*hoop, 20);
    EXPECT_TRUE(hoop->Scored());
    EXPECT_EQ(hoop->animator->CurrentState(), "ScoreAnimation");
}

// The net's nodes in world space.
std::vector<glm::vec3> Nodes(const Cloth& cloth) { return cloth.NodePositions(); }

// The greatest distance between nodes of the same index. It reads b by a's indices, so b must be
// at least as long; two empty lists give 0.
float Largest(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    float m = 0.f;
    for (size_t i = 0; i < a.size(); ++i) m = std::max(m, glm::length(a[i] - b[i]));
    return m;
}

// Compares node positions against a settled baseline: a large shift as the ball passes, pins that
// hold, and a return close to the start. The last part checks that the line renderer draws those
// same nodes.
TEST_F(BasketballTest, TheNetSwaysWhenTheBallPassesAndSettlesAfterwards) {
    StartPlaying(Mode::arcade);
    BasketballBoard& hoop = WaitForHoop(0.0);
    StepSeconds(3.0);  // the swing of the entrance dies down
    const Cloth& cloth = *hoop.net;
    ASSERT_TRUE(cloth.Simulated());
    ASSERT_EQ(cloth.sphereColliders.size(), 1u);
    EXPECT_EQ(cloth.sphereColliders[0].first.Get(), Find("Ball")->Get<SphereCollider3D>());
    // Both halves of the pair hold the ball's one sphere, so the cloth meets a single ball and not
    // a shape stretched between two.
    EXPECT_EQ(cloth.sphereColliders[0].second.Get(), cloth.sphereColliders[0].first.Get());
    const std::vector<glm::vec3> rest = Nodes(cloth);
    Step(10);
    // Without a still baseline, the movement measured below could be left over from the entrance.
    EXPECT_LT(Largest(rest, Nodes(cloth)), 0.01f) << "the net was still moving before the ball came";

    // Up through the net from below and back down (no basket within 3 s: the hoop stays).
    const glm::vec3 net = hoop.netCollider->Transform().WorldPosition();
    PlaceBall({net.x, net.y - 1.4f}, {0.f, 8.f});
    // Keeps the peak over all frames, because the net may already have swung back by the last one.
    float moved = 0.f;
    for (int i = 0; i < 90; ++i) {
        Step();
        moved = std::max(moved, Largest(rest, Nodes(cloth)));
    }
    // A basket would remove the hoop, and the cloth with it, while the cloth reference is still
    // needed below.
    EXPECT_EQ(Ball().score, 0);
    EXPECT_GT(moved, 0.15f);
    for (int i = 0; i < cloth.NodeCount(); ++i)
        if (cloth.IsPinned(i)) {
            EXPECT_LT(glm::length(cloth.NodePosition(i) - rest[static_cast<size_t>(i)]), 1e-3f) << "pins stay on the rim";
        }

    // The ball rests on the floor: the net comes back to where it hung.
    StepSeconds(4.0);
    const std::vector<glm::vec3> later = Nodes(cloth);
    Step(10);
    EXPECT_LT(Largest(later, Nodes(cloth)), 0.01f) << "still swinging";
    // Two separate limits: the net must be almost still (0.01), but may hang up to 0.05 from where
    // it hung before.
    EXPECT_LT(Largest(rest, later), 0.05f);

    // What is drawn is the cloth: one line per link through the current nodes.
    const auto* lines = cloth.GetEntity().Get<LineRenderer>();
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->segments, cloth.LinkPairs());
    // The sizes must match before Largest is called, since it indexes both lists together.
    ASSERT_EQ(lines->points.size(), later.size());
    EXPECT_LT(Largest(lines->points, Nodes(cloth)), 1e-5f);
}

}  // namespace
}  // namespace pel::test
