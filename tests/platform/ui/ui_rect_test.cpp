// Where rectangles land on the screen: anchors, pivots, sizes and scale at the reference size
// and on a 3:4 screen, and how moving, re-parenting and resizing keep elements in place.
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace pel::test {
namespace {

// Elements are laid out in reference units, a frame is run, and their screen rectangles are
// compared with boxes worked out by hand in pixels. One layout is checked on three screen sizes
// from a table; the other tests move, scale, re-parent, clone or resize and then compare again.
// The scale is the smaller of width / 1080 and height / 1920, so 960 x 1280 gives the 2/3 used
// throughout. The tolerance of 0.05 pixels absorbs the three-decimal rounding in the table.
void ExpectBox(const UiBox& got, UiBox want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.05f) << what;
    EXPECT_NEAR(got.y, want.y, 0.05f) << what;
    EXPECT_NEAR(got.width, want.width, 0.05f) << what;
    EXPECT_NEAR(got.height, want.height, 0.05f) << what;
}

// Elements placed in reference units; expected rectangles in pixels per screen size.
struct Screen {
    glm::ivec2 size;
    // Each box is the left and bottom edge, then width and height, with y growing upwards.
    UiBox centered, stretched, topLeft, bottomRight, nested;
};

// To add a screen, find its scale and divide the size by it to get the canvas in units, then lay
// out and scale back. For 960 x 1280 the stretched panel is (1440 - 20 - 60) * 2/3 = 906.667 wide
// and (1920 - 40 - 80) * 2/3 = 1200 high.
const Screen kScreens[] = {
    // 9:16, the reference itself: one unit is one pixel.
    {{1080, 1920},
     {340.f, 860.f, 400.f, 200.f},
     {20.f, 40.f, 1000.f, 1800.f},
     {30.f, 1770.f, 300.f, 100.f},
     {760.f, 20.f, 300.f, 120.f},
     // 200 x 100 at the right-middle of the stretched panel, pivot right: x 1020-200
     {820.f, 890.f, 200.f, 100.f}},
    // 3:4 (960 x 1280): scale min(0.889, 0.667) = 2/3, the canvas is 1440 x 1920 units.
    {{960, 1280},
     {346.667f, 573.333f, 266.667f, 133.333f},
     {13.333f, 26.667f, 906.667f, 1200.f},
     {20.f, 1180.f, 200.f, 66.667f},
     {746.667f, 13.333f, 200.f, 80.f},
     {786.667f, 593.333f, 133.333f, 66.667f}},
    // 9:20 (864 x 1920): scale min(0.8, 1) = 0.8, the canvas is 1080 x 2400 units.
    {{864, 1920},
     {272.f, 880.f, 320.f, 160.f},
     {16.f, 32.f, 800.f, 1824.f},
     {24.f, 1800.f, 240.f, 80.f},
     {608.f, 16.f, 240.f, 96.f},
     {656.f, 904.f, 160.f, 80.f}},
};

// GoogleTest finds this by argument type and uses it to print the parameter; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const Screen& s, std::ostream* os) { *os << s.size.x << 'x' << s.size.y; }

// UiFixture is already a test fixture, so the parameter comes from WithParamInterface and not from
// TestWithParam, which would bring in a second Test base.
class UiRectScreens : public UiFixture, public ::testing::WithParamInterface<Screen> {};

TEST_P(UiRectScreens, AnchorsPivotsAndSizesLandInPixels) {
    const Screen& s = GetParam();
    StartScene(
        [](SceneBuilder& b) {
            Entity& root = CreateCanvas(b.GetEngine(), "Canvas");
            CreateUiElement(root, "Centered").Get<UiRect>()->SetCentered({400.f, 200.f});
            Entity& panel = CreateUiElement(root, "Stretched");
            // The margins are left, bottom, right and top. At the reference size that leaves 1080
            // - 20 - 60 = 1000 by 1920 - 40 - 80 = 1800.
            panel.Get<UiRect>()->SetStretch(20.f, 40.f, 60.f, 80.f);
            // The pivot is the element's own top-left corner, so -50 puts its top edge at 1870 and
            // its bottom at 1770.
            CreateUiElement(root, "TopLeft").Get<UiRect>()->SetAnchored({0.f, 1.f}, {0.f, 1.f}, {30.f, -50.f},
                                                                       {300.f, 100.f});
            CreateUiElement(root, "BottomRight")
                .Get<UiRect>()
                ->SetAnchored({1.f, 0.f}, {1.f, 0.f}, {-20.f, 20.f}, {300.f, 120.f});
            // Anchored to the panel and not the canvas: the panel's right edge is at 1020 and its
            // middle at 940, which gives x 820 and y 890.
            CreateUiElement(panel, "Nested").Get<UiRect>()->SetAnchored({1.f, 0.5f}, {1.f, 0.5f}, {0.f, 0.f},
                                                                        {200.f, 100.f});
        },
        s.size);
    Step();
    ExpectBox(RectOf("Centered").ScreenRect(), s.centered, "centred");
    ExpectBox(RectOf("Stretched").ScreenRect(), s.stretched, "stretched with margins");
    ExpectBox(RectOf("TopLeft").ScreenRect(), s.topLeft, "anchored top-left");
    ExpectBox(RectOf("BottomRight").ScreenRect(), s.bottomRight, "anchored bottom-right");
    ExpectBox(RectOf("Nested").ScreenRect(), s.nested, "nested in the stretched panel");
    EXPECT_NEAR(Find("Canvas")->Get<Canvas>()->ScaleFactor(),
                std::min(s.size.x / 1080.f, s.size.y / 1920.f), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, UiRectScreens, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores, so the size is joined with an x.
                             return "Screen" + std::to_string(info.param.size.x) + "x" +
                                    std::to_string(info.param.size.y);
                         });

class UiRectPlacement : public UiFixture {};

TEST_F(UiRectPlacement, WorldPositionIsThePivotInScreenPixelsAndMovesTheRect) {
    StartScene([](SceneBuilder& b) {
        Entity& root = CreateCanvas(b.GetEngine(), "Canvas");
        Entity& panel = CreateUiElement(root, "Panel");
        panel.Get<UiRect>()->SetAnchored({0.f, 0.f}, {0.f, 0.f}, {100.f, 200.f}, {400.f, 300.f});
        CreateUiElement(panel, "Ball").Get<UiRect>()->SetCentered({50.f, 50.f}, {10.f, 20.f});
    }, {960, 1280});
    Step();
    UiRect& ball = RectOf("Ball");
    const float s = 2.f / 3.f;
    // The panel's bottom-left is at (100, 200) units, its centre at (300, 350); the ball sits
    // 10, 20 units from that centre.
    glm::vec3 w = ball.Transform().WorldPosition();
    EXPECT_NEAR(w.x, 310.f * s, 1e-3f);
    EXPECT_NEAR(w.y, 370.f * s, 1e-3f);

    ball.Transform().SetWorldPosition({500.f, 600.f, 0.f});
    // The pivot is the ball's centre, so its box starts 25 units, or 16.67 pixels, to the left of
    // and below the new position.
    ExpectBox(ball.ScreenRect(), {500.f - 25.f * s, 600.f - 25.f * s, 50.f * s, 50.f * s}, "moved by world position");
    Step();
    EXPECT_NEAR(ball.Transform().WorldPosition().x, 500.f, 1e-3f) << "a frame does not snap it back";

    // Re-parenting keeping the world position keeps the rectangle where it is.
    Entity* canvas = Find("Canvas");
    const UiBox before = ball.ScreenRect();
    ball.GetEntity().SetParent(canvas, true);
    Step();
    ExpectBox(ball.ScreenRect(), before, "re-parented, kept in place");
}

TEST_F(UiRectPlacement, ScaleShrinksAboutThePivotWithTheChildren) {
    StartScene([](SceneBuilder& b) {
        Entity& root = CreateCanvas(b.GetEngine(), "Canvas");
        Entity& bar = CreateUiElement(root, "Bar");
        bar.Get<UiRect>()->SetAnchored({0.f, 0.5f}, {0.f, 0.5f}, {100.f, 0.f}, {800.f, 40.f});
        CreateUiElement(bar, "Cap").Get<UiRect>()->SetAnchored({1.f, 0.5f}, {1.f, 0.5f}, {0.f, 0.f}, {40.f, 40.f});
    });
    Step();
    // The pivot is at the left edge, so x stays at 100 while the width goes from 800 to 200. Cap
    // shrinks from 40 to 10 and its right edge follows the bar's to 300, which puts its left at
    // 290.
    Find("Bar")->Transform().SetLocalScale({0.25f, 1.f, 1.f});
    ExpectBox(RectOf("Bar").ScreenRect(), {100.f, 940.f, 200.f, 40.f}, "a timer bar scaled from its left pivot");
    ExpectBox(RectOf("Cap").ScreenRect(), {290.f, 940.f, 10.f, 40.f}, "its child scales and moves with it");
    EXPECT_TRUE(RectOf("Bar").Contains({150.f, 960.f}));
    // This point is inside the unscaled bar (x 100 to 900) but outside the scaled one (x 100 to
    // 300).
    EXPECT_FALSE(RectOf("Bar").Contains({350.f, 960.f})) << "hit tests follow the scale";
}

TEST_F(UiRectPlacement, AnchoredElementsFollowTheirEdgesWhenTheScreenChanges) {
    StartScene([](SceneBuilder& b) {
        Entity& root = CreateCanvas(b.GetEngine(), "Canvas");
        CreateUiElement(root, "TopBar").Get<UiRect>()->SetStretchWidth(1.f, 200.f);
        CreateUiElement(root, "Corner").Get<UiRect>()->SetAnchored({1.f, 0.f}, {1.f, 0.f}, {-20.f, 20.f},
                                                                   {100.f, 100.f});
    });
    Step();
    AppEvent resize;
    resize.type = AppEvent::Type::Resized;
    resize.width = 960;
    resize.height = 1280;
    // The scene was laid out at 1080 x 1920; the event reaches the engine in the next step, and
    // the same elements must then fit the new size without being placed again.
    backend.Queue(resize);
    Step();
    const float s = 2.f / 3.f;
    ExpectBox(RectOf("TopBar").ScreenRect(), {0.f, 1280.f - 200.f * s, 960.f, 200.f * s}, "glued to the top");
    // The right edge sits 20 units from the screen's and the box is 100 wide, so its left edge is
    // 120 units in: 960 - 80 = 880.
    ExpectBox(RectOf("Corner").ScreenRect(), {960.f - 120.f * s, 20.f * s, 100.f * s, 100.f * s},
              "glued to the bottom-right");
}

TEST_F(UiRectPlacement, CloneUnderAnotherParentKeepsTheAnchoredPosition) {
    Entity* tmpl = nullptr;
    StartScene([&](SceneBuilder& b) {
        Entity& root = CreateCanvas(b.GetEngine(), "Canvas");
        CreateUiElement(root, "Small").Get<UiRect>()->SetCentered({200.f, 200.f});
        Entity& t = b.Template("Badge");
        t.Add<UiRect>().SetAnchored({0.5f, 1.f}, {0.5f, 1.f}, {0.f, -10.f}, {50.f, 20.f});
        tmpl = &t;
    });
    Step();
    Entity& copy = engine->Clone(*tmpl, *Find("Small"));
    // Small is 200 square around (540, 960), so its top is at 1060. The badge's top is 10 lower at
    // 1050 and its bottom at 1030. No frame runs after Clone, so the rectangle has to be right at
    // once.
    ExpectBox(copy.Get<UiRect>()->ScreenRect(), {515.f, 1030.f, 50.f, 20.f}, "hangs 10 below the parent's top");
}

}  // namespace
}  // namespace pel::test

namespace pel::test {
namespace {

TEST_F(UiRectPlacement, ACanvasUnderAnotherCanvasStillCoversTheScreenInPixels) {
    StartScene([](SceneBuilder& b) {
        Entity& outer = CreateCanvas(b.GetEngine(), "Outer");
        Entity& inner = b.Create("Inner", &outer);
        // The inner canvas has a parent that is already scaled by 2/3. The factor must be applied
        // once: 300 units become 200 pixels, where applying it twice would give 133.
        inner.Add<Canvas>().sortOrder = 5;
        inner.Add<UiRect>();
        CreateUiElement(inner, "Corner").Get<UiRect>()->SetAnchored({1.f, 1.f}, {1.f, 1.f}, {0.f, 0.f},
                                                                    {300.f, 150.f});
    }, {960, 1280});
    Step();
    const float s = 2.f / 3.f;
    ExpectBox(RectOf("Corner").ScreenRect(), {960.f - 300.f * s, 1280.f - 150.f * s, 300.f * s, 150.f * s},
              "top-right corner of the screen");
}

}  // namespace
}  // namespace pel::test
