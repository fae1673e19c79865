#pragma once
// Repeating textures for devices that only sample inside [0, 1]: a triangle whose texture
// coordinates run past the edge is cut along the tile borders, and each piece gets
// coordinates shifted back into [0, 1]. Used for scrolling grounds and backgrounds.

#include <vector>

#include "platform/render/render_device.h"

namespace pel {

// Appends plain triples of vertices to `out` (indices may be empty for plain triples).
// A triangle spanning more than `maxTiles` tiles is clamped instead of cut.
void SplitForRepeat(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                    std::vector<Vertex>& out, int maxTiles = 256);

}  // namespace pel

namespace pel {

// Indexed quads (triangles a, b, c and a, c, d) shaped as parallelograms with one colour and
// texture coordinates running along their edges are cut into one quad per tile: 4 vertices and
// 6 indices each in `quadVertices` / `quadIndices`, in the source's corner order. Everything else
// is cut as triangles into plain triples in `triangles`.
void SplitQuadsForRepeat(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                         std::vector<Vertex>& quadVertices, std::vector<int>& quadIndices,
                         std::vector<Vertex>& triangles, int maxTiles = 256);

}  // namespace pel
