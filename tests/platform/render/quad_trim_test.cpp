// A sprite's quad is cut to the part of its picture with any visible texel (one texel to spare
// for filtering): the pixels it still covers keep their texture coordinates, mirrored and
// turned quads are cut alike, quads that cannot be cut safely (shared corners, several colours,
// no parallelogram) are left alone, and a picture with nothing visible draws nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/quad_trim.h"

namespace pel::test {
namespace {

// A w x h picture, clear but for the texels in `box`.
std::vector<uint8_t> Picture(int w, int h, TexelBox box, int pitch = 0) {
    pitch = pitch ? pitch : w * 4;
    std::vector<uint8_t> px(static_cast<size_t>(pitch) * h, 0);
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) px[static_cast<size_t>(y) * pitch + x * 4 + 3] = 9;
    return px;
}

TEST(QuadTrim, FindsTheVisibleTexels) {
    EXPECT_EQ(VisibleTexels(Picture(10, 6, {3, 1, 7, 4}).data(), 10, 6, 40), (TexelBox{3, 1, 7, 4}));
    EXPECT_EQ(VisibleTexels(Picture(10, 6, {0, 0, 10, 6}).data(), 10, 6, 40), (TexelBox{0, 0, 10, 6}));
    EXPECT_EQ(VisibleTexels(Picture(10, 6, {9, 5, 10, 6}, 48).data(), 10, 6, 48), (TexelBox{9, 5, 10, 6}))
        << "rows wider than the picture";
    EXPECT_TRUE(VisibleTexels(Picture(10, 6, {}).data(), 10, 6, 40).Empty());
    EXPECT_EQ(Join(TexelBox{1, 1, 2, 2}, TexelBox{5, 0, 6, 1}), (TexelBox{1, 0, 6, 2}));
    EXPECT_EQ(Join(TexelBox{}, TexelBox{5, 0, 6, 1}), (TexelBox{5, 0, 6, 1}));
}

Vertex V(glm::vec2 p, glm::vec2 uv, glm::vec4 c = {1, 1, 1, 0.5f}) { return {p, c, uv}; }

// Where a quad puts texture coordinate `uv` (the affine map through its first three corners).
glm::vec2 PositionOf(const Vertex* q, glm::vec2 uv) {
    const glm::vec2 e1 = q[1].uv - q[0].uv, e2 = q[2].uv - q[0].uv;
    const float det = e1.x * e2.y - e1.y * e2.x;
    const glm::vec2 d = uv - q[0].uv;
    const float a = (d.x * e2.y - d.y * e2.x) / det, b = (e1.x * d.y - e1.y * d.x) / det;
    return q[0].position + a * (q[1].position - q[0].position) + b * (q[2].position - q[0].position);
}

TEST(QuadTrim, CutsSpritesToTheirVisibleTexelsAndKeepsWhereEveryTexelLands) {
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    // A 10 x 5 picture visible in columns 3..6 of row 2: cut to columns 2..7 and rows 1..3 (the
    // mirrored picture is visible as far from its other edge).
    const TexelBox visible{3, 2, 7, 3};
    struct Case {
        std::string what;
        Vertex quad[4];
        glm::vec2 lo, hi;  // the cut quad's corners
    };
    const Case cases[] = {
        {"upright", {V({0, 0}, {0, 1}), V({100, 0}, {1, 1}), V({100, 50}, {1, 0}), V({0, 50}, {0, 0})}, {20, 10}, {80, 40}},
        {"mirrored", {V({0, 0}, {1, 1}), V({100, 0}, {0, 1}), V({100, 50}, {0, 0}), V({0, 50}, {1, 0})}, {20, 10}, {80, 40}},
        {"turned a quarter", {V({0, 0}, {0, 0}), V({50, 0}, {0, 1}), V({50, 100}, {1, 1}), V({0, 100}, {1, 0})}, {10, 20}, {40, 80}},
    };
    for (const Case& c : cases) {
        std::vector<Vertex> out;
        ASSERT_TRUE(TrimQuads(c.quad, 4, idx, 6, {10, 5}, visible, out)) << c.what;
        ASSERT_EQ(out.size(), 4u);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int k = 0; k < 4; ++k) {
            lo = glm::min(lo, out[k].position);
            hi = glm::max(hi, out[k].position);
            // The cut corner lies where the whole quad put that texture coordinate.
            const glm::vec2 at = PositionOf(c.quad, out[k].uv);
            EXPECT_NEAR(at.x, out[k].position.x, 1e-3f) << c.what;
            EXPECT_NEAR(at.y, out[k].position.y, 1e-3f) << c.what;
            EXPECT_EQ(out[k].color, c.quad[k].color);
        }
        EXPECT_NEAR(lo.x, c.lo.x, 1e-3f) << c.what;
        EXPECT_NEAR(lo.y, c.lo.y, 1e-3f) << c.what;
        EXPECT_NEAR(hi.x, c.hi.x, 1e-3f) << c.what;
        EXPECT_NEAR(hi.y, c.hi.y, 1e-3f) << c.what;
    }
}

