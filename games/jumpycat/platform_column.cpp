/*
 * Decides how the column grows and shrinks from the values passed in; only the draw changes
 * anything, namely the cursor, the step range and the random sequence.
 */
#include "games/jumpycat/platform_column.h"

#include "games/jumpycat/jumpy_cat.h"
#include "platform/core/random.h"

namespace pel {

PlannedPlatform DrawPlatform(Random& random, ColumnCursor& cursor, ColumnSteps& steps, int prefabCount,
                             int boostCount) {
    PlannedPlatform p;
    cursor.spawnPosition.y += random.Range(steps.minY, steps.maxY);
    cursor.spawnPosition.x = random.Range(-steps.levelWidth, steps.levelWidth);
    p.position = cursor.spawnPosition;
    p.prefab = random.Range(0, prefabCount);
    p.mirrored = random.Range(0, 98) < 48;
    if (steps.minY > steps.maxY) steps.minY = steps.maxY;
    ++cursor.totalSpawned;
    // The chance is drawn before boostCount is tested, so an empty pickup list still uses up that
    // draw.
    if (cursor.totalSpawned >= kFirstPickupPlatform && random.Range(0, 98) < 2 && boostCount > 0)
        p.boost = random.Range(0, boostCount);
    return p;
}

bool LeavesBelowCamera(float platformY, float cameraY) { return platformY - cameraY < -JumpyCat::appRun.worldHeight; }

bool CatNearColumnTop(float columnTop, float catY) { return columnTop - catY < kTopUpReach; }

bool TopUpGoesOn(size_t platforms, int32_t numberOfPlatforms, int32_t placedInThisTopUp, bool catNearTop) {
    // With 19 of 200 left, 181 are placed here; near the top the same top-up may go on to 200.
    if (platforms < static_cast<size_t>(numberOfPlatforms)) return true;
    return catNearTop && placedInThisTopUp < numberOfPlatforms;
}

}  // namespace pel
