/*
 * Keeps the platform column filled ahead of the cat and trimmed behind the camera. The start
 * queues the initial platform and runs a first top-up; after that each frame tests only the front
 * of the queue and may start another top-up. The cursor ties the two together: each draw moves it
 * up, and the near-top test measures the cat against it.
 */
#include "games/jumpycat/level_generator.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace pel {

void LevelGenerator::OnStart() {
    platforms.push_back(initialPlatform);
    cursor.spawnPosition = Transform().LocalPosition();
    SpawnPlatforms();
}

bool LevelGenerator::CatY(float& y) const {
    if (!player) return false;
    y = player->Transform().WorldPosition().y;
    return true;
}

void LevelGenerator::SpawnPlatforms() {
    if (platformPrefab.empty()) return;
    Random& random = GetRandom();
    Engine& engine = GetEngine();
    const glm::quat noRotation(1.f, 0.f, 0.f, 0.f);
    float catY = 0.f;
    const bool withCat = CatY(catY);
    ColumnSteps steps{levelWidth, minY, maxY};
    for (int32_t placed = 0;; ++placed) {
        // Tested again on each pass because the cursor climbs with every draw, while the cat's
        // height is read once before the loop.
        const bool nearTop = withCat && CatNearColumnTop(cursor.spawnPosition.y, catY);
        if (!TopUpGoesOn(platforms.size(), numberOfPlatforms, placed, nearTop)) break;
        const PlannedPlatform next = DrawPlatform(random, cursor, steps, static_cast<int>(platformPrefab.size()),
                                                  static_cast<int>(boosts.size()));
        // DrawPlatform may lower minY in the local copy, so it is written back for later top-ups.
        minY = steps.minY;
        const auto& prefab = platformPrefab[static_cast<size_t>(next.prefab)];
        if (!prefab) break;  // a missing kind ends this top-up rather than looping for ever
        Entity& clone = engine.Clone(prefab->GetEntity(), next.position, noRotation);
        clone.SetActive(true);
        if (next.mirrored) {
            glm::vec3 s = clone.Transform().LocalScale();
            clone.Transform().SetLocalScale({-s.x, s.y, s.z});
        }
        platforms.emplace_back(clone.Get<Platform>());
        if (next.boost >= 0) {
            if (const auto& boost = boosts[static_cast<size_t>(next.boost)]) {
                // The pickup hangs on the clone, so it moves with its platform; an x of 0 keeps it
                // centred on a mirrored one too.
                Entity& pickup = engine.Clone(*boost, clone);
                pickup.Transform().SetLocalPosition({0.f, boostsOffset, 0.f});
                pickup.SetActive(true);
            }
        }
    }
}

void LevelGenerator::FrameTick() {
    if (platforms.empty()) return;
    Camera* cam = Camera::Main(GetEngine());
    if (!cam) return;
    const Ref<Platform>& lowest = platforms.front();
    bool leaves = true;
    // An empty entry skips this block and is dropped without scoring.
    if (lowest) {
        leaves = LeavesBelowCamera(lowest->Transform().WorldPosition().y, cam->Transform().WorldPosition().y);
        if (leaves) {
            if (!lowest->destroyed() && player) player->AddScorePoint();
            GetEngine().Destroy(lowest->GetEntity());
        }
    }
    if (leaves) {
        platforms.pop_front();
        if (platforms.size() < static_cast<size_t>(kTopUpBelow)) {
            SpawnPlatforms();
            // The top-up just run has already tested the cat against the column's top, so the
            // check below would repeat it.
            return;
        }
    }
    float catY = 0.f;
    if (CatY(catY) && CatNearColumnTop(cursor.spawnPosition.y, catY)) SpawnPlatforms();
}

void LevelGenerator::DumpFields(FieldSink& out) const {
    out.Field("platforms", static_cast<int>(platforms.size()));
    out.Field("totalSpawned", cursor.totalSpawned);
    out.Field("numberOfPlatforms", numberOfPlatforms);
    out.Field("spawnPosition", cursor.spawnPosition);
}

}  // namespace pel
