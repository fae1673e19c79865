#pragma once
// One row of the Brick Breaker level table, the 14-row table itself, and the stored level
// number ("BrickBreakerLevel") as the game reads and raises it.

#include <cstdint>
#include <vector>

#include "games/bricks/brick_pickup.h"

namespace pel {
class Prefs;
}

namespace pel::bricks {

struct BrickLevelData {
    int32_t sideSpacing = 0;  // columns left empty at each side of the grid
    int32_t spacingX = 0;
    int32_t spacingY = 0;
    int32_t height = 0;       // rows of bricks
    int32_t vertical = 0;     // 1: one template per column, otherwise one per row
    int32_t pickupsCount = 0; // random pickups, used only when pickupTypes is empty
    std::vector<BrickPickup::BrickPickupType> pickupTypes;  // exactly these pickups when set
    int32_t fixedBlockChance = 0;  // a brick is fixed when a draw in [0, 100) is <= this

    BrickLevelData() = default;
    BrickLevelData(int32_t sideSpacing, int32_t spacingX, int32_t spacingY, int32_t height, int32_t vertical,
                   std::vector<BrickPickup::BrickPickupType> pickupTypes, int32_t pickupsCount,
                   int32_t fixedBlockChance);
};

// The 14 hand-made levels; indices at and beyond its size are generated.
std::vector<BrickLevelData> BrickLevelTable();

inline constexpr const char* kBrickLevelKey = "BrickBreakerLevel";

// The level to play from the stored value: a negative value (a damaged or hand-edited store)
// plays level 0, with an info line.
int32_t ReadBrickLevel(const Prefs& prefs);
// Stores the level after the one being played (never wraps past the largest integer).
void StoreNextBrickLevel(Prefs& prefs);

}  // namespace pel::bricks
