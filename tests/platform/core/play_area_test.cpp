// The play area: the whole screen up to 3:4, a centred column of full height and 3:4 width on
// wider screens, in whole pixels; it follows a resize at once.
#include "platform/core/play_area.h"

#include <gtest/gtest.h>

#include "tests/support/headless.h"

namespace pel::test {
namespace {

struct AreaCase {
    glm::ivec2 screen;
    ScreenArea area;
};

TEST(PlayArea, WholeScreenUpToThreeByFourAndACentredColumnBeyond) {
    const AreaCase cases[] = {
        {{1080, 1920}, {0.f, 0.f, 1080.f, 1920.f}},  // 9:16
        {{864, 1920}, {0.f, 0.f, 864.f, 1920.f}},    // 9:20
        {{960, 1280}, {0.f, 0.f, 960.f, 1280.f}},    // 3:4 exactly
        {{1920, 1080}, {555.f, 0.f, 810.f, 1080.f}}, // 16:9
        {{1200, 1200}, {150.f, 0.f, 900.f, 1200.f}}, // square
        {{1921, 1080}, {555.f, 0.f, 811.f, 1080.f}}, // odd margins: the column takes the pixel
        {{0, 0}, {0.f, 0.f, 0.f, 0.f}},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        const ScreenArea a = PlayArea(c.screen);
        EXPECT_FLOAT_EQ(a.x, c.area.x);
        EXPECT_FLOAT_EQ(a.y, c.area.y);
        EXPECT_FLOAT_EQ(a.width, c.area.width);
        EXPECT_FLOAT_EQ(a.height, c.area.height);
        EXPECT_FLOAT_EQ(a.x, static_cast<float>(c.screen.x) - a.Max().x) << "centred";
        EXPECT_LE(a.Aspect(), kMaxPlayAspect + 1.5f / std::max(1.f, a.height));
    }
}

class PlayAreaEngine : public Headless {};

TEST_F(PlayAreaEngine, FollowsAResizedEventInTheSameFrame) {
    BuildList l;
    l.Add({0, "Empty", "scenes/Empty", [](SceneBuilder& s) { s.Create("Nothing"); }});
    Start(l, 0);
    Step();
    EXPECT_FLOAT_EQ(PlayArea(*engine).width, 1080.f);
    backend.SetScreenSize({1920, 1080});
    AppEvent e;
    e.type = AppEvent::Type::Resized;
    e.width = 1920;
    e.height = 1080;
    backend.Queue(e);
    Step();
    const ScreenArea a = PlayArea(*engine);
    EXPECT_FLOAT_EQ(a.x, 555.f);
    EXPECT_FLOAT_EQ(a.width, 810.f);
}

}  // namespace
}  // namespace pel::test
