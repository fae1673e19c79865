// The brick field a level lays out: rows, filled columns, stripes, fixed bricks and pickups.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "games/bricks/brick_field_plan.h"
#include "platform/core/random.h"

namespace pel::bricks {
namespace {

// The replaying tests draw with these same counts. Range(0, kPrefabs) would give other templates
// if the two sides disagreed.
constexpr int kPrefabs = 6;
constexpr int kPickups = 7;

// Seeds a fresh generator with the level itself, so two calls for one level draw the same numbers,
// and a test can replay them from its own Random with that seed.
BrickFieldPlan Plan(int level) {
    Random random(static_cast<uint32_t>(level));
    return PlanBrickField(BrickLevelTable(), level, random, kPrefabs, kPickups);
}

// Both columns are inclusive and the field is a full block, so bricks = (lastColumn - firstColumn
// + 1) * rows. Index 0 has columns 2 to 5 and 3 rows: 4 * 3 = 12.
struct LevelCase {
    int index;
    int bricks;
    int firstColumn;
    int lastColumn;
    int rows;
};

class LevelLayout : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelLayout, FillsTheTableRowsColumnsAndCount) {
    const LevelCase want = GetParam();
    const BrickFieldPlan plan = Plan(want.index);
    EXPECT_EQ(static_cast<int>(plan.bricks.size()), want.bricks);
    std::set<int> columns, rows;
    for (const auto& b : plan.bricks) {
        columns.insert(b.column);
        rows.insert(b.row);
    }
    // The set is ordered, so its first and last elements are the outermost columns. An empty plan
    // would have no such elements to read.
    EXPECT_EQ(*columns.begin(), want.firstColumn);
    EXPECT_EQ(*columns.rbegin(), want.lastColumn);
    // As many distinct columns as the span is wide means there is no gap: 2 to 5 must give 4.
    EXPECT_EQ(static_cast<int>(columns.size()), want.lastColumn - want.firstColumn + 1);
    EXPECT_EQ(static_cast<int>(rows.size()), want.rows);
    EXPECT_EQ(*rows.begin(), 0);
    EXPECT_EQ(plan.generated, want.index >= 14);
}

// Index 13 is the last one read from the table and 14 the first generated one; both must fill 15
// rows of 8. Index 250 checks that a far higher level does not grow the field further.
INSTANTIATE_TEST_SUITE_P(Table, LevelLayout,
                         ::testing::Values(LevelCase{0, 12, 2, 5, 3}, LevelCase{1, 24, 1, 6, 4},
                                           LevelCase{3, 40, 0, 7, 5}, LevelCase{4, 48, 0, 7, 6},
                                           LevelCase{13, 120, 0, 7, 15}, LevelCase{14, 120, 0, 7, 15},
                                           LevelCase{250, 120, 0, 7, 15}),
                         [](const auto& info) { return "Index" + std::to_string(info.param.index); });

// Every stripe (row or column) takes one template; the other direction mixes them.
void ExpectStripes(const BrickFieldPlan& plan, bool columns) {
    // One pass sorts the templates both ways: by the stripe a brick lies in and by the line that
    // crosses the stripes. With row stripes, brick (column 2, row 1) goes to byStripe[1] and
    // byCross[2].
    std::map<int, std::set<int>> byStripe, byCross;
    for (const auto& b : plan.bricks) {
        byStripe[columns ? b.column : b.row].insert(b.prefab);
        byCross[columns ? b.row : b.column].insert(b.prefab);
    }
    for (auto& [stripe, prefabs] : byStripe) EXPECT_EQ(prefabs.size(), 1u) << "stripe " << stripe;
    size_t mixed = 0;
    // The widest mix on a crossing line must hold at least two templates. Without this check a
    // field made of a single template would pass as striped. The draws depend on the seed, so a
    // level used here must not happen to draw one template for all its stripes.
    for (auto& [cross, prefabs] : byCross) mixed = std::max(mixed, prefabs.size());
    EXPECT_GT(mixed, 1u) << "the stripes should not all share one template";
}

TEST(BrickFieldPlan, LevelFourLaysColumnStripesAndLevelThreeRowStripes) {
    const BrickFieldPlan four = Plan(4);
    EXPECT_TRUE(four.columnStripes);
    ExpectStripes(four, true);
    const BrickFieldPlan three = Plan(3);
    EXPECT_FALSE(three.columnStripes);
    ExpectStripes(three, false);
}

TEST(BrickFieldPlan, GeneratedLevelTakesStripesAndThresholdFromTheSeededDraws) {
    for (int level : {14, 15, 16, 17, 18, 19, 20, 21}) {
        // A second generator with the level's seed repeats the first two draws of the plan. The
        // threshold must be drawn before the stripe value, since swapping them would change both
        // results.
        Random draws(static_cast<uint32_t>(level));
        const int threshold = draws.Range(4, 12);
        const int stripe = draws.Range(0, 98);
        const BrickFieldPlan plan = Plan(level);
        EXPECT_EQ(plan.fixedBlockChance, threshold) << level;
        // The upper bound of Range is exclusive, so stripe is 0 to 97. The 48 values from 0 to 47
        // give column stripes and the other 50 give row stripes.
        EXPECT_EQ(plan.columnStripes, stripe < 48) << level;
        ExpectStripes(plan, plan.columnStripes);
    }
}

TEST(BrickFieldPlan, DrawsInTheDocumentedOrder) {
    // Level 0: threshold and stripe draws, then per row a template and per brick a fixed draw,
    // then one brick index for its single pickup.
    Random replay(0);
    // These two results are thrown away, but the draws must still happen: the plan makes them for
    // a table level too, and skipping them would shift all the draws that follow.
    replay.Range(4, 12);
    replay.Range(0, 98);
    std::vector<PlannedBrick> want;
    for (int r = 0; r < 3; ++r) {
        // One template is drawn per row, before that row's bricks, because level 0 has row
        // stripes. Column stripes would need another order here.
        const int t = replay.Range(0, kPrefabs);
        // Columns 2 to 5 are level 0's block. Its threshold is 4 and the comparison includes it,
        // so draws 0 to 4 out of 0 to 99 make a brick fixed. The final -1 means no pickup.
        for (int c = 2; c < 6; ++c) want.push_back({c, r, t, replay.Range(0, 100) <= 4, -1});
    }
    // The pickup comes after the whole field, as it picks an index from 0 to 11 among the 12
    // finished bricks. Template 0 is InstantiateBall.
    want[static_cast<size_t>(replay.Range(0, 12))].pickupPrefab = 0;

    const BrickFieldPlan plan = Plan(0);
    // Stops the test on a size mismatch, as the loop below indexes both lists by the length of
    // want.
    ASSERT_EQ(plan.bricks.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(plan.bricks[i].column, want[i].column) << i;
        EXPECT_EQ(plan.bricks[i].row, want[i].row) << i;
        EXPECT_EQ(plan.bricks[i].prefab, want[i].prefab) << i;
        EXPECT_EQ(plan.bricks[i].fixed, want[i].fixed) << i;
        EXPECT_EQ(plan.bricks[i].pickupPrefab, want[i].pickupPrefab) << i;
    }
}

TEST(BrickFieldPlan, LevelZeroHidesExactlyOneInstantiateBall) {
    const BrickFieldPlan plan = Plan(0);
    int pickups = 0;
    for (const auto& b : plan.bricks)
        if (b.pickupPrefab >= 0) {
            ++pickups;
            // pickupPrefab counts templates from 0 while the pickup types start at 1, hence the +
            // 1.
            EXPECT_EQ(b.pickupPrefab + 1, static_cast<int>(BrickPickup::BrickPickupType::InstantiateBall));
        }
    EXPECT_EQ(pickups, 1);
}

TEST(BrickFieldPlan, ListedPickupsAreExactlyTheTableOnesAndRandomOnesAtMostTheCount) {
    // Level 2 lists InstantiateBall, ScaleDownRacket, Fireball; two may land on one brick.
    const BrickFieldPlan two = Plan(2);
    std::multiset<int> got;
    for (const auto& b : two.bricks)
        if (b.pickupPrefab >= 0) got.insert(b.pickupPrefab + 1);
    for (int type : got) EXPECT_TRUE(type == 1 || type == 5 || type == 6) << type;
    // When pickups land on the same brick the later one replaces the earlier, so three listed
    // pickups can leave as few as one. An exact count of 3 would fail on such a seed.
    EXPECT_GE(got.size(), 1u);
    EXPECT_LE(got.size(), 3u);

    for (int level : {1, 4, 13, 14}) {
        const BrickFieldPlan plan = Plan(level);
        // The table is indexed below 14 only. A generated level has no table entry, so its limit
        // is the number of pickup templates, 7.
        const int limit = level < 14 ? BrickLevelTable()[static_cast<size_t>(level)].pickupsCount : kPickups;
        int n = 0;
        for (const auto& b : plan.bricks) {
            if (b.pickupPrefab < 0) continue;
            ++n;
            EXPECT_LT(b.pickupPrefab, kPickups);
        }
        EXPECT_GE(n, 1) << level;
        EXPECT_LE(n, limit) << level;
    }
}

TEST(BrickFieldPlan, FixedBricksFollowTheThreshold) {
    // Over many generated fields a threshold C gives about (C + 1) fixed bricks in 100.
    int fixed = 0, total = 0;
    for (int level = 14; level < 214; ++level) {
        const BrickFieldPlan plan = Plan(level);
        // A bool adds 0 or 1, so this counts the fixed bricks. Pooling 200 fields evens out the
        // luck of single seeds.
        for (const auto& b : plan.bricks) fixed += b.fixed;
        total += static_cast<int>(plan.bricks.size());
    }
    const double share = static_cast<double>(fixed) / total;
    EXPECT_GT(share, 0.05);  // thresholds 4..11 give 5..12 in 100, on average 8.5
    EXPECT_LT(share, 0.12);
    // Table levels bring their own threshold instead of using the drawn one: 12 for index 4 and 4
    // for index 5.
    EXPECT_EQ(Plan(4).fixedBlockChance, 12);
    EXPECT_EQ(Plan(5).fixedBlockChance, 4);
}

// Empty template lists must neither stop the layout nor put a pickup index on a brick. The
// template index of the bricks is left unchecked, as there is no template it could name.
TEST(BrickFieldPlan, NoTemplatesOrPickupsStillLaysTheField) {
    Random random(0);
    const BrickFieldPlan plan = PlanBrickField(BrickLevelTable(), 0, random, 0, 0);
    EXPECT_EQ(plan.bricks.size(), 12u);
    for (const auto& b : plan.bricks) EXPECT_EQ(b.pickupPrefab, -1);
}

}  // namespace
}  // namespace pel::bricks
