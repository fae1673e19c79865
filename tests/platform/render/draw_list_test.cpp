// A frame's draw list: two recordings of the same drawing compare equal, and any change that
// would show (a colour, a position, a texture or its content, a clip, the clear colour, the
// output size, one command more or fewer) makes them differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/render/draw_list.h"

namespace pel::test {
namespace {

struct Frame {
    glm::vec4 clear{0.1f, 0.2f, 0.3f, 1.f};
    glm::ivec2 size{200, 100};
    Vertex quad[4] = {{{10, 10}, {1, 0, 0, 1}, {0, 1}},
                      {{50, 10}, {1, 0, 0, 1}, {1, 1}},
                      {{50, 40}, {1, 0, 0, 1}, {1, 0}},
                      {{10, 40}, {1, 0, 0, 1}, {0, 0}}};
    int indices[6] = {0, 1, 2, 0, 2, 3};
    TextureHandle texture = 3;
    uint64_t version = 7;
    Vertex triangle[3] = {{{0, 0}, {0, 1, 0, 0.5f}, {0, 0}}, {{20, 0}, {0, 1, 0, 0.5f}, {0, 0}}, {{0, 20}, {0, 1, 0, 0.5f}, {0, 0}}};
    glm::vec2 line[3] = {{0, 0}, {100, 50}, {150, 50}};
    glm::vec4 lineColor{1, 1, 1, 1};
    float lineWidth = 2.f;
    ClipRect clip{20, 0, 150, 100};
    bool extraCommand = false;
    bool extraInClip = false;  // a quad more between the clipped triangle and the line
    bool dropLine = false;
    bool extraClip = false;    // a clip of its own round the extra command

