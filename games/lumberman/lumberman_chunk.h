#pragma once
// One piece of the Lumberman trunk. The template says which side carries a branch; each piece
// also carries a 2D body that stays out of the simulation until the piece is chopped off.

#include "platform/core/component.h"

namespace pel {

class LumbermanChunk : public Component {
public:
    enum class LumbermanChunkType { Empty = 0, Left = 1, Right = 2 };

    LumbermanChunkType ChunkType = LumbermanChunkType::Empty;  // set by the template

    // Bound by animations; does nothing.
    void DestroyChunk() {}
    void DumpFields(FieldSink& out) const override;
};

const char* LumbermanChunkTypeName(LumbermanChunk::LumbermanChunkType type);

}  // namespace pel
