/*
 * Applies caught pickups to the racket and the balls, and fires the laser guns. A plate hands its
 * overlaps to OnTrigger, which plays the pickup's sound, passes its type to ApplyPickup and
 * destroys it. Ball effects go through the list of balls in BricksSpawner, while the racket's size
 * is simply which entry of rackets is active. ApplyPickup switches the guns on and stamps the
 * clock that FrameTick checks to switch them off. Catching and firing both stop while game over is
 * shown.
 */
#include "games/bricks/bricks_racket.h"

#include <algorithm>

#include "games/bricks/bricks_ball.h"
#include "games/bricks/bricks_spawner.h"
#include "platform/audio/audio_source.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics2d/physics2d.h"

namespace pel::bricks {

namespace {
bool Shown(const Ref<Entity>& e) { return e && e->ActiveSelf(); }
bool GameOverShown() { return BricksSpawner::Instance && BricksSpawner::Instance->GameOverShown(); }
}  // namespace

int BricksRacket::ShownRacketIndex() const {
    for (int i = static_cast<int>(rackets.size()) - 1; i >= 0; --i)
        if (Shown(rackets[static_cast<size_t>(i)])) return i;
    return -1;
}

Entity* BricksRacket::ShownRacket() const {
    const int i = ShownRacketIndex();
    return i < 0 ? nullptr : rackets[static_cast<size_t>(i)].Get();
}

// Hides the whole list first, so at most one size is left showing. An index out of range or an
// empty entry leaves none.
void BricksRacket::ShowOnlyRacket(int index) {
    for (auto& r : rackets)
        if (r) r->SetActive(false);
    if (index >= 0 && index < static_cast<int>(rackets.size()) && rackets[static_cast<size_t>(index)])
        rackets[static_cast<size_t>(index)]->SetActive(true);
}

void BricksRacket::OnRacketHit() {
    if (racketHitSound) racketHitSound->Play();
}

void BricksRacket::OnTrigger(Collider2D* collision) {
    // During game over the pickup is neither applied nor destroyed here; it keeps falling.
    if (!collision || GameOverShown()) return;
    Entity& other = collision->GetEntity();
    Log::Info("Trigger: {}", other.Name());
    BrickPickup* pickup = other.Get<BrickPickup>();
    if (!pickup) return;
    if (pickup->sound) pickup->sound->Play();
    ApplyPickup(pickup->brickPickupType);
    GetEngine().Destroy(other);
}

// Without a spawner the ball effects do nothing, but resizing the racket and the laser still work.
void BricksRacket::ApplyPickup(BrickPickup::BrickPickupType type) {
    using T = BrickPickup::BrickPickupType;
    BricksSpawner* spawner = BricksSpawner::Instance.Get();
    auto eachBall = [&](auto&& fn) {
        if (!spawner) return;
        for (auto& ball : spawner->balls)
            if (ball) fn(*ball);
    };
    const int count = static_cast<int>(rackets.size());
    switch (type) {
        case T::InstantiateBall: {
            if (!spawner || !spawner->ballPrefab) break;
            Entity& e = GetEngine().Clone(spawner->ballPrefab->GetEntity(), GetEntity());
            // The clone is a child of the racket, as the spawn spot is, so the local position can
            // be copied directly.
            if (ballSpawnPos) e.Transform().SetLocalPosition(ballSpawnPos->Transform().LocalPosition());
            if (auto* ball = e.Get<BricksBall>()) {
                // Cleared before the clone is activated below, so that BricksBall::OnStart finds
                // it false and sends the ball flying instead of attaching it.
                ball->magnetized = false;
                if (ball->rb) ball->rb->SetVelocity({ball->initialVelocity.x, ball->initialVelocity.y});
            }
            e.SetActive(true);
            break;
        }
        case T::ScaleUpBall:
            // Scaling starts from defaultScale, not the current scale, so repeats do not add up:
            // two of these still give 2 times, and a ScaleDownBall afterwards gives 0.7 times.
            eachBall([](BricksBall& b) { b.Transform().SetLocalScale(b.defaultScale * 2.f); });
            break;
        case T::ScaleDownBall:
            eachBall([](BricksBall& b) { b.Transform().SetLocalScale(b.defaultScale * 0.7f); });
            break;
        case T::ScaleUpRacket: {
            int k = ShownRacketIndex();
            if (k < 0) k = 1;
            // With three sizes, index 1 goes to 2, and a further pickup stays at min(3, 2) = 2.
            // When no size is shown, index 1 is taken as the current one.
            ShowOnlyRacket(std::min(k + 1, count - 1));
            break;
        }
        case T::ScaleDownRacket: {
            int k = ShownRacketIndex();
            if (k < 0) k = 1;
            ShowOnlyRacket(std::max(k - 1, 0));
            break;
        }
        case T::Fireball:
            eachBall([](BricksBall& b) { b.EnterFireballMode(); });
            break;
        case T::Laser:
            // Guns of the hidden sizes are switched on too, so a racket that changes size while
            // the laser runs still has its guns.
            for (int k = 0; k < count && k < static_cast<int>(lasers.size()); ++k) {
                auto& pair = lasers[static_cast<size_t>(k)];
                if (pair.Item1) pair.Item1->SetActive(true);
                if (pair.Item2) pair.Item2->SetActive(true);
            }
            // A second Laser pickup restarts the ten seconds; it does not add to them.
            _laserEnableTime = GetTime().GameClock();
            break;
        case T::None:
        default:
            break;
    }
}

void BricksRacket::FrameTick() {
    if (GameOverShown()) return;
    // Counts down even while the guns are off, so it is usually below zero by the time they come
    // on and the first pair fires at once.
    _delta -= GetTime().FrameTime();
    const double now = GetTime().GameClock();
    for (auto& pair : lasers) {
        if (now - _laserEnableTime > kLaserSeconds) {
            if (pair.Item1) pair.Item1->SetActive(false);
            if (pair.Item2) pair.Item2->SetActive(false);
        }
        // An active gun is not enough: its racket must be the shown one, or the hidden sizes would
        // fire as well.
        if (_delta < 0.f && pair.Item1 && pair.Item1->Parent() && pair.Item1->Parent()->ActiveSelf() &&
            pair.Item1->ActiveSelf() && brickLaser) {
            Engine& engine = GetEngine();
            engine.Clone(*brickLaser, pair.Item1->Transform().WorldPosition()).SetActive(true);
            ++shotsFired;
            if (pair.Item2) {
                engine.Clone(*brickLaser, pair.Item2->Transform().WorldPosition()).SetActive(true);
                ++shotsFired;
            }
            // Being positive again, the timer also blocks the remaining pairs in this loop. With
            // frames of 0.03 s it runs 0.1, 0.07, 0.04, 0.01, -0.02, so the next pair leaves on
            // the fourth frame.
            _delta = kFireInterval;
        }
    }
}

void BricksRacket::DumpFields(FieldSink& out) const {
    out.Field("racketSize", ShownRacketIndex());
    out.Field("_laserEnableTime", _laserEnableTime);
    out.Field("_delta", _delta);
    out.Field("shotsFired", shotsFired);
}

}  // namespace pel::bricks
