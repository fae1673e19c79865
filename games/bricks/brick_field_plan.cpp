/*
 * Turns a level row, or random draws when the index has no row, into a list of planned bricks.
 * Bricks are placed first, stripe by stripe, and pickups are then scattered over the finished
 * list. The result depends on the order of the random calls, so adding or moving a draw changes
 * the field that follows from the same random state.
 */
#include "games/bricks/brick_field_plan.h"

#include "platform/core/random.h"

namespace pel::bricks {

namespace {

int PickBrick(const BrickFieldPlan& plan, Random& random) {
    return random.Range(0, static_cast<int>(plan.bricks.size()));
}

}  // namespace

BrickFieldPlan PlanBrickField(const std::vector<BrickLevelData>& levels, int64_t levelIndex, Random& random,
                              int prefabCount, int pickupPrefabCount, BrickGrid grid) {
    BrickFieldPlan plan;
    // Both draws are made even when a level row replaces them, so later draws start from the same
    // point either way.
    int threshold = random.Range(4, 12);
    const int stripeDraw = random.Range(0, 98);

    const BrickLevelData* row = nullptr;
    if (levelIndex >= 0 && levelIndex < static_cast<int64_t>(levels.size())) row = &levels[static_cast<size_t>(levelIndex)];

    int side = 0;
    if (row) {
        side = row->sideSpacing;
        plan.rows = row->height;
        threshold = row->fixedBlockChance;
        plan.columnStripes = row->vertical == 1;
    } else {
        plan.generated = true;
        plan.rows = grid.maxHeight;
        plan.columnStripes = stripeDraw < 48;
    }
    plan.fixedBlockChance = threshold;
    plan.firstColumn = side;
    // Spacing is cut from both sides: width 10 with spacing 2 fills columns 2 to 7, and spacing 5
    // leaves no bricks.
    plan.endColumn = grid.maxWidth - side;

    auto place = [&](int column, int r, int prefab) {
        PlannedBrick b;
        b.column = column;
        b.row = r;
        b.prefab = prefab;
        // The comparison includes the threshold, so even a chance of 0 fixes a brick when the draw
        // is 0.
        b.fixed = random.Range(0, 100) <= threshold;
        plan.bricks.push_back(b);
    };
    if (!plan.columnStripes) {
        for (int r = 0; r < plan.rows; ++r) {
            const int t = random.Range(0, prefabCount);
            for (int c = plan.firstColumn; c < plan.endColumn; ++c) place(c, r, t);
        }
    } else {
        for (int c = plan.firstColumn; c < plan.endColumn; ++c) {
            const int t = random.Range(0, prefabCount);
            for (int r = 0; r < plan.rows; ++r) place(c, r, t);
        }
    }

    // Pickups: a brick chosen twice keeps the last one; fixed bricks may carry one too.
    auto assign = [&](int pickupIndex) {
        // Drawn before the checks, so a skipped pickup still advances the random sequence.
        const int chosen = PickBrick(plan, random);
        if (plan.bricks.empty()) return;
        if (pickupIndex < 0 || pickupIndex >= pickupPrefabCount) return;
        plan.bricks[static_cast<size_t>(chosen)].pickupPrefab = pickupIndex;
    };
    if (row && !row->pickupTypes.empty()) {
        // Types count from 1 and prefab indices from 0, so type 3 gives index 2, while type 0
        // gives -1 and places nothing.
        for (auto type : row->pickupTypes) assign(static_cast<int>(type) - 1);
    } else {
        const int count = row ? row->pickupsCount : pickupPrefabCount;
        for (int i = 0; i < count; ++i) {
            const int chosen = PickBrick(plan, random);
            const int pickup = random.Range(0, pickupPrefabCount);
            if (!plan.bricks.empty() && pickup < pickupPrefabCount)
                plan.bricks[static_cast<size_t>(chosen)].pickupPrefab = pickup;
        }
    }
    return plan;
}

}  // namespace pel::bricks
