// What a frame keeps: commands that drew alike for a while and touch no moving command drawn
// before them, with the clips they are drawn in; the layer is used only when it saves more than
// its copy costs, and is to be drawn again when what it holds changes or its texture was lost.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/render/kept_layer.h"

namespace pel::test {
namespace {

void Quad(DrawList& list, TextureHandle t, glm::vec2 lo, glm::vec2 hi, float alpha = 1.f) {
    const glm::vec4 c{1, 1, 1, alpha};
    const Vertex v[4] = {{lo, c, {0, 1}}, {{hi.x, lo.y}, c, {1, 1}}, {hi, c, {1, 0}}, {{lo.x, hi.y}, c, {0, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    list.AddTriangles(t, 1, v, 4, idx, 6);
}

// A 100 x 100 screen: backdrop, veil, a mover at `x`, twinkling stars in one command, a still
// sprite between the stars, and a still sprite above the mover's path (inside a clip).
DrawList Frame(float x, float twinkle, float backdropAlpha = 1.f) {
    DrawList list;
    list.Begin({0, 0, 0, 1}, {100, 100});
    Quad(list, 1, {0, 0}, {100, 100}, backdropAlpha);  // 0
    Quad(list, 2, {0, 0}, {100, 100}, 0.5f);           // 1
    Quad(list, 3, {x, 10}, {x + 10, 20});              // 2: the mover
    const glm::vec4 c{1, 1, 1, twinkle};
    Vertex stars[8];
    int idx[12];
    for (int k = 0; k < 2; ++k) {
        const glm::vec2 at{10.f + 70.f * k, 80.f};
        stars[k * 4 + 0] = {at, c, {0, 1}};
        stars[k * 4 + 1] = {at + glm::vec2(5, 0), c, {1, 1}};
        stars[k * 4 + 2] = {at + glm::vec2(5, 5), c, {1, 0}};
        stars[k * 4 + 3] = {at + glm::vec2(0, 5), c, {0, 0}};
        const int q[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) idx[k * 6 + i] = k * 4 + q[i];
    }
    list.AddTriangles(4, 1, stars, 8, idx, 12);  // 3
    Quad(list, 5, {40, 70}, {60, 90});           // 4: between the stars
    list.AddClip(ClipRect{0, 0, 100, 50});       // 5
    Quad(list, 6, {30, 5}, {50, 25});            // 6: over the mover's path
    list.AddClip(std::nullopt);                  // 7
    return list;
}

TEST(KeptLayer, KeepsSettledCommandsClearOfWhatMovesBeforeThem) {
    KeptLayer kept;
    for (uint32_t f = 1; f < KeptLayer::kSettledFrames; ++f) {
        EXPECT_FALSE(kept.Plan(Frame(float(f), 0.3f + 0.01f * f))) << "not settled yet, frame " << f;
        EXPECT_FALSE(kept.InLayer(0));
    }
    // The mover at 8..18 on this frame: the sprite at 30..50 is clear of it, still it stays out
    // once the mover's path has reached it.
    ASSERT_TRUE(kept.Plan(Frame(8.f, 0.5f)));
    EXPECT_TRUE(kept.InLayer(0)) << "backdrop";
    EXPECT_TRUE(kept.InLayer(1)) << "veil";
    EXPECT_FALSE(kept.InLayer(2)) << "the mover";
    EXPECT_FALSE(kept.InLayer(3)) << "the twinkling stars";
    EXPECT_TRUE(kept.InLayer(4)) << "between the stars, clear of each";
    EXPECT_TRUE(kept.InLayer(6)) << "clear of the mover this frame";
    ASSERT_TRUE(kept.Plan(Frame(25.f, 0.6f)));
    EXPECT_FALSE(kept.InLayer(6)) << "the mover under it now";
    // The layer holds the kept commands and the clip the last of them is drawn in.
    const DrawList& layer = kept.Layer();
    ASSERT_EQ(layer.Commands().size(), 3u);
    EXPECT_TRUE(kept.Plan(Frame(1.f, 0.6f)));
    ASSERT_EQ(kept.Layer().Commands().size(), 5u);
    EXPECT_EQ(kept.Layer().Commands()[3].kind, DrawCommand::Kind::Clip);
}

TEST(KeptLayer, IsDrawnAgainWhenWhatItHoldsChangesOrItsTextureIsLost) {
    KeptLayer kept;
    for (uint32_t f = 0; f <= KeptLayer::kSettledFrames; ++f) kept.Plan(Frame(float(f), 0.3f + 0.01f * f));
    EXPECT_FALSE(kept.Current());
    kept.Drawn();
    ASSERT_TRUE(kept.Plan(Frame(11.f, 0.1f)));
    EXPECT_TRUE(kept.Current()) << "only the mover and the stars changed";
    kept.Lost();
    kept.Plan(Frame(9.f, 0.2f));
    EXPECT_FALSE(kept.Current()) << "its texture lost";
    kept.Drawn();
    // The backdrop fades: it leaves the layer, which no longer saves its copy (the veil alone).
    EXPECT_FALSE(kept.Plan(Frame(9.f, 0.2f, 0.9f)));
    EXPECT_FALSE(kept.InLayer(0));
    EXPECT_FALSE(kept.Current());
}

// A 100 x 100 screen with settled layers over a mover: the backdrop under it, hills and a veil
// over the whole screen and a card in the middle above it, and (when `lateMover`) an animated
// badge at the top drawn after all of them.
DrawList Covered(float x, bool lateMover, float cardAlpha = 1.f) {
    DrawList list;
    list.Begin({0, 0, 0, 1}, {100, 100});
    Quad(list, 1, {0, 0}, {100, 100});           // 0: backdrop
    Quad(list, 2, {x, 40}, {x + 10, 50});        // 1: the mover
    Quad(list, 3, {0, 0}, {100, 100}, 0.8f);     // 2: hills
    Quad(list, 4, {0, 0}, {100, 100}, 0.4f);     // 3: a veil
    Quad(list, 5, {20, 20}, {80, 80}, cardAlpha);  // 4: a card
    if (lateMover) Quad(list, 6, {x, 88}, {x + 8, 96});  // 5: the badge
    return list;
}

TEST(KeptLayer, SettledCommandsOverMovingOnesMakeTheUpperLayerWhenNothingMovesAfterThem) {
    struct Case {
        const char* what;
        bool lateMover, keepUpper;
        bool upper;  // commands 2 to 4 in the upper layer
    };
    const Case cases[] = {
        {"nothing moves after them", false, true, true},
        {"a badge moving over the hills and the veil: the card alone is not worth its blend", true, true, false},
        {"the upper layer turned off", false, false, false},
    };
    for (const Case& c : cases) {
        KeptLayer kept;
        kept.KeepUpper(c.keepUpper);
        for (uint32_t f = 0; f < KeptLayer::kSettledFrames; ++f) kept.Plan(Covered(float(f), c.lateMover));
        const bool used = kept.Plan(Covered(30.f, c.lateMover));
        EXPECT_TRUE(kept.InLayer(0)) << c.what;
        EXPECT_FALSE(kept.Holds(1)) << c.what;
        for (size_t i : {2, 3, 4}) {
            EXPECT_EQ(kept.InUpper(i), c.upper) << c.what << ", command " << i;
            EXPECT_FALSE(kept.InLayer(i)) << c.what << ", command " << i;
        }
        EXPECT_FALSE(kept.Holds(5)) << c.what;
        EXPECT_EQ(used, c.upper) << c.what << ": the backdrop alone does not pay its copy";
        if (!c.upper) {
            EXPECT_TRUE(kept.Upper().Commands().empty()) << c.what;
            continue;
        }
        // In their order, with the box round them.
        const auto& upper = kept.Upper().Commands();
        ASSERT_EQ(upper.size(), 3u) << c.what;
        EXPECT_EQ(upper[0].texture, 3u);
        EXPECT_EQ(upper[1].texture, 4u);
        EXPECT_EQ(upper[2].texture, 5u);
        EXPECT_EQ(kept.UpperBox(), (ClipRect{0, 0, 100, 100}));
    }
}

TEST(KeptLayer, IsDrawnAgainWhenItsUpperLayerChanges) {
    KeptLayer kept;
    for (uint32_t f = 0; f <= KeptLayer::kSettledFrames; ++f) kept.Plan(Covered(float(f), false));
    kept.Drawn();
    ASSERT_TRUE(kept.Plan(Covered(12.f, false)));
    EXPECT_TRUE(kept.Current()) << "only the mover moved";
    // The card fades: it moves, and the hills and the veil under it move down with it.
    EXPECT_FALSE(kept.Plan(Covered(13.f, false, 0.5f)));
    EXPECT_FALSE(kept.InUpper(4));
    EXPECT_FALSE(kept.InUpper(3)) << "under the fading card";
    EXPECT_FALSE(kept.Current());
    // Settled again at its new alpha: the upper layer is back, with the card's new look.
    for (uint32_t f = 0; f < KeptLayer::kSettledFrames; ++f) kept.Plan(Covered(14.f + float(f), false, 0.5f));
    EXPECT_TRUE(kept.Plan(Covered(30.f, false, 0.5f)));
    EXPECT_TRUE(kept.InUpper(4));
    EXPECT_FALSE(kept.Current()) << "its texture holds the card as it was";
    kept.Drawn();
    EXPECT_TRUE(kept.Plan(Covered(31.f, false, 0.5f)));
    EXPECT_TRUE(kept.Current());
}

}  // namespace
}  // namespace pel::test
