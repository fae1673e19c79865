// Colour gradients and the textures made from them.
#include <gtest/gtest.h>

#include "platform/render/gradient.h"

namespace pel::test {
namespace {

// Compares channel by channel with a small tolerance, as blended values are rarely exact in
// floating point.
void ExpectColor(glm::vec4 got, glm::vec4 want, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " channel " << i;
}

TEST(Gradient, BlendsBetweenKeysAndHoldsPastTheEnds) {
    // Colour and alpha have separate key lists, each blended on its own. At 0.4 the colour is
    // halfway between the keys at 0.2 and 0.6, while alpha has gone from 1 to 0.6.
    Gradient g({{{1.f, 0.f, 0.f}, 0.2f}, {{0.f, 1.f, 0.f}, 0.6f}, {{0.f, 0.f, 1.f}, 1.f}},
               {{1.f, 0.f}, {0.f, 1.f}});
    struct Case {
        float t;
        glm::vec4 want;
    } cases[] = {
        {-1.f, {1.f, 0.f, 0.f, 1.f}},  {0.f, {1.f, 0.f, 0.f, 1.f}},    {0.2f, {1.f, 0.f, 0.f, 0.8f}},
        {0.4f, {0.5f, 0.5f, 0.f, 0.6f}}, {0.6f, {0.f, 1.f, 0.f, 0.4f}}, {0.8f, {0.f, 0.5f, 0.5f, 0.2f}},
        {1.f, {0.f, 0.f, 1.f, 0.f}},   {3.f, {0.f, 0.f, 1.f, 0.f}},
    };
    for (const Case& c : cases) ExpectColor(g.Evaluate(c.t), c.want, std::to_string(c.t).c_str());
}

TEST(Gradient, KeysInAnyOrderAndMissingKeys) {
    // A quarter of the way from red at 0 to blue at 1 gives 0.75 red and 0.25 blue; an empty alpha
    // list counts as opaque.
    Gradient shuffled({{{0.f, 0.f, 1.f}, 1.f}, {{1.f, 0.f, 0.f}, 0.f}}, {});
    ExpectColor(shuffled.Evaluate(0.25f), {0.75f, 0.f, 0.25f, 1.f}, "unsorted, opaque");
    ExpectColor(Gradient().Evaluate(0.5f), {1.f, 1.f, 1.f, 1.f}, "no keys: white");
    // A lone key holds on both sides, so time 0 already gives the colour set at 0.5 and the alpha
    // set at 0.3.
    Gradient one({{{0.2f, 0.4f, 0.6f}, 0.5f}}, {{0.5f, 0.3f}});
    ExpectColor(one.Evaluate(0.f), {0.2f, 0.4f, 0.6f, 0.5f}, "single key");
    ExpectColor(Gradient::TwoColor({0, 0, 0, 0}, {1, 1, 1, 1}).Evaluate(0.5f), {0.5f, 0.5f, 0.5f, 0.5f}, "two colours");
}

TEST(Gradient, TexturesRunBottomToTopOrLeftToRight) {
    Gradient g = Gradient::TwoColor({1.f, 0.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f});
    auto v = GradientPixels(g, 2, 10, GradientDirection::Vertical);
    ASSERT_EQ(v.size(), 2u * 10u * 4u);
    // Rows from the top: the first row is the blue end, the last the red end.
    EXPECT_GT(v[2], 230);
    // The limits leave room for sampling at row centres: 0.95 of full is about 242, 0.05 about 13.
    EXPECT_LT(v[0], 25);
    const size_t last = (9 * 2) * 4;
    EXPECT_GT(v[last], 230);
    EXPECT_EQ(v[0], v[4]);  // both columns of a row alike
    auto h = GradientPixels(g, 10, 1, GradientDirection::Horizontal);
    EXPECT_GT(h[0], 230);          // left: red
    EXPECT_GT(h[9 * 4 + 2], 230);  // right: blue
    // 64 pixels at 32 pixels a unit make the height of 2 units checked below.
    Sprite s = MakeGradientSprite(g, 4, 64, GradientDirection::Vertical, 32.f);
    ASSERT_TRUE(s.Valid());
    EXPECT_EQ(s.PixelSize(), glm::ivec2(4, 64));
    EXPECT_FLOAT_EQ(s.WorldSize().y, 2.f);
}

}  // namespace
}  // namespace pel::test
