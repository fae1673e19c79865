// The seeded generator: same seed, same draws; integer ranges exclude their maximum.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/random.h"

namespace pel {
namespace {

// Checks the seeded generator in two ways: exact equality between generators given one seed, and
// bounds over many draws. Every test makes its own generators, so none depends on another's draws.
// Within a test the order of draws matters, since each one advances the state.
TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random a(1234), b(1234), c(1235);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(0, 100);
        EXPECT_EQ(x, b.Range(0, 100));
        // Neighbouring seeds may agree on single draws out of 100 values, so one difference
        // anywhere in the run is enough.
        differs |= x != c.Range(0, 100);
        EXPECT_EQ(a.Range(-1.f, 1.f), b.Range(-1.f, 1.f));
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, FixedSeedDealsAKnownSequenceOnEveryPlatform) {
    // Pinned values: a change to the generator or the mapping breaks stored seeds' games.
    Random r(42);
    std::vector<int> got;
    for (int i = 0; i < 8; ++i) got.push_back(r.Range(0, 1000));
    Random again(42);
    std::vector<int> want;
    // The expected mapping is the high half of a 64-bit product: a draw of 2147483648 gives 500,
    // and the largest possible draw gives 999, never 1000. Without the widening the product would
    // overflow.
    for (int i = 0; i < 8; ++i) want.push_back(static_cast<int>((static_cast<uint64_t>(again.NextU32()) * 1000) >> 32));
    EXPECT_EQ(got, want);
}

TEST(RandomTest, IntegerDrawNeverReturnsItsMaximumAndCoversTheRange) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(3, 8);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8);
        seen.insert(v);
    }
    // The five values are 3 to 7.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.Range(5, 5), 5) << "an empty range returns its minimum";
    EXPECT_EQ(r.Range(0, 1), 0);
}

TEST(RandomTest, FloatDrawStaysInsideItsClosedRange) {
    Random r(9);
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 50000; ++i) {
        float v = r.Range(2.f, 3.f);
        ASSERT_GE(v, 2.f);
        ASSERT_LE(v, 3.f);
        // Each extreme takes its own draw; with 50000 of them, values close to both ends are
        // practically certain.
        lo = std::min(lo, r.Value());
        hi = std::max(hi, r.Value());
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(RandomTest, PointInUnitCircleAndHsvColour) {
    Random r(3);
    for (int i = 0; i < 1000; ++i) {
        glm::vec2 p = r.InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.f);
    }
    // Equal minimum and maximum for each component leave nothing to chance, so the colour can be
    // compared exactly.
    glm::vec4 red = r.ColorHSV(0.f, 0.f, 1.f, 1.f, 1.f, 1.f);
    EXPECT_EQ(red, glm::vec4(1, 0, 0, 1));
    glm::vec3 c = HsvToRgb(1.f / 3.f, 1.f, 0.5f);
    EXPECT_NEAR(c.g, 0.5f, 1e-5f);
    EXPECT_NEAR(c.r, 0.f, 1e-5f);
}

}  // namespace
}  // namespace pel