    DrawList Record() const {
        DrawList list;
        list.Begin(clear, size);
        list.AddTriangles(texture, version, quad, 4, indices, 6);
        list.AddClip(clip);
        list.AddTriangles(0, 0, triangle, 3, nullptr, 0);
        if (extraInClip) {
            Vertex far[4] = {quad[0], quad[1], quad[2], quad[3]};
            for (Vertex& v : far) v.position += glm::vec2(120.f, 50.f);  // 130..170 x 60..90
            list.AddTriangles(0, 0, far, 4, indices, 6);
        }
        if (!dropLine) list.AddLines(line, 3, lineColor, lineWidth);
        list.AddClip(std::nullopt);
        if (extraClip) list.AddClip(ClipRect{0, 0, 10, 10});
        if (extraCommand) list.AddTriangles(0, 0, triangle, 3, nullptr, 0);
        if (extraClip) list.AddClip(std::nullopt);
        return list;
    }
};

TEST(DrawList, TheSameDrawingRecordedTwiceIsEqual) {
    Frame f;
    DrawList a = f.Record(), b = f.Record();
    EXPECT_TRUE(a == b);
    // Recording again into a used list starts afresh.
    a.AddLines(f.line, 3, f.lineColor, 9.f);
    // Begin has to drop the whole frame and the extra line of width 9, leaving the list equal to
    // one that has had nothing but Begin.
    a.Begin(f.clear, f.size);
    DrawList c;
    c.Begin(f.clear, f.size);
    EXPECT_TRUE(a == c);
    // The clear colour and size still match here, so this fails if equality looks at those alone
    // and ignores the commands.
    EXPECT_FALSE(a == b);
}

TEST(DrawList, AnyVisibleChangeMakesItDiffer) {
    struct Case {
        std::string what;
        std::function<void(Frame&)> change;
    };
    const Case cases[] = {
        {"a vertex colour", [](Frame& f) { f.quad[2].color.g = 0.01f; }},
        {"a vertex position", [](Frame& f) { f.quad[1].position.x += 0.5f; }},
        {"a texture coordinate", [](Frame& f) { f.quad[3].uv.x = 0.25f; }},
        {"the triangle order of a quad", [](Frame& f) { f.indices[2] = 3, f.indices[5] = 2; }},
        {"the texture", [](Frame& f) { f.texture = 4; }},
        {"the texture's content", [](Frame& f) { f.version = 8; }},
        {"the clip", [](Frame& f) { f.clip.width = 149; }},
        {"a line's colour", [](Frame& f) { f.lineColor.a = 0.5f; }},
        {"a line's width", [](Frame& f) { f.lineWidth = 3.f; }},
        {"a line's point", [](Frame& f) { f.line[2].y = 51.f; }},
        {"the clear colour", [](Frame& f) { f.clear.b = 0.31f; }},
        {"the output size", [](Frame& f) { f.size = {100, 200}; }},
        {"one more command", [](Frame& f) { f.extraCommand = true; }},
    };
    const Frame base;
    const DrawList before = base.Record();
    for (const Case& c : cases) {
        // Starts from the base again for each case, so every comparison sees exactly one change.
        Frame changed = base;
        c.change(changed);
        EXPECT_FALSE(before == changed.Record()) << c.what;
        // Compared both ways round, since a list that is the beginning of a longer one could pass
        // as equal from one side.
        EXPECT_FALSE(changed.Record() == before) << c.what;
    }
}

TEST(DrawList, KnowsWhichTexturesItDraws) {
    const DrawList list = Frame{}.Record();
    EXPECT_TRUE(list.Uses(3));
    EXPECT_FALSE(list.Uses(4));
    EXPECT_FALSE(list.Uses(0));  // flat colour is no texture
}

TEST(DrawList, TheChangedAreaCoversWhatMovedBeforeAndAfter) {
    const Frame base;
    const DrawList before = base.Record();
    // Equal frames give a rectangle of zero size, which is a value; a missing value means
    // something else, as the last test shows.
    EXPECT_EQ(before.ChangedArea(before), (ClipRect{0, 0, 0, 0})) << "nothing changed";

    Frame moved = base;
    for (Vertex& v : moved.quad) v.position += glm::vec2(100.f, 30.5f);  // 10..50 x 10..40 -> 110..150 x 40.5..70.5
    // The union of both places is 10..150 x 10..70.5. A pixel more on each side gives 9..151 x
    // 9..71.5, and rounding outwards ends it at 72: width 142, height 63.
    EXPECT_EQ(moved.Record().ChangedArea(before), (ClipRect{9, 9, 142, 63})) << "old and new place, a pixel more";

    Frame recoloured = base;
    recoloured.triangle[1].color.r = 1.f;  // 0..20 x 0..20
    EXPECT_EQ(recoloured.Record().ChangedArea(before), (ClipRect{0, 0, 21, 21})) << "kept inside the screen";

    Frame retextured = base;
    retextured.version = 9;
    EXPECT_EQ(retextured.Record().ChangedArea(before), (ClipRect{9, 9, 42, 32}));

    Frame line = base;
    line.lineWidth = 4.f;  // points 0..150 x 0..50, reaching 4 beyond
    // The margin is the full line width plus one pixel: 150 + 4 + 1 = 155 and 50 + 4 + 1 = 55,
    // with the low sides held at 0.
    EXPECT_EQ(line.Record().ChangedArea(before), (ClipRect{0, 0, 155, 55}));
}

TEST(DrawList, ChangesFarApartMakeSeparateAreasAndTouchingOnesJoin) {
    const Frame base;
    const DrawList before = base.Record();
    std::vector<ClipRect> areas;
    Frame two = base;
    two.quad[0].color.b = 1.f;   // 10..50 x 10..40
    two.line[2].x = 160.f;       // the line: 0..160 x 0..50, 2 wide: overlaps the quad
    ASSERT_TRUE(two.Record().ChangedAreas(before, areas, 4));
    ASSERT_EQ(areas.size(), 1u) << "overlapping boxes join";
    // The line reaches 160 + 2 + 1 = 163 and 50 + 2 + 1 = 53, and the quad's box, 9..51 x 9..41,
    // lies inside that.
    EXPECT_EQ(areas[0], (ClipRect{0, 0, 163, 53}));

    Frame apart = base;
    apart.size = {1000, 1000};
    for (Vertex& v : apart.quad) v.position += glm::vec2(800.f, 800.f);  // 810..850 x 810..840
    apart.triangle[0].color.r = 1.f;                                      // 0..20 x 0..20
    Frame apartBefore = base;
    // Both frames need the same size, because a differing output size yields no area at all.
    apartBefore.size = {1000, 1000};
    for (Vertex& v : apartBefore.quad) v.position += glm::vec2(790.f, 800.f);
    ASSERT_TRUE(apart.Record().ChangedAreas(apartBefore.Record(), areas, 4));
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0], (ClipRect{799, 809, 52, 32}));  // old (800..840) and new place joined
    EXPECT_EQ(areas[1], (ClipRect{0, 0, 21, 21}));
    // With a limit of 1 the far boxes merge into 0..851 x 0..841. The vector still holds two
    // entries from the call before, so the result must replace them, not add to them.
    ASSERT_TRUE(apart.Record().ChangedAreas(apartBefore.Record(), areas, 1));
    ASSERT_EQ(areas.size(), 1u) << "one box round both when only one is wanted";
    EXPECT_EQ(areas[0], (ClipRect{0, 0, 851, 841}));
    EXPECT_EQ(apart.Record().ChangedArea(apartBefore.Record()), areas[0]);
}

TEST(DrawList, FramesThatDoNotDrawAlikeHaveNoChangedArea) {
    struct Case {
        std::string what;
        std::function<void(Frame&)> change;
    };
    const Case cases[] = {
        {"the clip", [](Frame& f) { f.clip.x = 21; }},
        {"the clear colour", [](Frame& f) { f.clear.r = 0.f; }},
        {"the output size", [](Frame& f) { f.size = {201, 100}; }},
        {"one more command in a clip of its own", [](Frame& f) { f.extraCommand = f.extraClip = true; }},
    };
    const DrawList before = Frame{}.Record();
    for (const Case& c : cases) {
        Frame changed;
        c.change(changed);
        EXPECT_FALSE(changed.Record().ChangedArea(before).has_value()) << c.what;
        EXPECT_FALSE(before.ChangedArea(changed.Record()).has_value()) << c.what << ", the other way";
    }
}

