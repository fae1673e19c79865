/*
 * Resolves hits from balls and laser shots through one break path. OverlapBegin turns a shot into
 * OnHit with a null ball, and OnHit updates the spawner before it destroys its own entity.
 */
#include "games/bricks/brick.h"

#include "games/bricks/brick_laser.h"
#include "games/bricks/bricks_ball.h"
#include "games/bricks/bricks_spawner.h"
#include "platform/audio/audio_source.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/render/particle_emitter.h"

namespace pel::bricks {

void Brick::OnHit(BricksBall* brickBall) {
    // A brick hit twice in one physics step (two balls, a ball and a shot) breaks once.
    if (!Alive() || GetEntity().Destroyed()) return;
    BricksSpawner* spawner = BricksSpawner::Instance.Get();
    if (spawner && spawner->GameOverShown()) return;

    // A null ball fails this test, which is how a shot gets past it to break a fixed brick.
    if (!breakable && brickBall && !brickBall->InFireballMode()) {
        if (hitSound) hitSound->Play();
        return;
    }
    if (hitSound) hitSound->Play();
    if (spawner) {
        // Must run before CheckForWin, so the list no longer holds this brick when the check is
        // made; dead references are swept out too.
        std::erase_if(spawner->brickInstances, [this](const Ref<Brick>& b) { return b.Get() == this || !b; });
        spawner->CheckForWin();
    }
    Engine& engine = GetEngine();
    const glm::vec3 at = Transform().WorldPosition();
    if (particle) {
        Entity& burst = engine.Clone(*particle, at);
        if (auto* emitter = burst.Get<ParticleEmitter>()) emitter->startColor = particleColor;
        burst.SetActive(true);
        engine.Destroy(burst, kBurstLifetime);
    }
    if (pickupPrefab) engine.Clone(*pickupPrefab, at).SetActive(true);
    engine.Destroy(GetEntity());
}

void Brick::OverlapBegin(const Overlap& overlap) {
    Entity* other = overlap.otherEntity.Get();
    if (!other || !other->Get<BrickLaser>()) return;
    OnHit(nullptr);
    // The shot is used up even when OnHit returned early, as on an already broken brick.
    GetEngine().Destroy(*other);
}

void Brick::DumpFields(FieldSink& out) const {
    out.Field("breakable", breakable);
    out.Field("hasPickup", static_cast<bool>(pickupPrefab));
}

}  // namespace pel::bricks
