// Horizontal gradient textures.
#include "shell/gradient_tex_gen.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace pel::test {
namespace {

// Checks the pixels of generated gradient sprites against values worked out by hand. The tests
// share this gradient, in which colour and alpha both change, so a mix-up of channels or ends
// shows. They read single pixels through Pixel(), which needs coordinates inside the sprite, so
// the size is asserted first where it matters.
const Gradient kRedToBlue = Gradient::TwoColor({1.f, 0.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 0.5f});

// Rows follow one another with four values per pixel: in a sprite 5 wide, pixel (2, 1) starts at
// (1 * 5 + 2) * 4 = 28.
std::array<int, 4> Pixel(const Sprite& s, int x, int y) {
    const auto& p = s.Pixels();
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(s.PixelSize().x) + static_cast<size_t>(x)) * 4u;
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

TEST(GradientTexGen, RunsFromTheLeftEdgeToTheRightEdgeOnEveryRow) {
    Sprite s = Utils::GradientTexGen::Create(kRedToBlue, 5, 3);
    ASSERT_EQ(s.PixelSize(), glm::ivec2(5, 3));
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(Pixel(s, 0, y), (std::array<int, 4>{255, 0, 0, 255}));
        // Column 2 of 0 to 4 is halfway: red and blue are 0.5 * 255 = 127.5, rounded to 128, and
        // alpha is 0.75 * 255 = 191.25, rounded to 191.
        EXPECT_EQ(Pixel(s, 2, y), (std::array<int, 4>{128, 0, 128, 191}));
        EXPECT_EQ(Pixel(s, 4, y), (std::array<int, 4>{0, 0, 255, 128}));
    }
    EXPECT_TRUE(s.Data()->filter) << "bilinear";
}

TEST(GradientTexGen, WidthTwoHoldsBothEnds) {
    // The narrowest size with two separate ends: the columns sit at 0 / 1 and 1 / 1 of the way.
    Sprite s = Utils::GradientTexGen::Create(kRedToBlue, 2, 1);
    EXPECT_EQ(Pixel(s, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(s, 1, 0), (std::array<int, 4>{0, 0, 255, 128}));
}

TEST(GradientTexGen, NarrowOrEmptySizesDoNotDivideByZero) {
    Log::StartCapture();
    // With one column, width - 1 is 0, so a position of x / (width - 1) would be 0 / 0.
    Sprite one = Utils::GradientTexGen::Create(kRedToBlue, 1, 4);
    ASSERT_EQ(one.PixelSize(), glm::ivec2(1, 4));
    for (int y = 0; y < 4; ++y) EXPECT_EQ(Pixel(one, 0, y), (std::array<int, 4>{255, 0, 0, 255})) << "start colour";
    EXPECT_TRUE(Log::CapturedContains("[info] GradientTexGen: width 1"));
    EXPECT_FALSE(Log::CapturedContains("[error]"));
    // A zero or negative side gives a sprite without pixels.
    EXPECT_TRUE(Utils::GradientTexGen::Create(kRedToBlue, 4, 0).Pixels().empty());
    EXPECT_TRUE(Utils::GradientTexGen::Create(kRedToBlue, 0, 4).Pixels().empty());
    EXPECT_TRUE(Utils::GradientTexGen::Create(kRedToBlue, -3, 4).Pixels().empty());
    Log::StopCapture();
}

}  // namespace
}  // namespace pel::test
