#pragma once
// The brick field of a level as a plan: which cells get a brick, from which template, which of
// them are fixed and which hide a pickup. The random draws are made in the order the game
// defines (threshold, stripe draw, then per stripe a template and per brick a fixed draw, then
// the pickups), so a generator seeded with the level deals the same field every time.

#include <cstdint>
#include <vector>

#include "games/bricks/brick_level_data.h"

namespace pel {
class Random;
}

namespace pel::bricks {

struct PlannedBrick {
    int column = 0;
    int row = 0;
    int prefab = 0;        // index into the ordinary templates (also drawn for fixed bricks)
    bool fixed = false;    // placed from the fixed template instead
    int pickupPrefab = -1; // index into the pickup templates, -1 for none
};

struct BrickFieldPlan {
    int firstColumn = 0;  // filled columns are firstColumn to endColumn - 1
    int endColumn = 0;
    int rows = 0;
    bool columnStripes = false;
    int fixedBlockChance = 0;
    bool generated = false;
    std::vector<PlannedBrick> bricks;  // in placement order
};

struct BrickGrid {
    int maxWidth = 8;    // columns of the grid
    int maxHeight = 15;  // rows of a generated level
};

// Draws from `random` (already seeded) exactly as the spawner does. `prefabCount` ordinary
// templates, `pickupPrefabCount` pickup templates (element k for pickup type k + 1).
BrickFieldPlan PlanBrickField(const std::vector<BrickLevelData>& levels, int64_t levelIndex, Random& random,
                              int prefabCount, int pickupPrefabCount, BrickGrid grid = {});

}  // namespace pel::bricks
