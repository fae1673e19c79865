#pragma once
// Marks an entity that belongs to its scene's playfield: what must always be wholly on screen
// (a target, the bow, the player, the trunk). It changes nothing by itself; the scene fits its
// camera to the playfield (Camera::playfield) and tests and outside checks find the marked
// entities in scene dumps (`components` lists "PlayfieldPart", its field `part` is true) and
// read their `screenRect`, children included.

#include "platform/core/component.h"
#include "platform/core/dump.h"

namespace pel {

class PlayfieldPart : public Component {
public:
    // Copies of the entity (Clone) are parts too; false for a prefab that is on show itself
    // while its copies start out of sight (a block that slides in from the side).
    bool copiesToo = true;
    bool part = true;

    PlayfieldPart() = default;
    PlayfieldPart(const PlayfieldPart& other)
        : Component(other), copiesToo(other.copiesToo), part(other.part && other.copiesToo) {}

    void DumpFields(FieldSink& out) const override { out.Field("part", part); }
};

}  // namespace pel
