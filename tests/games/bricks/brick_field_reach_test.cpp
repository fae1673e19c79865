// Which bricks an ordinary ball can get at, and the mend of fields that wall breakable bricks in:
// small drawn fields for the rule, then every stored level up to 2,000 as the game lays it out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/bricks/brick_field_plan.h"
#include "games/bricks/brick_field_reach.h"
#include "platform/core/random.h"

namespace pel::bricks {
namespace {

constexpr int kPrefabs = 6;
constexpr int kPickups = 7;

// A field drawn row by row from the top: 'o' a breakable brick the ball can reach, 'x' one it
// cannot, '#' a fixed brick, '.' no brick. The grid is as wide as the rows.
struct Drawn {
    BrickFieldPlan plan;
    BrickGrid grid;
    std::vector<bool> reachable;  // per brick, as drawn
};

Drawn Draw(const std::vector<std::string>& rows) {
    Drawn d;
    d.grid = {static_cast<int>(rows.front().size()), static_cast<int>(rows.size())};
    d.plan.rows = d.grid.maxHeight;
    d.plan.endColumn = d.grid.maxWidth;
    for (int r = 0; r < d.grid.maxHeight; ++r)
        for (int c = 0; c < d.grid.maxWidth; ++c) {
            const char cell = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (cell == '.') continue;
            PlannedBrick b;
            b.column = c;
            b.row = r;
            b.fixed = cell == '#';
            d.plan.bricks.push_back(b);
            d.reachable.push_back(cell == 'o');
        }
    return d;
}

std::string Picture(const BrickFieldPlan& plan, const std::vector<bool>& reachable, const BrickGrid& grid) {
    std::vector<std::string> rows(static_cast<size_t>(grid.maxHeight), std::string(static_cast<size_t>(grid.maxWidth), '.'));
    for (size_t i = 0; i < plan.bricks.size(); ++i) {
        const PlannedBrick& b = plan.bricks[i];
        rows[static_cast<size_t>(b.row)][static_cast<size_t>(b.column)] = b.fixed ? '#' : (reachable[i] ? 'o' : 'x');
    }
    std::string out;
    for (const auto& r : rows) out += r + "\n";
    return out;
}

// Ten pockets, each a breakable brick with fixed bricks on all four sides, in two columns with
// empty columns between them; `bands` more rows of pockets make it more.
std::vector<std::string> TenPockets(int bands = 0) {
    std::vector<std::string> rows{".#...#.."};
    for (int i = 0; i < 5 + bands; ++i) {
        rows.push_back("#x#.#x#.");
        rows.push_back(".#...#..");
    }
    return rows;
}

struct ReachCase {
    const char* name;
    std::vector<std::string> field;
    int opened;  // fixed bricks the mend makes breakable
};

class ReachRule : public ::testing::TestWithParam<ReachCase> {};

TEST_P(ReachRule, FindsTheWalledInBricksAndOpensTheFewestFixedOnes) {
    const ReachCase& c = GetParam();
    Drawn d = Draw(c.field);
    const BrickFieldPlan before = d.plan;
    EXPECT_EQ(Picture(d.plan, ReachableBricks(d.plan, d.grid), d.grid), Picture(d.plan, d.reachable, d.grid));

    EXPECT_EQ(OpenWalledInBricks(d.plan, d.grid), c.opened);
    EXPECT_TRUE(EveryBreakableBrickReachable(d.plan, d.grid)) << Picture(d.plan, ReachableBricks(d.plan, d.grid), d.grid);
    int flipped = 0;
    for (size_t i = 0; i < d.plan.bricks.size(); ++i) {
        EXPECT_TRUE(d.plan.bricks[i].fixed == before.bricks[i].fixed || before.bricks[i].fixed) << "brick " << i;
        flipped += d.plan.bricks[i].fixed != before.bricks[i].fixed;
    }
    EXPECT_EQ(flipped, c.opened);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ReachRule,
    ::testing::Values(
        ReachCase{"DenseFieldIsBrokenFromBelow", {"oooo", "oooo", "oooo"}, 0},
        ReachCase{"CornerBrickWalledByFixedBricksAndTheSideWall", {"ooo#", "oo#x", "ooo#"}, 1},
        ReachCase{"DiagonalGapsDoNotLetTheBallThrough", {"oooo", "o#oo", "#x#o", "o#oo"}, 1},
        ReachCase{"ThePocketUnderTheTopWallIsReachedAlongTheChannel", {"o#oo", "#ooo", "oooo"}, 0},
        ReachCase{"AFixedRowCutsOffTheChannelAndEverythingAboveIt", {"xxxx", "####", "oooo"}, 1},
        ReachCase{"EmptySideColumnsLeadUpToTheChannel", {".oo.", ".##.", ".oo."}, 0},
        ReachCase{"TwoLayersOfFixedBricks", {"####", "#xx#", "####", "####", "oooo"}, 2},
        // The top row and the channel are one pocket, the middle brick another: one fixed
        // brick joins both to the open space.
        ReachCase{"OneFixedBrickOpensTwoPockets", {"x##x", "##x#", "o##o", "oooo"}, 1},
        // Ten single-brick pockets up two columns: a fixed brick between two of them opens
        // both, so three in each column are enough.
        ReachCase{"TenPocketsInPairs", TenPockets(), 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BrickFieldReach, AFieldWithMorePocketsThanOneSearchTakesIsOpenedInRounds) {
    Drawn d = Draw(TenPockets(1));
    EXPECT_FALSE(EveryBreakableBrickReachable(d.plan, d.grid));
    const int opened = OpenWalledInBricks(d.plan, d.grid);
    EXPECT_TRUE(EveryBreakableBrickReachable(d.plan, d.grid)) << Picture(d.plan, ReachableBricks(d.plan, d.grid), d.grid);
    EXPECT_GE(opened, 6);
    EXPECT_LE(opened, 12) << "never more than one per pocket";
}

// The two ways a stored level is dealt: the seeded draws alone, and as the spawner lays it out.
struct Level {
    BrickFieldPlan drawn;
    BrickFieldPlan laidOut;
};

Level Deal(int level) {
    Random a(static_cast<uint32_t>(level)), b(static_cast<uint32_t>(level));
    return {PlanBrickField(BrickLevelTable(), level, a, kPrefabs, kPickups),
            PlanPlayableBrickField(BrickLevelTable(), level, b, kPrefabs, kPickups)};
}

// Whether making exactly `open` of the fixed bricks (indices into plan.bricks) breakable, for
// some choice of that many, would let the ball reach every breakable brick.
bool SomeChoiceOfOpens(const BrickFieldPlan& plan, const std::vector<size_t>& fixedBricks, size_t from, int open) {
    if (open == 0) return EveryBreakableBrickReachable(plan);
    for (size_t i = from; i < fixedBricks.size(); ++i) {
        BrickFieldPlan tried = plan;
        tried.bricks[fixedBricks[i]].fixed = false;
        if (SomeChoiceOfOpens(tried, fixedBricks, i + 1, open - 1)) return true;
    }
    return false;
}

constexpr int kLastCheckedLevel = 2000;

TEST(BrickFieldReach, EveryStoredLevelUpTo2000CanBeClearedByAnOrdinaryBall) {
    int mended = 0;
    for (int level = 0; level <= kLastCheckedLevel; ++level) {
        const Level l = Deal(level);
        ASSERT_TRUE(EveryBreakableBrickReachable(l.laidOut))
            << "level " << level << "\n" << Picture(l.laidOut, ReachableBricks(l.laidOut), {8, l.laidOut.rows});
        mended += !EveryBreakableBrickReachable(l.drawn);
    }
    // About one generated level in forty needs the mend; the listed ones among them.
    EXPECT_GT(mended, 20);
    for (int level : {85, 100, 117, 128, 277}) EXPECT_FALSE(EveryBreakableBrickReachable(Deal(level).drawn)) << level;
}

TEST(BrickFieldReach, ReachableLevelsAreLaidOutAsDrawnAndTheOthersOpenOnlyTheFewestFixedBricks) {
    for (int level = 0; level <= kLastCheckedLevel; ++level) {
        const Level l = Deal(level);
        EXPECT_EQ(l.laidOut.firstColumn, l.drawn.firstColumn);
        EXPECT_EQ(l.laidOut.endColumn, l.drawn.endColumn);
        EXPECT_EQ(l.laidOut.rows, l.drawn.rows);
        EXPECT_EQ(l.laidOut.columnStripes, l.drawn.columnStripes);
        EXPECT_EQ(l.laidOut.fixedBlockChance, l.drawn.fixedBlockChance);
        ASSERT_EQ(l.laidOut.bricks.size(), l.drawn.bricks.size()) << level;
        const bool reachable = EveryBreakableBrickReachable(l.drawn);
        int opened = 0;
        std::vector<size_t> fixedBricks;
        for (size_t i = 0; i < l.drawn.bricks.size(); ++i) {
            const PlannedBrick &was = l.drawn.bricks[i], &is = l.laidOut.bricks[i];
            EXPECT_EQ(is.column, was.column);
            EXPECT_EQ(is.row, was.row);
            EXPECT_EQ(is.prefab, was.prefab);
            EXPECT_EQ(is.pickupPrefab, was.pickupPrefab);
            if (reachable) EXPECT_EQ(is.fixed, was.fixed) << "level " << level << " brick " << i;
            else EXPECT_TRUE(is.fixed == was.fixed || was.fixed) << "level " << level << " brick " << i;
            opened += is.fixed != was.fixed;
            if (was.fixed) fixedBricks.push_back(i);
        }
        if (reachable) continue;
        ASSERT_GT(opened, 0) << level;
        EXPECT_FALSE(SomeChoiceOfOpens(l.drawn, fixedBricks, 0, opened - 1))
            << "level " << level << " opens " << opened << " fixed bricks where fewer would do";
    }
}

}  // namespace
}  // namespace pel::bricks
