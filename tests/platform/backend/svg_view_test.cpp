// Reading and rewriting the root element of SVG documents (what part of the drawing they show
// over how many pixels).
#include <gtest/gtest.h>

#include "platform/backend/svg_view.h"

namespace pel::test {
namespace {

// Checks the reader and the rewriter of the SVG root against each other. A table of small
// documents goes through ReadSvgViewBox, covering each source of the view and the cases that must
// give none. SvgShowing then rewrites a document full of lookalike text, and its output goes back
// through the reader to show that both agree. The functions take and return plain text, so the
// tests share no state and can run in any order.
TEST(SvgView, ReadFromTheRootElement) {
    struct Case {
        const char* svg;
        std::optional<SvgViewBox> view;
    } cases[] = {
        {R"(<svg width="60" height="960" viewBox="0 0 60 960"><rect/></svg>)", SvgViewBox{0, 0, 60, 960}},
        {R"(<svg viewBox="-5,10, 20 40" width="1" height="1"/>)", SvgViewBox{-5, 10, 20, 40}},
        {R"(<svg width='32px' height='16'><g/></svg>)", SvgViewBox{0, 0, 32, 16}},
        {R"(<?xml version="1.0"?><!-- <svg width="1" height="1"> --><svg
             xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 4"></svg>)", SvgViewBox{0, 0, 8, 4}},
        {R"(<svgfoo width="3" height="3"/><svg width="7" height="9"/>)", SvgViewBox{0, 0, 7, 9}},
        {R"(<svg width="10mm" height="10mm"/>)", std::nullopt},  // no user units to go by
        {R"(<svg viewBox="0 0 0 5"/>)", std::nullopt},
        {R"(<svg width="10"/>)", std::nullopt},
        {R"(<html><body/></html>)", std::nullopt},
        {R"(<svg width="10" height="10")", std::nullopt},  // the tag never ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        auto v = ReadSvgViewBox(c.svg);
        // Presence is compared first and fatally, because the field checks below dereference both
        // optionals. Where both are empty the case is done.
        ASSERT_EQ(v.has_value(), c.view.has_value());
        if (!v) continue;
        EXPECT_FLOAT_EQ(v->x, c.view->x);
        EXPECT_FLOAT_EQ(v->y, c.view->y);
        EXPECT_FLOAT_EQ(v->width, c.view->width);
        EXPECT_FLOAT_EQ(v->height, c.view->height);
    }
}

TEST(SvgView, RewrittenRootShowsTheRegionStretchedAndKeepsTheRest) {
    const std::string svg = R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" id="art" width="60" height="960" viewBox="0 0 60 960"
     preserveAspectRatio="xMidYMid meet" data-note="a > b"><rect width="60" height="960"/></svg>)";
    // The region is 60 by 120.5 units and the target 1080 by 7 pixels, so the proportions differ
    // widely and only preserveAspectRatio none can fill the target.
    const std::string out = SvgShowing(svg, {0.f, 240.f, 60.f, 120.5f}, 1080, 7);
    EXPECT_EQ(out.rfind("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"art\"", 0), 0u) << out;
    // The quoted > must not be taken for the end of the tag, or the attributes behind it would be
    // cut off.
    EXPECT_NE(out.find("data-note=\"a > b\""), std::string::npos) << out;
    EXPECT_NE(out.find(R"(width="1080" height="7" viewBox="0 240 60 120.5" preserveAspectRatio="none">)"),
              std::string::npos)
        << out;
    // Only the root is searched for old values, since the rect rightly keeps its own height of
    // 960.
    const std::string root = out.substr(0, out.find("<rect"));
    // This one pattern matches both the old height and the tail of the old viewBox.
    EXPECT_EQ(root.find("960\""), std::string::npos) << "the old size and view are gone: " << root;
    EXPECT_EQ(root.find("meet"), std::string::npos) << root;
    EXPECT_NE(out.find("<rect width=\"60\" height=\"960\"/></svg>"), std::string::npos) << out;
    // What it shows reads back.
    auto v = ReadSvgViewBox(out);
    ASSERT_TRUE(v);
    EXPECT_FLOAT_EQ(v->y, 240.f);
    EXPECT_FLOAT_EQ(v->height, 120.5f);

    // A self-closing root stays self-closing; no root gives nothing.
    EXPECT_EQ(SvgShowing(R"(<svg width="2" height="2"/>)", {0, 0, 2, 2}, 4, 4),
              R"(<svg width="4" height="4" viewBox="0 0 2 2" preserveAspectRatio="none"/>)");
    EXPECT_EQ(SvgShowing("<html/>", {0, 0, 1, 1}, 1, 1), "");
}

}  // namespace
}  // namespace pel::test