// A particle born or gone, a label shown: only what came or went (and what was between two
// such commands) is redrawn, whichever frame has more commands.
TEST(DrawList, CommandsThatCameOrWentMakeTheChangedArea) {
    struct Case {
        std::string what;
        std::function<void(Frame&)> change;
        ClipRect area;
    };
    const Case cases[] = {
        {"one more at the end", [](Frame& f) { f.extraCommand = true; }, {0, 0, 21, 21}},
        {"one more in the middle", [](Frame& f) { f.extraInClip = true; }, {129, 59, 42, 32}},
        {"one fewer", [](Frame& f) { f.dropLine = true; }, {0, 0, 153, 53}},
        {"one more where one went", [](Frame& f) { f.dropLine = f.extraInClip = true; }, {0, 0, 171, 91}},
    };
    const DrawList before = Frame{}.Record();
    for (const Case& c : cases) {
        Frame changed;
        c.change(changed);
        const DrawList after = changed.Record();
        EXPECT_EQ(after.ChangedArea(before), c.area) << c.what;
        EXPECT_EQ(before.ChangedArea(after), c.area) << c.what << ", the other way";
    }
    // Two apart, the rest the same: the span between them (the line, the end of the clip) counts
    // as changed too.
    Frame two;
    two.extraInClip = true;
    two.extraCommand = true;
    EXPECT_EQ(two.Record().ChangedArea(before), (ClipRect{0, 0, 171, 91}));
}

// Sparks born and gone among commands that stay (a band across the screen between them), and a
// command near the end that changes: only those are redrawn, not what stayed between them. A
// clip that came among them changes what follows it, so the frame is drawn whole.
TEST(DrawList, CommandsThatCameOrWentAmongOnesThatStayedChangeOnlyTheirOwnPixels) {
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    auto square = [&](DrawList& list, glm::vec2 at, float side, glm::vec4 colour) {
        const Vertex v[4] = {{at, colour, {0, 1}},
                             {at + glm::vec2(side, 0), colour, {1, 1}},
                             {at + glm::vec2(side, side), colour, {1, 0}},
                             {at + glm::vec2(0, side), colour, {0, 0}}};
        list.AddTriangles(0, 0, v, 4, indices, 6);
    };
    const glm::vec4 white{1.f}, band{0.f, 0.f, 0.f, 0.5f};
    auto record = [&](std::initializer_list<glm::vec2> sparks, glm::vec4 last, bool clip = false) {
        DrawList list;
        list.Begin({0.f, 0.f, 0.f, 1.f}, {200, 100});
        square(list, {0, 0}, 200, {0.1f, 0.1f, 0.3f, 1.f});  // the sky
        for (glm::vec2 at : sparks) square(list, at, 4, white);
        if (clip) list.AddClip(ClipRect{0, 0, 100, 100});
        square(list, {0, 40}, 20, band);
        square(list, {100, 40}, 20, band);
        square(list, {180, 0}, 10, last);
        return list;
    };
    const DrawList before = record({{10, 10}, {100, 80}}, white);
    // One spark gone, two born elsewhere, the last square paler.
    const glm::vec4 paler{1.f, 1.f, 1.f, 0.5f};
    const DrawList after = record({{10, 10}, {60, 20}, {30, 70}}, paler);
    std::vector<ClipRect> areas;
    ASSERT_TRUE(after.ChangedAreas(before, areas, 12));
    std::vector<ClipRect> expected = {{29, 69, 6, 6}, {59, 19, 6, 6}, {99, 79, 6, 6}, {179, 0, 12, 11}};
    auto order = [](const ClipRect& a, const ClipRect& b) { return a.x < b.x; };
    std::sort(areas.begin(), areas.end(), order);
    EXPECT_EQ(areas, expected);
    ASSERT_TRUE(before.ChangedAreas(after, areas, 12));
    std::sort(areas.begin(), areas.end(), order);
    EXPECT_EQ(areas, expected) << "the other way";
    // Many sparks born at once: still only their pixels.
    const DrawList many = record({{10, 10}, {100, 80}, {30, 5}, {40, 5}, {50, 5}, {60, 5}, {70, 5}, {80, 5}, {90, 5},
                                  {110, 5}, {120, 5}, {130, 5}, {140, 5}, {150, 5}, {160, 5}, {170, 5}, {30, 90},
                                  {40, 90}, {50, 90}, {60, 90}},
                                 paler);
    ASSERT_TRUE(many.ChangedAreas(before, areas, 12));
    for (const ClipRect& a : areas) EXPECT_TRUE(a.y + a.height <= 11 || a.y >= 79) << a.x << "," << a.y;
    EXPECT_FALSE(record({{10, 10}, {60, 20}}, white, true).ChangedAreas(before, areas, 12)) << "a clip came";
}

}  // namespace
}  // namespace pel::test
