#pragma once
// The rules of the jumper's platform column as plain functions, shared by LevelGenerator and the
// checks that deal thousands of columns without a scene: how one platform is drawn, when a
// platform leaves below the camera, and when the column is topped up.

#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

namespace pel {

class Random;

// One platform as drawn: where it goes, its kind, whether it is mirrored, its pickup.
struct PlannedPlatform {
    glm::vec3 position{0.f};
    int prefab = 0;       // index into the platform kinds
    bool mirrored = false;
    int boost = -1;       // index into the pickups, -1 for none
};

// Where the column has got to: the place of the last platform and how many were placed.
struct ColumnCursor {
    glm::vec3 spawnPosition{0.f};
    int32_t totalSpawned = 0;
};

struct ColumnSteps {
    float levelWidth = 3.f;  // x lies in [-levelWidth, levelWidth]
    float minY = 0.2f;       // range of the step up from one platform to the next
    float maxY = 1.5f;
};

inline constexpr int32_t kFirstPickupPlatform = 11;
// The column is topped up once a removal leaves fewer than this many platforms...
inline constexpr int32_t kTopUpBelow = 20;
// ...and whenever its top platform is less than this far above the cat. A bounce lands the cat
// at most 6.2 units above the platform it left, 5.4 above its own centre as it stands there, so
// the column grows before the cat could land on its last platform.
inline constexpr float kTopUpReach = 8.f;

// Draws the next platform in the generator's order: the step up in [minY, maxY], x in
// [-levelWidth, levelWidth], the kind, the mirror (48 in 98), and from the 11th platform on the
// pickup chance (2 in 98) and, when it comes up and there are pickups, which one. Moves the
// cursor up to the new platform; lowers `steps.minY` to `maxY` when it was above it.
PlannedPlatform DrawPlatform(Random& random, ColumnCursor& cursor, ColumnSteps& steps, int prefabCount,
                             int boostCount);

// A platform this far below the camera (world y minus the camera's y) leaves the column.
bool LeavesBelowCamera(float platformY, float cameraY);

// Whether the cat has come within reach of the column's top (the last platform's y).
bool CatNearColumnTop(float columnTop, float catY);

// Whether a top-up goes on: until the column holds `numberOfPlatforms`, and past that while
// the cat is within reach of its top, at most `numberOfPlatforms` more in one top-up (so a
// column whose steps cannot rise does not fill for ever).
bool TopUpGoesOn(size_t platforms, int32_t numberOfPlatforms, int32_t placedInThisTopUp, bool catNearTop);

}  // namespace pel
