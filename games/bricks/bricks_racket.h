#pragma once
// The racket: its entity carries the racket sizes (one shown at a time, smallest first), the
// laser guns of each size and the balls riding on it. It applies the pickups its plates catch
// and, while the guns are on, fires a pair of shots every 0.1 s.

#include <vector>

#include "games/bricks/brick_pickup.h"
#include "platform/core/component.h"

namespace pel {
class AudioSource;
class Collider2D;
}  // namespace pel

namespace pel::bricks {

class BricksRacket : public Component {
public:
    // The two guns of one racket size (children of that racket).
    struct BrickLaser {
        Ref<Entity> Item1;
        Ref<Entity> Item2;
    };

    static constexpr double kLaserSeconds = 10.0;  // guns stay on after the last Laser pickup
    static constexpr float kFireInterval = 0.1f;   // seconds between pairs of shots

    Ref<Entity> ballSpawnPos;          // its local position is where a new ball is placed
    Ref<AudioSource> racketHitSound;   // played when a ball touches the plate
    std::vector<Ref<Entity>> rackets;  // sizes, smallest to largest
    std::vector<BrickLaser> lasers;    // one pair per racket size, same order
    Ref<Entity> brickLaser;            // shot template

    double _laserEnableTime = 0.0;     // game clock of the last Laser pickup
    float _delta = 0.f;                // seconds until the next pair may fire
    int shotsFired = 0;                // shots made in this scene

    // A collider entered a plate's trigger area.
    void OnTrigger(Collider2D* collision);
    void OnRacketHit();
    void FrameTick() override;

    // Index of the last shown racket size, or -1.
    int ShownRacketIndex() const;
    Entity* ShownRacket() const;
    void ApplyPickup(BrickPickup::BrickPickupType type);

    void DumpFields(FieldSink& out) const override;

private:
    void ShowOnlyRacket(int index);
};

}  // namespace pel::bricks
