// Labels: text textures are made again only when the text, the size or the fitting changes;
// lines break and shrink to fit; textures are freed with the label.
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace pel::test {
namespace {

// Watches how labels turn text into textures, by way of the null device's counters and the label's
// own report of its lines and pixel size. Each test starts a scene with one label, changes its
// public fields directly, and steps frames, since the results are read only after a frame has run.
// The created count never tells about one label alone, so tests compare it before and after a
// change.
class Labels : public UiFixture {
protected:
    Label& Make(glm::ivec2 screen = {1080, 1920}, glm::vec2 size = {800.f, 200.f}) {
        StartScene([size](SceneBuilder& b) {
            Entity& root = CreateCanvas(b.GetEngine(), "Canvas");
            Entity& e = CreateLabel(root, "Score", "SCORE 0", 48.f);
            e.Get<UiRect>()->SetCentered(size);
        }, screen);
        return *Find("Score")->Get<Label>();
    }
    uint64_t Made() { return Device().TexturesCreated(); }
};

TEST_F(Labels, RendersAgainOnlyWhenTextSizeOrStyleChanges) {
    Label& l = Make();
    Step();
    const uint64_t first = Made();
    ASSERT_GE(first, 1u) << "the first drawn frame renders the text";
    const size_t live = Device().LiveTextures();
    Step(10);
    EXPECT_EQ(Made(), first) << "steady frames render nothing";

    struct Change {
        const char* what;
        std::function<void(Label&)> apply;
        uint64_t renders;
    };
    const Change changes[] = {
        {"same text assigned again", [](Label& x) { x.text = "SCORE 0"; }, 0},
        {"new text", [](Label& x) { x.text = "SCORE 1"; }, 1},
        {"colour", [](Label& x) { x.color = {1.f, 0.f, 0.f, 1.f}; }, 0},
        {"outline and shadow", [](Label& x) { x.outline = x.shadow = true; }, 0},
        {"alignment", [](Label& x) { x.alignment = UiAlign::LowerRight; }, 0},
        {"font size", [](Label& x) { x.fontSize = 60.f; }, 1},
        {"bold", [](Label& x) { x.bold = true; }, 1},
    };
    // Changes pile up on the same label, so order matters: the first entry is a true no-op only
    // while the text is still SCORE 0. Three frames per change show that a render happens once,
    // not in each frame.
    for (const Change& c : changes) {
        const uint64_t before = Made();
        c.apply(l);
        Step(3);
        EXPECT_EQ(Made() - before, c.renders) << c.what;
        EXPECT_EQ(Device().LiveTextures(), live) << c.what << ": the old texture is freed";
    }
}

TEST_F(Labels, FontSizeFollowsTheCanvasScale) {
    Label& l = Make({960, 1280});
    Step();
    // The smaller ratio sets the scale: 1280 / 1920 = 2/3 gives 32, while 960 / 1080 would give
    // about 43.
    EXPECT_EQ(l.RenderedPixelSize(), 32) << "48 units at a scale of 2/3";
}

TEST_F(Labels, LinesBreakAtNewlinesAndWrapToTheWidth) {
    Label& l = Make({1080, 1920}, {400.f, 400.f});
    l.text = "GAME\nOVER";
    Step();
    EXPECT_EQ(l.RenderedLines(), (std::vector<std::string>{"GAME", "OVER"}));
    // The null device measures 0.55 em per letter: 26.4 px at 48 px, so 15 letters fit in 400.
    l.text = "tap the screen to jump over the pipes";
    Step();
    const auto lines = l.RenderedLines();
    // The 37 characters need about 977 px, more than two lines of 400 can hold.
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (auto& s : lines) {
        EXPECT_LE(Device().MeasureText(s, 48, false).x, 400) << s;
        joined += (joined.empty() ? "" : " ") + s;
    }
    EXPECT_EQ(joined, l.text) << "no word is lost or split";
    l.wrap = false;
    Step();
    EXPECT_EQ(l.RenderedLines().size(), 1u);
}

TEST_F(Labels, BestFitShrinksToTheRectDownToTheMinimum) {
    Label& l = Make({1080, 1920}, {300.f, 80.f});
    // With wrapping off, the width can be met only by shrinking.
    l.wrap = false;
    l.bestFit = true;
    l.text = "NEW RECORD 12345";  // 16 letters: 422 px wide at 48
    Step();
    EXPECT_LT(l.RenderedPixelSize(), 48);
    EXPECT_LE(Device().MeasureText(l.text, l.RenderedPixelSize(), false).x, 300);
    EXPECT_GE(l.RenderedPixelSize(), 30) << "it shrinks no more than needed";
    // Each pixel of font size costs 16 x 0.55 = 8.8 px of width, so 34 is the largest size that
    // fits 300. A minimum of 40 wins over the fit, and the text is then 352 px wide.
    l.minFontSize = 40.f;
    Step();
    EXPECT_EQ(l.RenderedPixelSize(), 40) << "never below the minimum";
    l.text = "OK";
    Step();
    EXPECT_EQ(l.RenderedPixelSize(), 48) << "short text keeps its size";
}

TEST_F(Labels, DestroyingALabelFreesItsTextures) {
    Make();
    Step();
    // Counted after a drawn frame, because the label's texture does not exist before it.
    const size_t live = Device().LiveTextures();
    engine->Destroy(*Find("Score"));
    Step();
    EXPECT_LT(Device().LiveTextures(), live);
}

}  // namespace
}  // namespace pel::test
