// Repeating textures on a device that samples only inside [0, 1]: triangles are cut at tile
// borders; the pieces cover the same area and sample the same image points.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/uv_wrap.h"

namespace pel::test {
namespace {

float Area(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)); }

// Texture coordinates of the source triangle at a point, by barycentric interpolation.
glm::vec2 UvAt(const Vertex* src, glm::vec2 p) {
    glm::vec2 a = src[0].position, b = src[1].position, c = src[2].position;
    float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    float wa = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / d;
    float wb = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
    return src[0].uv * wa + src[1].uv * wb + src[2].uv * (1.f - wa - wb);
}

TEST(UvWrap, PiecesCoverTheTriangleAndSampleTheSameImagePoints) {
    struct Case {
        const char* name;
        glm::vec2 uv[3];
        size_t minPieces;
    } cases[] = {
        {"inside one tile", {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.1f, 0.9f}}, 1},
        {"two tiles across", {{0.f, 0.f}, {2.f, 0.f}, {0.f, 1.f}}, 2},
        {"scrolled", {{0.3f, 0.f}, {4.3f, 0.f}, {0.3f, 1.f}}, 5},
        {"negative and both ways", {{-1.5f, -0.5f}, {1.5f, -0.5f}, {-1.5f, 2.5f}}, 6},
        {"shifted whole tile", {{2.f, 3.f}, {2.5f, 3.f}, {2.f, 3.5f}}, 1},
    };
    for (const Case& c : cases) {
        Vertex src[3] = {{{10.f, 10.f}, {1, 1, 1, 1}, c.uv[0]},
                         {{310.f, 10.f}, {1, 0, 0, 1}, c.uv[1]},
                         {{10.f, 210.f}, {0, 0, 1, 0.5f}, c.uv[2]}};
        std::vector<Vertex> out;
        SplitForRepeat(src, 3, nullptr, 0, out);
        ASSERT_EQ(out.size() % 3, 0u) << c.name;
        EXPECT_GE(out.size() / 3, c.minPieces) << c.name;
        float area = 0.f;
        for (size_t i = 0; i < out.size(); i += 3) {
            area += Area(out[i].position, out[i + 1].position, out[i + 2].position);
            glm::vec2 shift = UvAt(src, out[i].position) - out[i].uv;
            for (int k = 0; k < 3; ++k) {
                const Vertex& v = out[i + k];
                EXPECT_GE(v.uv.x, 0.f);
                EXPECT_LE(v.uv.x, 1.f);
                EXPECT_GE(v.uv.y, 0.f);
                EXPECT_LE(v.uv.y, 1.f);
                glm::vec2 s = UvAt(src, v.position) - v.uv;
                // Every corner of a piece is off by the same whole number of tiles.
                EXPECT_NEAR(s.x, std::round(s.x), 1e-3f) << c.name;
                EXPECT_NEAR(s.y, std::round(s.y), 1e-3f) << c.name;
                EXPECT_NEAR(s.x, shift.x, 1e-3f) << c.name;
                EXPECT_NEAR(s.y, shift.y, 1e-3f) << c.name;
            }
        }
        EXPECT_NEAR(area, Area(src[0].position, src[1].position, src[2].position), 0.5f) << c.name;
    }
}

