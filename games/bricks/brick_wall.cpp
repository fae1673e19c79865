/*
 * Plays the wall sound when a ball reports a hit and destroys laser shots that reach the wall. The
 * ball calls OnWallHit from its own contact handler, while shots arrive through OverlapBegin.
 */
#include "games/bricks/brick_wall.h"

#include "games/bricks/brick_laser.h"
#include "platform/audio/audio_source.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"

namespace pel::bricks {

std::string_view BrickWallTypeName(BrickWall::BrickWallType type) {
    return type == BrickWall::BrickWallType::Top ? "Top" : "Side";
}

void BrickWall::OnWallHit() {
    if (sound) sound->Play();
}

// The BrickLaser check leaves other overlapping entities, such as a falling pickup, alone.
void BrickWall::OverlapBegin(const Overlap& overlap) {
    Entity* other = overlap.otherEntity.Get();
    if (other && other->Get<BrickLaser>()) GetEngine().Destroy(*other);
}

void BrickWall::DumpFields(FieldSink& out) const { out.Field("brickWallType", BrickWallTypeName(brickWallType)); }

}  // namespace pel::bricks
