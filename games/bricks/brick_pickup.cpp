/*
 * Sizes a pickup to the field when it starts and removes it once it has fallen out of play. Both
 * steps read the shared BricksSpawner instance: its scale factor at start, its bottom border on
 * every frame.
 */
#include "games/bricks/brick_pickup.h"

#include "games/bricks/bricks_spawner.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"

namespace pel::bricks {

std::string_view BrickPickupTypeName(BrickPickup::BrickPickupType type) {
    using T = BrickPickup::BrickPickupType;
    switch (type) {
        case T::None: return "None";
        case T::InstantiateBall: return "InstantiateBall";
        case T::ScaleUpBall: return "ScaleUpBall";
        case T::ScaleDownBall: return "ScaleDownBall";
        case T::ScaleUpRacket: return "ScaleUpRacket";
        case T::ScaleDownRacket: return "ScaleDownRacket";
        case T::Fireball: return "Fireball";
        case T::Laser: return "Laser";
    }
    // Reached when a value cast to the enum matches no enumerator.
    return "None";
}

void BrickPickup::OnStart() {
    const float factor = BricksSpawner::Instance ? BricksSpawner::Instance->scaleFactorX : 1.f;
    const float x = Transform().LocalScale().x;
    // x feeds both axes, so the capsule keeps its proportions: a scale of 1 with factor 0.8
    // becomes 0.8 by 0.8.
    Transform().SetLocalScale({x * factor, x * factor, 1.f});
}

void BrickPickup::FrameTick() {
    BricksSpawner* spawner = BricksSpawner::Instance.Get();
    // With no spawner or border there is no height to compare with, so the pickup stays.
    if (!spawner || !spawner->bottomBorder) return;
    if (Transform().WorldPosition().y < spawner->bottomBorder->Transform().WorldPosition().y)
        GetEngine().Destroy(GetEntity());
}

void BrickPickup::DumpFields(FieldSink& out) const {
    out.Field("brickPickupType", BrickPickupTypeName(brickPickupType));
}

}  // namespace pel::bricks