TEST(QuadTrim, LeavesAloneWhatItCannotCutSafely) {
    const TexelBox visible{3, 1, 7, 4};
    std::vector<Vertex> out;
    const Vertex quad[4] = {V({0, 0}, {0, 1}), V({100, 0}, {1, 1}), V({100, 50}, {1, 0}), V({0, 50}, {0, 0})};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    EXPECT_FALSE(TrimQuads(quad, 4, idx, 6, {10, 5}, {0, 0, 10, 5}, out)) << "all visible";
    EXPECT_FALSE(TrimQuads(quad, 4, idx, 6, {10, 5}, {1, 1, 9, 4}, out)) << "only the texel to spare is clear";
    Vertex tinted[4] = {quad[0], quad[1], quad[2], quad[3]};
    tinted[2].color.r = 0.5f;
    EXPECT_FALSE(TrimQuads(tinted, 4, idx, 6, {10, 5}, visible, out)) << "colours across the quad";
    Vertex skewed[4] = {quad[0], quad[1], quad[2], quad[3]};
    skewed[3].position.x = 10.f;
    EXPECT_FALSE(TrimQuads(skewed, 4, idx, 6, {10, 5}, visible, out)) << "not a parallelogram";
    // Two quads sharing an edge (a nine-slice row): moving a shared corner would open a gap.
    const Vertex row[6] = {V({0, 0}, {0, 1}), V({50, 0}, {0.5f, 1}), V({100, 0}, {1, 1}),
                           V({0, 50}, {0, 0}), V({50, 50}, {0.5f, 0}), V({100, 50}, {1, 0})};
    const int shared[12] = {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4};
    EXPECT_FALSE(TrimQuads(row, 6, shared, 12, {10, 5}, visible, out));
    EXPECT_FALSE(TrimQuads(quad, 4, nullptr, 0, {10, 5}, visible, out)) << "plain triangles";
}

