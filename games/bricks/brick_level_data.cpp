/*
 * Fills the hand-made level rows and guards the stored level number: reading and raising both take
 * a negative value as 0, so the level stored next follows the one that was played.
 */
#include "games/bricks/brick_level_data.h"

#include <limits>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace pel::bricks {

BrickLevelData::BrickLevelData(int32_t sideSpacing_, int32_t spacingX_, int32_t spacingY_, int32_t height_,
                               int32_t vertical_, std::vector<BrickPickup::BrickPickupType> pickupTypes_,
                               int32_t pickupsCount_, int32_t fixedBlockChance_)
    : sideSpacing(sideSpacing_),
      spacingX(spacingX_),
      spacingY(spacingY_),
      height(height_),
      vertical(vertical_),
      pickupsCount(pickupsCount_),
      pickupTypes(std::move(pickupTypes_)),
      fixedBlockChance(fixedBlockChance_) {}

std::vector<BrickLevelData> BrickLevelTable() {
    using T = BrickPickup::BrickPickupType;
    // Values follow the constructor's order. The first row keeps 2 columns empty at each side, has
    // 3 rows of bricks and drops the one listed pickup; its pickup count of 0 plays no part,
    // because the type list is set.
    return {
        {2, 1, 1, 3, 0, {T::InstantiateBall}, 0, 4},
        {1, 1, 1, 4, 0, {}, 2, 4},
        {1, 1, 1, 5, 0, {T::InstantiateBall, T::ScaleDownRacket, T::Fireball}, 0, 4},
        {0, 0, 0, 5, 0, {}, 4, 4},
        {0, 0, 0, 6, 1, {}, 6, 12},
        {0, 0, 0, 7, 0, {}, 7, 4},
        {0, 0, 0, 8, 0, {}, 8, 4},
        {0, 0, 0, 9, 0, {}, 9, 4},
        {0, 0, 0, 10, 1, {}, 10, 4},
        {0, 0, 0, 11, 0, {}, 10, 4},
        {0, 0, 0, 12, 0, {}, 10, 4},
        {0, 0, 0, 13, 0, {}, 10, 4},
        {0, 0, 0, 14, 0, {}, 10, 4},
        {0, 0, 0, 15, 0, {}, 10, 4},
    };
}

int32_t ReadBrickLevel(const Prefs& prefs) {
    const int32_t stored = prefs.GetInt(kBrickLevelKey, 0);
    if (stored < 0) {
        Log::Info("BrickBreakerLevel {} is below 0, playing level 0", stored);
        return 0;
    }
    return stored;
}

void StoreNextBrickLevel(Prefs& prefs) {
    int32_t stored = prefs.GetInt(kBrickLevelKey, 0);
    // Matches ReadBrickLevel: a stored -5 is played as level 0, so 1 is stored next, not -4.
    if (stored < 0) stored = 0;
    // The largest integer stays as it is, since adding one would be signed overflow.
    if (stored < std::numeric_limits<int32_t>::max()) ++stored;
    prefs.RaiseInt(kBrickLevelKey, stored);
}

}  // namespace pel::bricks
