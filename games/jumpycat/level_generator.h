#pragma once
// The jumper's endless column of platforms. On start it fills the column up to
// `numberOfPlatforms` above the starting platform: each step up is a random height in
// [minY, maxY], at a random x in [-levelWidth, levelWidth], of a random kind, mirrored about
// half the time; from the 11th platform on, 2 in 98 carry a pickup (rocket or clock) above
// them. Every frame it looks at the lowest platform only: once it is more than
// JumpyCat::appRun.worldHeight below the camera it goes (scoring its point unless it broke, which
// scored already), and when fewer than 20 are left the column is topped up again from where
// the last platform was placed. It is topped up too whenever the cat comes within reach of its
// top (kTopUpReach), so the climb never ends on a last platform: a column whose top platforms
// lie close together keeps more than 20 platforms while the camera stops rising under its top.
// At most one platform goes per frame, and no frame but a top-up frame creates platforms. The
// rules themselves are in platform_column.h.

#include <cstdint>
#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "games/jumpycat/jumpy_cat.h"
#include "games/jumpycat/platform_column.h"
#include "games/jumpycat/platform.h"
#include "platform/core/component.h"

namespace pel {

class LevelGenerator : public Component {
public:
    // Set by the scene.
    std::vector<Ref<Platform>> platformPrefab;  // the platform kinds; not empty
    int32_t numberOfPlatforms = 200;            // platforms in the column after a top-up
    float levelWidth = 3.f;
    float minY = 0.2f;
    float maxY = 1.5f;
    // The live platforms, lowest (oldest) first.
    std::deque<Ref<Platform>> platforms;
    Ref<Platform> initialPlatform;
    Ref<JumpyCat> player;
    std::vector<Ref<Entity>> boosts;            // pickup templates; not empty

    void OnStart() override;
    void FrameTick() override;
    void DumpFields(FieldSink& out) const override;

    // Read-only views.
    glm::vec3 SpawnPosition() const { return cursor.spawnPosition; }
    float BoostsOffset() const { return boostsOffset; }
    int32_t TotalSpawned() const { return cursor.totalSpawned; }

private:
    void SpawnPlatforms();
    // The cat's height, or none without a cat.
    bool CatY(float& y) const;

    ColumnCursor cursor;                        // the last platform's place, platforms placed
    float boostsOffset = 7.6f;                  // pickup height above its platform, platform space
};

}  // namespace pel