TEST(UvWrap, IndexedInputAndRunawayTiling) {
    Vertex quad[4] = {{{0, 0}, {1, 1, 1, 1}, {0, 1}}, {{100, 0}, {1, 1, 1, 1}, {3, 1}},
                      {{100, 100}, {1, 1, 1, 1}, {3, 0}}, {{0, 100}, {1, 1, 1, 1}, {0, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    std::vector<Vertex> out;
    SplitForRepeat(quad, 4, idx, 6, out);
    float area = 0.f;
    for (size_t i = 0; i < out.size(); i += 3) area += Area(out[i].position, out[i + 1].position, out[i + 2].position);
    EXPECT_NEAR(area, 10000.f, 1.f);
    const int bad[3] = {0, 1, 7};  // an index past the end is skipped, not read
    out.clear();
    SplitForRepeat(quad, 4, bad, 3, out);
    EXPECT_TRUE(out.empty());
    // A million tiles is not cut a million times: clamped instead.
    Vertex huge[3] = {{{0, 0}, {1, 1, 1, 1}, {0, 0}}, {{10, 0}, {1, 1, 1, 1}, {1000, 0}}, {{0, 10}, {1, 1, 1, 1}, {0, 1000}}};
    out.clear();
    SplitForRepeat(huge, 3, nullptr, 0, out, 256);
    EXPECT_EQ(out.size(), 3u);
}

}  // namespace
}  // namespace pel::test

namespace pel::test {
namespace {

float QuadArea(const std::vector<Vertex>& v, const std::vector<int>& idx) {
    float area = 0.f;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) area += Area(v[idx[i]].position, v[idx[i + 1]].position, v[idx[i + 2]].position);
    return area;
}

TEST(UvWrap, QuadsAreCutIntoWholeTileQuads) {
    // A strip scrolled by 0.3 with four copies across: five pieces, three of them whole tiles.
    // The second quad is turned 30 degrees: its tiles follow its edges.
    const float c = std::cos(0.5236f), s = std::sin(0.5236f);
    auto turned = [&](float x, float y) { return glm::vec2(500.f + x * c - y * s, 500.f + x * s + y * c); };
    Vertex v[8] = {{{0, 0}, {1, 1, 1, 1}, {0.3f, 1}},   {{400, 0}, {1, 1, 1, 1}, {4.3f, 1}},
                   {{400, 50}, {1, 1, 1, 1}, {4.3f, 0}}, {{0, 50}, {1, 1, 1, 1}, {0.3f, 0}},
                   {turned(0, 0), {1, 0, 0, 1}, {0, 2}},  {turned(100, 0), {1, 0, 0, 1}, {1, 2}},
                   {turned(100, 100), {1, 0, 0, 1}, {1, 0}}, {turned(0, 100), {1, 0, 0, 1}, {0, 0}}};
    const int idx[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    std::vector<Vertex> qv, tris;
    std::vector<int> qi;
    SplitQuadsForRepeat(v, 8, idx, 12, qv, qi, tris);
    EXPECT_TRUE(tris.empty());
    ASSERT_EQ(qi.size(), (5u + 2u) * 6u);
    EXPECT_NEAR(QuadArea(qv, qi), 400.f * 50.f + 100.f * 100.f, 1.f);
    int whole = 0;
    for (size_t q = 0; q < qv.size(); q += 4) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_GE(qv[q + k].uv.x, 0.f);
            EXPECT_LE(qv[q + k].uv.x, 1.f);
        }
        whole += qv[q].uv.x == 0.f && qv[q + 1].uv.x == 1.f;
    }
    EXPECT_EQ(whole, 3 + 2);
    EXPECT_NEAR(qv[0].uv.x, 0.3f, 1e-5f);  // the first piece starts where the scroll put it
    EXPECT_NEAR(qv[1].position.x, 0.7f / 4.f * 400.f, 1e-3f);
}

TEST(UvWrap, QuadsThatAreNotPlainFallBackToTriangles) {
    // Corner colours differ: cut as triangles so the colours still blend correctly.
    Vertex v[4] = {{{0, 0}, {1, 0, 0, 1}, {0, 1}}, {{100, 0}, {0, 1, 0, 1}, {2, 1}},
                   {{100, 100}, {0, 0, 1, 1}, {2, 0}}, {{0, 100}, {1, 1, 1, 1}, {0, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    std::vector<Vertex> qv, tris;
    std::vector<int> qi;
    SplitQuadsForRepeat(v, 4, idx, 6, qv, qi, tris);
    EXPECT_TRUE(qi.empty());
    float area = 0.f;
    for (size_t i = 0; i < tris.size(); i += 3) area += Area(tris[i].position, tris[i + 1].position, tris[i + 2].position);
    EXPECT_NEAR(area, 10000.f, 1.f);
}

}  // namespace
}  // namespace pel::test
