#pragma once
// Which bricks of a planned field an ordinary ball can get at, and the mend that opens a field
// whose breakable bricks are walled in.
//
// The field is read as a grid. An ordinary ball (1.1 units across) passes neither between two
// neighbouring bricks (0.27 units apart across, 0.13 up and down) nor between a brick of the
// first or last column and its side wall (0.25); these are the gaps of the widest field, on a
// 3:4 screen, and a slimmer screen squeezes them. It does pass through the cell of a broken
// brick (over 2 units across and 1.28 high), along the channel between the top wall and the
// first row (1.3 units high) and up any column the level leaves empty. So a breakable brick can
// be reached when a path of empty cells and breakable bricks (each broken in turn) joins it to
// the open space below the field; the channel above the field counts once such a path reaches
// it. A fixed brick stays under an ordinary ball, so it ends every path.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "games/bricks/brick_field_plan.h"

namespace pel::bricks {

// Per brick of `plan.bricks` (same order): whether an ordinary ball can reach it. Fixed bricks
// count as reached when a ball can touch them.
std::vector<bool> ReachableBricks(const BrickFieldPlan& plan, BrickGrid grid = {});

// True when every breakable brick of the plan can be reached.
bool EveryBreakableBrickReachable(const BrickFieldPlan& plan, BrickGrid grid = {});

// Makes the fewest fixed bricks breakable so that every breakable brick can be reached, and
// returns how many it changed (0 for a field that needs nothing: that plan is left as it is).
// Only `fixed` changes; positions, templates and pickups stay. The choice is deterministic:
// the same plan is always opened the same way.
int OpenWalledInBricks(BrickFieldPlan& plan, BrickGrid grid = {});

// The field the spawner lays out: the seeded plan of `PlanBrickField` (same arguments, same
// draws), opened where it walls breakable bricks in.
BrickFieldPlan PlanPlayableBrickField(const std::vector<BrickLevelData>& levels, int64_t levelIndex, Random& random,
                                      int prefabCount, int pickupPrefabCount, BrickGrid grid = {});

}  // namespace pel::bricks
