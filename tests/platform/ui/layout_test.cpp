// Layout containers: rows, columns and grids place their active children as configured, at
// once with RebuildImmediate and by themselves before the next frame's dispatch and drawing.
#include <gtest/gtest.h>

#include "platform/ui/grid_layout.h"
#include "platform/ui/horizontal_layout.h"
#include "platform/ui/vertical_layout.h"
#include "tests/platform/ui/ui_fixture.h"

namespace pel::test {
namespace {

// Places children of known sizes in one fixed container and compares their screen rectangles with
// positions worked out by hand. A test adds a layout component and children, then either calls
// RebuildImmediate and reads the result at once, or steps a frame to show that the container
// noticed the change itself. Rectangles are found by entity name, so names within a scene must be
// unique. Coordinates start at the bottom left with y upwards, so a top row has the larger y.
class Layouts : public UiFixture {
protected:
    // A 1000 x 600 container centred on the 1080 x 1920 screen: x 40..1040, y 660..1260.
    Entity& Container() {
        StartScene([](SceneBuilder& b) {
            Entity& root = CreateCanvas(b.GetEngine(), "Canvas");
            CreateUiElement(root, "Box").Get<UiRect>()->SetCentered({1000.f, 600.f});
        });
        return *Find("Box");
    }
    // The centred rectangle matters for its size; a layout then overrides the position, unless the
    // child is inactive or ignores layout.
    Entity& Child(Entity& parent, const std::string& name, glm::vec2 size) {
        Entity& e = CreateUiElement(parent, name);
        e.Get<UiRect>()->SetCentered(size);
        return e;
    }
    UiBox Rect(const std::string& name) { return RectOf(name).ScreenRect(); }
};

void Expect(const UiBox& got, UiBox want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

TEST_F(Layouts, HorizontalRowWithPaddingSpacingAndAlignment) {
    Entity& box = Container();
    HorizontalLayout& h = box.Add<HorizontalLayout>();
    // The order is left, right, top, bottom, as the inner area of x 50..1010 and y 700..1240
    // shows.
    h.padding = {10.f, 30.f, 20.f, 40.f};
    h.spacing = 20.f;
    h.childAlignment = UiAlign::MiddleCenter;
    Child(box, "A", {100.f, 50.f});
    Child(box, "B", {200.f, 100.f});
    Child(box, "C", {100.f, 50.f});
    h.RebuildImmediate();
    // Inside the padding: x 50..1010, y 700..1240 (middle 970). The row is 440 wide: starts at
    // 50 + (960 - 440) / 2 = 310.
    Expect(Rect("A"), {310.f, 945.f, 100.f, 50.f}, "first");
    // Each child starts after the one before it plus the spacing, 310 + 100 + 20 = 430, and is
    // centred on y 970 by its own height: 970 - 50 = 920.
    Expect(Rect("B"), {430.f, 920.f, 200.f, 100.f}, "second");
    Expect(Rect("C"), {650.f, 945.f, 100.f, 50.f}, "third");

    h.childAlignment = UiAlign::LowerRight;
    h.RebuildImmediate();
    // The row now ends at 1010, so C starts at 910, B at 690 and A at 690 - 20 - 100 = 570.
    Expect(Rect("C"), {910.f, 700.f, 100.f, 50.f}, "lower right: against the right and bottom padding");
    Expect(Rect("A"), {570.f, 700.f, 100.f, 50.f}, "lower right");
}

TEST_F(Layouts, HorizontalControlledSizesShareTheWidthAndFillTheHeight) {
    Entity& box = Container();
    HorizontalLayout& h = box.Add<HorizontalLayout>();
    h.padding = UiPadding::All(20.f);
    h.spacing = 30.f;
    h.controlChildWidth = true;
    h.controlChildHeight = true;
    // The 10 x 10 sizes are meant to be overridden, since the layout controls both width and
    // height.
    for (const char* n : {"A", "B", "C"}) Child(box, n, {10.f, 10.f});
    h.RebuildImmediate();
    // (960 - 60) / 3 = 300 each, 560 high.
    Expect(Rect("A"), {60.f, 680.f, 300.f, 560.f}, "A");
    Expect(Rect("B"), {390.f, 680.f, 300.f, 560.f}, "B");
    Expect(Rect("C"), {720.f, 680.f, 300.f, 560.f}, "C");
}

TEST_F(Layouts, VerticalColumnTopDownSkippingInactiveAndIgnoredChildren) {
    Entity& box = Container();
    VerticalLayout& v = box.Add<VerticalLayout>();
    v.spacing = 10.f;
    v.childAlignment = UiAlign::UpperLeft;
    Child(box, "A", {300.f, 100.f});
    Child(box, "Hidden", {300.f, 100.f}).SetActive(false);
    Entity& free = Child(box, "Free", {50.f, 50.f});
    free.Get<UiRect>()->ignoreLayout = true;
    Child(box, "B", {200.f, 80.f});
    v.RebuildImmediate();
    Expect(Rect("A"), {40.f, 1160.f, 300.f, 100.f}, "top row");
    // Only A and one gap lie above B: 1160 - 10 - 80 = 1070.
    Expect(Rect("B"), {40.f, 1070.f, 200.f, 80.f}, "the hidden child takes no room");
    Expect(Rect("Free"), {515.f, 935.f, 50.f, 50.f}, "ignoreLayout keeps its own place");

    // Hidden was created between A and B, so it takes the place between them and pushes B down by
    // its height and one gap, 110.
    Find("Hidden")->SetActive(true);
    Step();  // no RebuildImmediate: the container sees the change by itself
    Expect(Rect("Hidden"), {40.f, 1050.f, 300.f, 100.f}, "switched on: placed second");
    Expect(Rect("B"), {40.f, 960.f, 200.f, 80.f}, "and the next moves down");
}

TEST_F(Layouts, GridWrapsByWidthFromTheStartCorner) {
    Entity& box = Container();
    GridLayout& g = box.Add<GridLayout>();
    g.cellSize = {200.f, 100.f};
    g.spacing = {40.f, 20.f};
    g.padding = UiPadding::All(20.f);
    for (int i = 0; i < 6; ++i) Child(box, "Cell" + std::to_string(i), {10.f, 10.f});
    // One spacing is added to the width before dividing because n columns have only n - 1 gaps;
    // 1000 / 240 is rounded down to 4.
    g.RebuildImmediate();
    // 960 wide inside: (960 + 40) / 240 = 4 columns, 2 rows.
    EXPECT_EQ(g.GridSize(), glm::ivec2(4, 2));
    Expect(Rect("Cell0"), {60.f, 1140.f, 200.f, 100.f}, "upper-left first");
    Expect(Rect("Cell3"), {780.f, 1140.f, 200.f, 100.f}, "end of the first row");
    Expect(Rect("Cell4"), {60.f, 1020.f, 200.f, 100.f}, "wrapped to the second row");

    g.childAlignment = UiAlign::MiddleCenter;
    g.RebuildImmediate();
    // Block 920 x 220 centred in x 60..1020, y 680..1240: left 80, top 1070.
    Expect(Rect("Cell0"), {80.f, 970.f, 200.f, 100.f}, "centred block");

    // The start corner sets the filling direction inside the block, while the alignment places the
    // block itself. Three columns make it 680 x 220, at x 60..740 and y 1020..1240, so Cell0
    // starts at 740 - 200 = 540.
    g.startCorner = GridLayout::Corner::LowerRight;
    g.constraint = GridLayout::Constraint::FixedColumnCount;
    g.constraintCount = 3;
    g.childAlignment = UiAlign::UpperLeft;
    g.RebuildImmediate();
    EXPECT_EQ(g.GridSize(), glm::ivec2(3, 2));
    Expect(Rect("Cell0"), {540.f, 1020.f, 200.f, 100.f}, "lower-right corner of a 3 x 2 block");
    Expect(Rect("Cell2"), {60.f, 1020.f, 200.f, 100.f}, "the first row runs leftwards");
    Expect(Rect("Cell3"), {540.f, 1140.f, 200.f, 100.f}, "the second row is above");
}

TEST_F(Layouts, GridCentresAPartialLastLineWhenAsked) {
    Entity& box = Container();
    GridLayout& g = box.Add<GridLayout>();
    g.cellSize = {200.f, 100.f};
    g.spacing = {40.f, 20.f};
    g.constraint = GridLayout::Constraint::FixedColumnCount;
    g.constraintCount = 3;
    for (int i = 0; i < 5; ++i) Child(box, "Cell" + std::to_string(i), {10.f, 10.f});
    g.RebuildImmediate();
    Expect(Rect("Cell3"), {40.f, 1040.f, 200.f, 100.f}, "off: the short row starts at the corner");

    // Turned on without a rebuild call, so the shift can come only from the frame step.
    g.centerPartialRow = true;
    Step();  // a settings change is seen by the container itself
    // One cell missing: the two cells move half a step (120) to the right.
    Expect(Rect("Cell3"), {160.f, 1040.f, 200.f, 100.f}, "short row centred");
    Expect(Rect("Cell4"), {400.f, 1040.f, 200.f, 100.f}, "short row centred");
    Expect(Rect("Cell0"), {40.f, 1160.f, 200.f, 100.f}, "full rows stay");

    // Filling from the right would put Cell3 at 520 and Cell4 at 280; centring moves both 120 to
    // the left.
    g.startCorner = GridLayout::Corner::UpperRight;
    g.RebuildImmediate();
    Expect(Rect("Cell3"), {400.f, 1040.f, 200.f, 100.f}, "from the right: centred leftwards");
    Expect(Rect("Cell4"), {160.f, 1040.f, 200.f, 100.f}, "from the right: centred leftwards");

    // Cells now run down the columns, so Cell3 heads the second one at x 40 + 240 = 280, and its y
    // drops from 1160 to 1100.
    g.startCorner = GridLayout::Corner::UpperLeft;
    g.startAxis = GridLayout::Axis::Vertical;
    g.constraint = GridLayout::Constraint::FixedRowCount;
    g.constraintCount = 3;
    g.RebuildImmediate();
    // Columns of three: the second column holds two, moved down half a step (60).
    Expect(Rect("Cell3"), {280.f, 1100.f, 200.f, 100.f}, "vertical filling: short column centred");
    Expect(Rect("Cell0"), {40.f, 1160.f, 200.f, 100.f}, "vertical filling: full column stays");
}

TEST_F(Layouts, RebuildImmediateMakesWorldPositionsFinalAndNewChildrenAreLaidOutByTheNextFrame) {
    Entity& box = Container();
    HorizontalLayout& h = box.Add<HorizontalLayout>();
    h.spacing = 0.f;
    Entity& a = Child(box, "A", {100.f, 100.f});
    Entity& slot = CreateUiElement(a, "Slot");  // a child inside a laid-out child
    slot.Get<UiRect>()->SetAnchored({0.5f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {10.f, 10.f});
    // No frame is stepped before the position checks, so this call alone has to carry the move
    // down to the slot, which is a grandchild of the container.
    h.RebuildImmediate();
    // A sits at x 40..140, y 1160..1260; the slot hangs from its top centre.
    EXPECT_NEAR(slot.Transform().WorldPosition().x, 90.f, 0.01f);
    EXPECT_NEAR(slot.Transform().WorldPosition().y, 1260.f, 0.01f);

    // Lets the layout settle first, so that B is a change made after a finished frame and not part
    // of the first pass.
    Step();
    Child(box, "B", {100.f, 100.f});
    Step();
    Expect(Rect("B"), {140.f, 1160.f, 100.f, 100.f}, "a child added later is placed before the next draw");
}

}  // namespace
}  // namespace pel::test
