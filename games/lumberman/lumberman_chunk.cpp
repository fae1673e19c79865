/*
 * Gives trunk pieces a readable form for field dumps by turning the branch side into text.
 */
#include "games/lumberman/lumberman_chunk.h"

#include "platform/core/dump.h"

namespace pel {

const char* LumbermanChunkTypeName(LumbermanChunk::LumbermanChunkType type) {
    switch (type) {
        case LumbermanChunk::LumbermanChunkType::Empty: return "Empty";
        case LumbermanChunk::LumbermanChunkType::Left: return "Left";
        case LumbermanChunk::LumbermanChunkType::Right: return "Right";
    }
    // Reached when the value matches none of the enumerators, such as a bad cast.
    return "Unknown";
}

void LumbermanChunk::DumpFields(FieldSink& out) const { out.Field("ChunkType", LumbermanChunkTypeName(ChunkType)); }

}  // namespace pel
