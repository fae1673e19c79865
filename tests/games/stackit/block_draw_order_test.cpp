// The painter's order of whole boxes: of two boxes that overlap on screen, the one beyond the
// other along an axis, seen from the camera's side, is drawn first.
#include <algorithm>

#include "games/stackit/block_draw_order.h"
#include "tests/games/stackit/stackit_fixture.h"

namespace pel::test {
namespace {

// The game's view direction: from above, from -x and +z.
const glm::vec3 kForward = glm::normalize(glm::vec3(0.577f, -0.577f, -0.577f));

PaintBox Box(glm::vec3 center, glm::vec3 size, glm::vec2 screenMin, glm::vec2 screenMax) {
    PaintBox b;
    b.bounds = {center, size};
    b.screenMin = screenMin;
    b.screenMax = screenMax;
    b.depth = glm::dot(center, kForward);
    return b;
}

int Rank(const std::vector<int>& order, int box) {
    return static_cast<int>(std::find(order.begin(), order.end(), box) - order.begin());
}

TEST(PaintersOrder, BoxesBeyondOthersAreDrawnFirst) {
    const glm::vec2 lo{0.f, 0.f}, hi{1.f, 1.f};  // all overlap on screen
    struct Case {
        const char* name;
        PaintBox a, b;
        bool aFirst;
    } cases[] = {
        // A small block on a wide slab, its centre farther than the slab's: still drawn after.
        {"on top though farther", Box({0, 0, 0}, {10, 2, 10}, lo, hi), Box({4, 2, -4}, {2, 2, 2}, lo, hi), true},
        {"under", Box({0, 2, 0}, {10, 2, 10}, lo, hi), Box({0, 0, 0}, {10, 2, 10}, lo, hi), false},
        {"toward -x is nearer", Box({-8, 0, 0}, {4, 2, 4}, lo, hi), Box({0, 0, 0}, {4, 2, 4}, lo, hi), false},
        {"toward +z is nearer", Box({0, 0, 8}, {4, 2, 4}, lo, hi), Box({0, 0, 0}, {4, 2, 4}, lo, hi), false},
        {"toward +x is farther", Box({8, -1, 0}, {4, 2, 4}, lo, hi), Box({0, 0, 0}, {4, 2, 4}, lo, hi), true},
        {"touching side by side", Box({-5, 0, 0}, {5, 2, 10}, lo, hi), Box({0, 0, 0}, {5, 2, 10}, lo, hi), false},
    };
    for (const Case& c : cases) {
        for (bool swap : {false, true}) {
            std::vector<PaintBox> boxes = swap ? std::vector<PaintBox>{c.b, c.a} : std::vector<PaintBox>{c.a, c.b};
            const auto order = PaintersOrder(boxes, kForward);
            const int a = swap ? 1 : 0, b = swap ? 0 : 1;
            EXPECT_EQ(Rank(order, a) < Rank(order, b), c.aFirst) << c.name << (swap ? " (swapped)" : "");
        }
    }
}

TEST(PaintersOrder, ATowerIsDrawnBottomUpWhateverItsCentresSay) {
    // Each block narrower than the one below and standing against its far edge, so its
    // centre lies farther than the centre of the one below: by centre depth the upper ones
    // would come first.
    std::vector<PaintBox> boxes;
    for (int i = 5; i >= 0; --i) {
        const float w = 18.f - 3.f * static_cast<float>(i);
        boxes.push_back(Box({1.5f * static_cast<float>(i), static_cast<float>(i), 0.f}, {w, 1.f, 10.f}, {0.f, 0.f},
                            {1.f, 1.f}));
    }
    EXPECT_GT(boxes[0].depth, boxes[5].depth);
    const auto order = PaintersOrder(boxes, kForward);
    EXPECT_EQ(order, (std::vector<int>{5, 4, 3, 2, 1, 0}));
}

TEST(PaintersOrder, BoxesApartOnScreenGoFarthestFirstAndCyclesStillEnd) {
    std::vector<PaintBox> apart = {Box({0, 0, 0}, {1, 1, 1}, {0, 0}, {1, 1}),
                                   Box({5, 0, 0}, {1, 1, 1}, {2, 0}, {3, 1}),
                                   Box({-5, 0, 0}, {1, 1, 1}, {4, 0}, {5, 1})};
    EXPECT_EQ(PaintersOrder(apart, kForward), (std::vector<int>{1, 0, 2}));

    // Boxes passing through each other: drawn by centre depth, every box once.
    std::vector<PaintBox> through = {Box({0, 0, 0}, {4, 4, 4}, {0, 0}, {1, 1}),
                                     Box({1, 0, 0}, {4, 4, 4}, {0, 0}, {1, 1}),
                                     Box({0.5f, 1, 0}, {4, 4, 4}, {0, 0}, {1, 1})};
    auto order = PaintersOrder(through, kForward);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(PaintersOrder({}, kForward).empty());
}

class BlockDrawOrderScene : public StackItTest {};

TEST_F(BlockDrawOrderScene, EveryBlockAndPieceIsOrderedAndTheSlidingBlockComesLast) {
    StartGame();
    DropAlong(3.f);
    DropAlong(-2.f);
    // The sliding block over the tower.
    auto& t = Current().Transform();
    const glm::vec3 top = Previous().Transform().LocalPosition();
    t.SetLocalPosition({top.x + 1.f, t.LocalPosition().y, top.z});
    engine->GetTime().SetTimeScale(0.f);
    Step();
    std::vector<MeshRenderer*> blocks;
    for (StackItBlock* b : engine->FindComponents<StackItBlock>()) blocks.push_back(b->blockRenderer.Get());
    ASSERT_EQ(blocks.size(), 6u);  // base, two placed, two pieces, the sliding block
    for (MeshRenderer* r : blocks) EXPECT_TRUE(r->sortDepth.has_value()) << r->GetEntity().Name();
    const float sliding = *Current().blockRenderer->sortDepth;
    for (const auto& b : Game().Tower()) EXPECT_GT(*b->blockRenderer->sortDepth, sliding);
    // The tower from the bottom up.
    const auto& tower = Game().Tower();
    for (size_t i = 1; i < tower.size(); ++i)
        EXPECT_GT(*tower[i - 1]->blockRenderer->sortDepth, *tower[i]->blockRenderer->sortDepth);
}

}  // namespace
}  // namespace pel::test
