// Vado Vo levels: the shape of every stored level, the label, dealing from the seed L + 5 in
// the stated order of draws, and the tube layout on the phone screen.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/core/random.h"
#include "tests/games/sortit/sort_it_fixture.h"

namespace pel::test {
namespace {

// Checks how a stored level number becomes a dealt board: its shape, its label, the order in which
// the balls are drawn, and where the tubes sit on the screen. All tests but the one on LevelShape
// alone store a level and load the scene through Open, then read the tubes, label and templates
// the game left behind. The expected boards come from fixed rows or from a second Random that
// repeats the game's draws. Tests that open several boards call Stop before the next Open.
struct ShapeCase {
    int stored;
    int tubes;
    int colors;
    const char* label;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << "stored level " << c.stored; }
class LevelShapes : public SortItTest, public ::testing::WithParamInterface<ShapeCase> {};

// Runs once per row of the table below, and covers shape, colours and seating in one deal.
TEST_P(LevelShapes, FullTubesOfMixedColoursThenEmptyOnes) {
    const ShapeCase& c = GetParam();
    Open(c.stored);
    EXPECT_EQ(Game().levelText->Text(), c.label);
    const Board board = Colors();
    // An ASSERT, because the loop below indexes board up to c.tubes and would read past the end of
    // a shorter one.
    ASSERT_EQ(static_cast<int>(board.size()), c.tubes);
    std::map<BallColor, int> count;
    for (int t = 0; t < c.tubes; ++t) {
        // The full tubes come first: stored level 0 has 3 tubes and 2 colours, so tubes 0 and 1
        // hold four balls and tube 2 none.
        EXPECT_EQ(board[static_cast<size_t>(t)].size(), t < c.colors ? 4u : 0u) << "tube " << t;
        for (BallColor b : board[static_cast<size_t>(t)]) ++count[b];
    }
    // The map has one entry per colour seen, so its size is the number of distinct colours. Stored
    // level 1 must give 3 entries of 4 balls, 12 in all.
    EXPECT_EQ(static_cast<int>(count.size()), c.colors);
    for (auto [color, n] : count) EXPECT_EQ(n, 4) << BallColorName(color);
    // Every ball sits in its slot, under its tube.
    for (auto& tube : Game().tubes)
        for (size_t j = 0; j < tube->balls.size(); ++j) {
            EXPECT_EQ(tube->balls[j]->GetEntity().Parent(), &tube->GetEntity());
            EXPECT_LT(glm::distance(tube->balls[j]->Transform().WorldPosition(),
                                    tube->positions[j]->Transform().WorldPosition()),
                      1e-3f);
        }
}

// The label is the stored level plus one. Stored level 9 has the same 8 tubes and 5 colours as
// level 2, seven levels earlier, while level 8 (7 and 5) differs from level 1 (5 and 3), which
// lies outside the cycle.
INSTANTIATE_TEST_SUITE_P(Table, LevelShapes,
                         ::testing::Values(ShapeCase{0, 3, 2, "Level 1"}, ShapeCase{1, 5, 3, "Level 2"},
                                           ShapeCase{2, 8, 5, "Level 3"}, ShapeCase{7, 12, 10, "Level 8"},
                                           ShapeCase{8, 7, 5, "Level 9"}, ShapeCase{9, 8, 5, "Level 10"},
                                           ShapeCase{5, 10, 8, "Level 6"}, ShapeCase{6, 11, 9, "Level 7"}));

TEST_F(SortItTest, TheShapeTableRepeatsEverySevenLevelsFromLevelTwo) {
    // Starts at 2 because level 0 leaves just one tube empty (3 less 2), and neither level 0 nor
    // level 1 matches the level seven above it.
    for (int level = 2; level < 40; ++level) {
        SortIt::Shape a = SortIt::LevelShape(level), b = SortIt::LevelShape(level + 7);
        EXPECT_EQ(a.tubes, b.tubes) << level;
        EXPECT_EQ(a.colors, b.colors) << level;
        EXPECT_GE(a.tubes - a.colors, 2) << "at least two empty tubes";
    }
}

TEST_F(SortItTest, TheSameStoredLevelDealsTheSameLayoutWhateverTheRunsSeed) {
    // Set before Open, which starts the engine. The two runs get different engine seeds, so equal
    // boards show that the deal depends on the level alone.
    engineOptions.seed = 11;
    Open(8);
    const Board first = Colors();
    Stop();
    engineOptions.seed = 12345;
    Open(8);
    EXPECT_EQ(Colors(), first);
    Stop();
    // 15 is 8 + 7, so tubes and colours match and the difference must come from the deal seed, 20
    // instead of 13.
    Open(15);  // the same shape row, another seed
    EXPECT_NE(Colors(), first);
}

TEST_F(SortItTest, TheDealFollowsTheSeedAndTheOrderOfDraws) {
    // The scene's ball templates are in BallColor order; one draw per colour picks a template
    // (without repeats), then one draw per ball, tube by tube and slot by slot, picks from the
    // pool of four balls per colour in the order they were made.
    for (int level : {0, 1, 7, 12}) {
        Open(level);
        const SortIt::Shape shape = SortIt::LevelShape(level);
        // Started from the game's own seed, 17 for level 12. It gives the same picks only if every
        // draw below happens in the same order and with the same bounds as in the game.
        Random random(static_cast<uint32_t>(level + 5));
        std::vector<BallColor> templates;
        for (int c = 0; c < kBallColorCount; ++c) templates.push_back(static_cast<BallColor>(c));
        std::vector<BallColor> pool;
        for (int c = 0; c < shape.colors; ++c) {
            // The upper bound must be exclusive, since pick is used as an index straight away.
            const int pick = random.Range(0, static_cast<int>(templates.size()));
            pool.insert(pool.end(), 4, templates[static_cast<size_t>(pick)]);
            // Erasing keeps the remaining templates in order. Swapping in the last one instead
            // would change what later draws pick.
            templates.erase(templates.begin() + pick);
        }
        Board want(static_cast<size_t>(shape.tubes));
        // Only the first shape.colors tubes are dealt. The others stay in want as empty lists, so
        // the comparison covers them too.
        for (int t = 0; t < shape.colors; ++t)
            for (int j = 0; j < 4; ++j) {
                // The bound shrinks with the pool: level 0 has 8 balls, so it runs from 8 down to
                // 1. The last draw has a single choice but is still made.
                const int pick = random.Range(0, static_cast<int>(pool.size()));
                want[static_cast<size_t>(t)].push_back(pool[static_cast<size_t>(pick)]);
                pool.erase(pool.begin() + pick);
            }
        EXPECT_EQ(Colors(), want) << "level " << level;
        EXPECT_EQ(Game().prefabs.size(), static_cast<size_t>(kBallColorCount - shape.colors))
            << "the used templates leave the list";
        Stop();
    }
}

// The label and the tube count both follow the clamped level, so -3 shows "Level 1" on three
// tubes, not "Level -2".
TEST_F(SortItTest, ANegativeStoredLevelPlaysLevelZeroWithAnInfoLine) {
    Open(-3);
    EXPECT_EQ(Game().Level(), 0);
    EXPECT_EQ(Game().levelText->Text(), "Level 1");
    EXPECT_EQ(Game().tubes.size(), 3u);
    EXPECT_TRUE(Logged("[info] SortItLevel -3 is below 0"));
}

TEST_F(SortItTest, TheLargestStoredLevelDealsWithoutOverflow) {
    // The label shows this value plus one, which no longer fits in 32 bits, so the sum has to be
    // made in a wider type.
    Open(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Game().levelText->Text(), "Level 2147483648");
    EXPECT_EQ(static_cast<int>(Game().tubes.size()), SortIt::LevelShape(std::numeric_limits<int32_t>::max()).tubes);
}

// Layout on the screen -----------------------------------------------------------------------

struct ScreenCase {
    int stored;
    // Width, then height, in pixels.
    glm::ivec2 screen;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << "level " << c.stored << " " << c.screen.x << "x" << c.screen.y; }
class TubeLayout : public SortItTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(TubeLayout, TubesFitTheBoardAreaWithoutOverlapAndStayLargeEnoughToTap) {
    const ScreenCase& c = GetParam();
    // Set before Open, so the scene is laid out for this screen from its first frame.
    backend.SetScreenSize(c.screen);
    Open(c.stored);
    const UiBox area = Find("TubesArea")->Get<UiRect>()->ScreenRect();
    const float unit = static_cast<float>(c.screen.x) / 1080.f;  // pixels per reference unit across
    std::vector<UiBox> rects;
    for (auto& tube : Game().tubes) {
        const UiBox r = tube->GetEntity().Get<UiRect>()->ScreenRect();
        // A tap target of at least 140 reference units across (about 8 mm on a phone).
        EXPECT_GE(r.width, 140.f * std::min(unit, static_cast<float>(c.screen.y) / 1920.f));
        // The half pixel of slack here and below absorbs rounding in the layout, so tubes may
        // touch the border or each other.
        EXPECT_GE(r.x, area.x - 0.5f);
        EXPECT_LE(r.x + r.width, area.x + area.width + 0.5f);
        EXPECT_GE(r.y, area.y - 0.5f);
        EXPECT_LE(r.y + r.height, area.y + area.height + 0.5f);
        // Compares the tube with those already accepted. Two tubes are apart when one lies wholly
        // left, right, above or below the other, so one true term is enough.
        for (const UiBox& o : rects)
            EXPECT_TRUE(r.x >= o.x + o.width - 0.5f || o.x >= r.x + r.width - 0.5f || r.y >= o.y + o.height - 0.5f ||
                        o.y >= r.y + r.height - 0.5f)
                << "tubes overlap";
        // Added after the loop, so a tube is not compared with itself.
        rects.push_back(r);
    }
}

// Stored level 7 has twelve tubes, so it is also tried on a narrower screen (864x1920) and a
// squatter one (960x1280). On the latter the height sets the smallest width: 140 x 1280 / 1920,
// about 93 pixels.
INSTANTIATE_TEST_SUITE_P(Screens, TubeLayout,
                         ::testing::Values(ScreenCase{0, {1080, 1920}}, ScreenCase{1, {1080, 1920}},
                                           ScreenCase{2, {1080, 1920}}, ScreenCase{3, {1080, 1920}},
                                           ScreenCase{4, {1080, 1920}}, ScreenCase{5, {1080, 1920}},
                                           ScreenCase{6, {1080, 1920}}, ScreenCase{7, {1080, 1920}},
                                           ScreenCase{7, {864, 1920}}, ScreenCase{7, {960, 1280}},
                                           ScreenCase{6, {720, 1280}}, ScreenCase{0, {960, 1280}}));

}  // namespace
}  // namespace pel::test