TEST(QuadTrim, ANothingVisiblePictureShrinksItsQuadsToAPoint) {
    const Vertex quads[8] = {V({0, 0}, {0, 1}),   V({10, 0}, {1, 1}),   V({10, 10}, {1, 0}),  V({0, 10}, {0, 0}),
                             V({20, 20}, {0, 1}), V({30, 20}, {1, 1}), V({30, 30}, {1, 0}), V({20, 30}, {0, 0})};
    const int idx[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    std::vector<Vertex> out;
    ASSERT_TRUE(TrimQuads(quads, 8, idx, 12, {4, 4}, TexelBox{}, out));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(out[k].position, glm::vec2(0, 0));
    for (int k = 4; k < 8; ++k) EXPECT_EQ(out[k].position, glm::vec2(20, 20));
    // Of two quads over different parts of the picture, only the one over clear texels goes.
    const Vertex halves[8] = {V({0, 0}, {0, 1}),  V({10, 0}, {0.5f, 1}), V({10, 10}, {0.5f, 0}), V({0, 10}, {0, 0}),
                              V({20, 0}, {0.5f, 1}), V({30, 0}, {1, 1}), V({30, 10}, {1, 0}), V({20, 10}, {0.5f, 0})};
    ASSERT_TRUE(TrimQuads(halves, 8, idx, 12, {8, 4}, TexelBox{0, 0, 2, 4}, out));  // visible: left quarter
    EXPECT_EQ(out[0].position, glm::vec2(0, 0));
    EXPECT_NEAR(out[1].position.x, 7.5f, 1e-4f) << "three texels of four: two and the one to spare";
    for (int k = 4; k < 8; ++k) EXPECT_EQ(out[k].position, glm::vec2(20, 0));
}

TEST(QuadTrim, FindsTheOpaqueMiddleAndThePixelsItCovers) {
    // A 20 x 10 picture, half clear at the edges, opaque in columns 4..15 and rows 2..7.
    std::vector<uint8_t> px(20 * 10 * 4, 0);
    for (int y = 2; y < 8; ++y)
        for (int x = 4; x < 16; ++x) px[(y * 20 + x) * 4 + 3] = 255;
    px[(2 * 20 + 4) * 4 + 3] = 254;  // one corner texel not quite
    const TexelBox solid = SolidTexels(px.data(), 20, 10, 80);
    EXPECT_GE(solid.x1 - solid.x0, 11);
    EXPECT_GE(solid.x0, 4);
    EXPECT_LE(solid.x1, 16);
    EXPECT_GE(solid.y0, 2);
    EXPECT_LE(solid.y1, 8);
    EXPECT_FALSE(solid.x0 == 4 && solid.y0 == 2) << "the texel that is not quite opaque stays out";
    px[(5 * 20 + 10) * 4 + 3] = 0;  // the middle clear: nothing to go on
    EXPECT_TRUE(SolidTexels(px.data(), 20, 10, 80).Empty());

    // Drawn at 5 pixels a texel, upright: the solid texels 6..14 x 3..7 one in from each side
    // (7..13 x 4..6) land on pixels 35..65 and, counted from the bottom (rows 4..6 of 10, v down),
    // 20..30 from a quad at 0..100 x 0..50.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    const TexelBox box{6, 3, 14, 7};
    ClipRect r;
    const Vertex up[4] = {V({0, 0}, {0, 1}, {1, 1, 1, 1}), V({100, 0}, {1, 1}, {1, 1, 1, 1}),
                          V({100, 50}, {1, 0}, {1, 1, 1, 1}), V({0, 50}, {0, 0}, {1, 1, 1, 1})};
    ASSERT_TRUE(SolidPixels(up, 4, idx, 6, {20, 10}, box, r));
    EXPECT_EQ(r, (ClipRect{35, 20, 30, 10}));
    const Vertex mirrored[4] = {V({0, 0}, {1, 1}, {1, 1, 1, 1}), V({100, 0}, {0, 1}, {1, 1, 1, 1}),
                                V({100, 50}, {0, 0}, {1, 1, 1, 1}), V({0, 50}, {1, 0}, {1, 1, 1, 1})};
    ASSERT_TRUE(SolidPixels(mirrored, 4, idx, 6, {20, 10}, box, r));
    EXPECT_EQ(r, (ClipRect{35, 20, 30, 10})) << "a symmetric box lands the same mirrored";
    // Off the middle, mirrored or not (an edge that falls on a pixel border within rounding may
    // lose that column: whole pixels inside only).
    auto within = [](const ClipRect& got, int x0, int x1) {
        return got.x >= x0 && got.x <= x0 + 1 && got.x + got.width <= x1 && got.x + got.width >= x1 - 1 && got.y == 20 &&
               got.height == 10;
    };
    ASSERT_TRUE(SolidPixels(up, 4, idx, 6, {20, 10}, TexelBox{2, 3, 14, 7}, r));
    EXPECT_TRUE(within(r, 15, 65)) << r.x << " " << r.width;
    ASSERT_TRUE(SolidPixels(mirrored, 4, idx, 6, {20, 10}, TexelBox{2, 3, 14, 7}, r));
    EXPECT_TRUE(within(r, 35, 85)) << r.x << " " << r.width;
    Vertex faded[4] = {up[0], up[1], up[2], up[3]};
    for (Vertex& v : faded) v.color.a = 0.9f;
    EXPECT_FALSE(SolidPixels(faded, 4, idx, 6, {20, 10}, box, r)) << "a see-through tint covers nothing";
    const Vertex turned[4] = {V({0, 0}, {0, 0}, {1, 1, 1, 1}), V({50, 0}, {0, 1}, {1, 1, 1, 1}),
                              V({50, 100}, {1, 1}, {1, 1, 1, 1}), V({0, 100}, {1, 0}, {1, 1, 1, 1})};
    EXPECT_FALSE(SolidPixels(turned, 4, idx, 6, {20, 10}, box, r)) << "turned a quarter";
}

}  // namespace
}  // namespace pel::test
