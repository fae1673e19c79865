#pragma once
// Marks an entity that belongs to its scene's playfield: what must always be wholly on screen
// (a target, the bow, the player, the trunk). It changes nothing by itself; the scene fits its
// camera to the playfield (Camera::playfield) and tests and outside checks find the marked
// entities in scene dumps (`components` lists "PlayfieldPart") and read their `screenRect`,
// children included.

#include "platform/core/component.h"

namespace pel {

class PlayfieldPart : public Component {};

}  // namespace pel
