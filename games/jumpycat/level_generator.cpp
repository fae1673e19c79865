/*
 * Keeps a queue of platforms: SpawnPlatforms pushes clones on at the back, and FrameTick retires
 * the front one once the camera has left it behind. The spawnPosition member survives between
 * top-ups, so a new batch climbs on from the last height used. OnStart has to push the starting
 * platform first, because the queue's order is what makes its front the lowest.
 */
#include "games/jumpycat/level_generator.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace pel {

void LevelGenerator::OnStart() {
    platforms.push_back(initialPlatform);
    spawnPosition = Transform().LocalPosition();
    SpawnPlatforms();
}

void LevelGenerator::SpawnPlatforms() {
    if (platformPrefab.empty()) return;
    Random& random = GetRandom();
    Engine& engine = GetEngine();
    const glm::quat noRotation(1.f, 0.f, 0.f, 0.f);
    // The starting platform counts too: with numberOfPlatforms at 200, the first fill makes 199
    // clones.
    while (platforms.size() < static_cast<size_t>(numberOfPlatforms)) {
        spawnPosition.y += random.Range(minY, maxY);
        spawnPosition.x = random.Range(-levelWidth, levelWidth);
        // The integer Range must leave out its upper bound, or size() would index past the end.
        const auto& prefab = platformPrefab[static_cast<size_t>(random.Range(0, static_cast<int>(platformPrefab.size())))];
        if (!prefab) break;  // a missing kind ends this top-up rather than looping for ever
        Entity& clone = engine.Clone(prefab->GetEntity(), spawnPosition, noRotation);
        clone.SetActive(true);
        if (random.Range(0, 98) < 48) {
            glm::vec3 s = clone.Transform().LocalScale();
            clone.Transform().SetLocalScale({-s.x, s.y, s.z});
        }
        platforms.emplace_back(clone.Get<Platform>());
        if (minY > maxY) minY = maxY;
        ++totalSpawned;
        if (totalSpawned >= kFirstPickupPlatform && random.Range(0, 98) < 2 && !boosts.empty()) {
            const auto& boost = boosts[static_cast<size_t>(random.Range(0, static_cast<int>(boosts.size())))];
            if (boost) {
                Entity& pickup = engine.Clone(*boost, clone);
                pickup.Transform().SetLocalPosition({0.f, boostsOffset, 0.f});
                pickup.SetActive(true);
            }
        }
    }
}

void LevelGenerator::FrameTick() {
    if (platforms.empty()) return;
    Camera* cam = Camera::Main();
    if (!cam) return;
    const Ref<Platform>& lowest = platforms.front();
    if (lowest) {
        float below = lowest->Transform().WorldPosition().y - cam->Transform().WorldPosition().y;
        // The difference is negative under the camera: platform at 3, camera at 20 gives -17,
        // which stays while worldHeight is 17 or more.
        if (below >= -JumpyCat::worldHeight) return;
        if (!lowest->destroyed() && player) player->AddScorePoint();
        GetEngine().Destroy(lowest->GetEntity());
    }
    // An empty reference is popped as well, without a point, so it cannot block the queue.
    platforms.pop_front();
    if (platforms.size() < static_cast<size_t>(kTopUpBelow)) SpawnPlatforms();
}

void LevelGenerator::DumpFields(FieldSink& out) const {
    out.Field("platforms", static_cast<int>(platforms.size()));
    out.Field("totalSpawned", totalSpawned);
    out.Field("numberOfPlatforms", numberOfPlatforms);
    out.Field("spawnPosition", spawnPosition);
}

}  // namespace pel
