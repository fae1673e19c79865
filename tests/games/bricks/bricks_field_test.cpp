// The field the scene lays out for a stored level, and that it is the same every time.
#include <cmath>
#include <set>

#include "games/bricks/brick_field_plan.h"
#include "games/bricks/brick_field_reach.h"
#include "platform/ui/label.h"
#include "tests/games/bricks/bricks_fixture.h"

namespace pel::test {
namespace {

// Entries at one index describe the same brick. The defaulted comparison is exact, with no
// tolerance, so equal snapshots need the same bricks in the same order.
struct Snapshot {
    std::vector<glm::vec3> positions;
    std::vector<bool> breakable;
    std::vector<int> pickups;  // pickup type per brick, 0 for none
    bool operator==(const Snapshot&) const = default;
};

class BricksField : public BricksTest {
protected:
    Snapshot Take() {
        Snapshot s;
        for (auto* b : Bricks()) {
            s.positions.push_back(b->Transform().WorldPosition());
            s.breakable.push_back(b->breakable);
            // 0 is free to mean "none" because pickup types count from 1: MakePickup in the
            // fixture indexes the templates with type - 1.
            int type = 0;
            if (b->pickupPrefab)
                if (auto* p = b->pickupPrefab->Get<bricks::BrickPickup>()) type = static_cast<int>(p->brickPickupType);
            s.pickups.push_back(type);
        }
        return s;
    }
    // Grid columns of the laid-out bricks, from their x relative to the starting point.
    std::set<int> Columns() {
        std::set<int> out;
        const Spawner& s = Spawn();
        // The origin is scaled here and the pitch below, as the bricks' world positions already
        // include the field's stretch. With a scale of 0.75, a brick 3 * xSpace * 0.75 right of x0
        // is in column 3; rounding absorbs float error.
        const float x0 = s.startingPoint->Transform().WorldPosition().x * s.scaleFactorX;
        for (auto* b : Bricks())
            out.insert(static_cast<int>(std::lround((b->Transform().WorldPosition().x - x0) / (s.xSpace * s.scaleFactorX))));
        return out;
    }
    std::string LevelText() { return Spawn().levelText->Text(); }
};

// `level` is the stored index, one less than the number in `text`; `lastColumn` is inclusive.
struct FieldCase {
    int level;
    int bricks;
    int firstColumn;
    int lastColumn;
    const char* text;
};

class BricksFieldTable : public BricksField, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(BricksFieldTable, LaysTheLevelsBricksInItsColumns) {
    const FieldCase c = GetParam();
    StartLevel(c.level);
    EXPECT_EQ(static_cast<int>(Bricks().size()), c.bricks);
    const auto cols = Columns();
    EXPECT_EQ(*cols.begin(), c.firstColumn);
    EXPECT_EQ(*cols.rbegin(), c.lastColumn);
    // The set drops repeats, so this size proves that no column between the ends is empty: 2 to 5
    // must give 4.
    EXPECT_EQ(static_cast<int>(cols.size()), c.lastColumn - c.firstColumn + 1);
    EXPECT_EQ(LevelText(), c.text);
    // The layout the scene made is the plan for that level, brick by brick.
    Random replay(static_cast<uint32_t>(c.level));
    const auto plan = bricks::PlanPlayableBrickField(bricks::BrickLevelTable(), c.level, replay,
                                                     static_cast<int>(Spawn().prefabs.size()),
                                                     static_cast<int>(Spawn().pickupPrefabs.size()));
    const auto laid = Bricks();
    // Stops the test before the loop can index past the shorter list.
    ASSERT_EQ(laid.size(), plan.bricks.size());
    for (size_t i = 0; i < laid.size(); ++i) EXPECT_EQ(laid[i]->breakable, !plan.bricks[i].fixed) << "brick " << i;
}

// Index 85 is a level whose plain draws wall in breakable bricks, so it matches only a plan that
// includes the mend.
INSTANTIATE_TEST_SUITE_P(Levels, BricksFieldTable,
                         ::testing::Values(FieldCase{0, 12, 2, 5, "Level 1"}, FieldCase{1, 24, 1, 6, "Level 2"},
                                           FieldCase{3, 40, 0, 7, "Level 4"}, FieldCase{4, 48, 0, 7, "Level 5"},
                                           FieldCase{13, 120, 0, 7, "Level 14"}, FieldCase{14, 120, 0, 7, "Level 15"},
                                           FieldCase{85, 120, 0, 7, "Level 86"}),
                         [](const auto& info) { return "Index" + std::to_string(info.param.level); });

TEST_F(BricksField, SameLevelLaysTheSameFieldFixedBricksAndPickupsTwice) {
    for (int level : {0, 4, 14}) {
        StartLevel(level);
        const Snapshot first = Take();
        // The level is not stored again, so the second field depends on the stored value
        // outlasting the restart.
        Restart(kScene);
        Step();
        EXPECT_EQ(Take(), first) << "level " << level;
    }
    // Guards against a scene that ignores the stored level, which would pass the loop above.
    StartLevel(5);
    const Snapshot five = Take();
    StartLevel(6);
    EXPECT_NE(Take().positions.size(), five.positions.size());
}

TEST_F(BricksField, FreshInstallShowsLevelOneWithOneExtraBallHidden) {
    // An unset level skips the write to the prefs, unlike the default argument, which stores 0.
    StartLevel(std::nullopt);
    EXPECT_EQ(LevelText(), "Level 1");
    EXPECT_EQ(Bricks().size(), 12u);
    const Snapshot s = Take();
    int hidden = 0;
    for (int type : s.pickups) {
        if (type == 0) continue;
        ++hidden;
        EXPECT_EQ(type, static_cast<int>(PickupType::InstantiateBall));
    }
    EXPECT_EQ(hidden, 1);
    ASSERT_EQ(Balls().size(), 1u);
    EXPECT_TRUE(FirstBall().Riding());
}

// The index is raised to 0 before the label is made; otherwise -3 would read "Level -2".
TEST_F(BricksField, NegativeStoredLevelPlaysLevelOneWithAnInfoLine) {
    StartLevel(-3);
    EXPECT_EQ(LevelText(), "Level 1");
    EXPECT_EQ(Bricks().size(), 12u);
    EXPECT_TRUE(Logged("[info] BrickBreakerLevel -3 is below 0"));
}

TEST_F(BricksField, FieldAndSideWallsStretchToTheScreenAspect) {
    // This level fills columns 0 to 7, so its outer bricks come closest to the walls.
    StartLevel(13);
    const Spawner& s = Spawn();
    // 1080 / 1920 is 0.5625, and divided by 0.75 gives a scale of 0.75.
    EXPECT_FLOAT_EQ(s.scaleFactorX, (1080.f / 1920.f) / 0.75f);
    EXPECT_FLOAT_EQ(s.parent->Transform().LocalScale().x, s.scaleFactorX);
    EXPECT_FLOAT_EQ(s.sideWallsParent->Transform().LocalScale().x, s.scaleFactorX);
    // Every brick lies between the walls' inner edges.
    const float left = s.leftWall->Bounds().max.x, right = s.rightWall->Bounds().min.x;
    for (auto* b : Bricks()) {
        // Collider edges are compared, not centres, so half a brick's width counts and even
        // touching a wall fails.
        const auto bounds = b->GetEntity().Get<BoxCollider2D>()->Bounds();
        EXPECT_GT(bounds.min.x, left);
        EXPECT_LT(bounds.max.x, right);
    }
}

}  // namespace
}  // namespace pel::test
