#pragma once
// Drawing less of a picture's see-through border. A sprite's picture is often mostly clear
// around its shape (a cloud, a hill with sky above it, a glow): blending those texels changes
// no pixel, yet the rasteriser shades every one of them. A quad is cut down to the part of its
// picture that has any texel with alpha above zero (and one texel more on each side, which
// linear filtering may still reach), its corners moved along its own edges: every pixel it
// still covers gets the same texture coordinate and colour as before, and every pixel it no
// longer covers would have received a fully clear texel.

#include <vector>

#include "platform/render/render_device.h"

namespace pel {

// The texels of a `width` x `height` RGBA picture (`pitch` bytes a row, alpha in byte 3 of
// every texel) with alpha above zero: x0, y0, x1, y1 with x1 and y1 one past the last column and
// row, from the top-left; x1 <= x0 when every texel is clear.
struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const TexelBox&) const = default;
};
TexelBox VisibleTexels(const uint8_t* rgba, int width, int height, int pitch);
// Both boxes' texels (for a picture made in bands).
TexelBox Join(const TexelBox& a, const TexelBox& b);

// A rectangle of the picture whose texels are all opaque (alpha 255), grown from its middle
// texel a row or a column at a time while the new one is all opaque: the whole picture when
// every texel is opaque, most of a card with round corners, the square inside a disc. Empty when
// the middle texel is not opaque.
TexelBox SolidTexels(const uint8_t* rgba, int width, int height, int pitch);

// The pixels an upright quad (four vertices, indices a, b, c, a, c, d; mirrored or not) covers
// with opaque texels of its picture whatever lies under it: those whose centres sample only
// `solid` texels, one texel in from its edges for linear filtering. From the bottom-left, in
// whole pixels; false when the quad is not upright, its colour is not one opaque colour, or no
// pixel qualifies.
bool SolidPixels(const Vertex* vertices, int vertexCount, const int* indices, int indexCount, glm::ivec2 size,
                 const TexelBox& solid, ClipRect& out);

// Quads (indices a, b, c, a, c, d over four vertices of their own, as sprites draw) of a picture
// `size` texels large whose visible texels are `visible`: each quad that is a parallelogram with
// one colour and texture coordinates along its edges is cut to the visible texels, into
// `out` (a copy of `vertices`, changed where a quad was cut; a quad with nothing visible shrinks
// to a point). False, with `out` untouched, when no quad could be cut.
bool TrimQuads(const Vertex* vertices, int vertexCount, const int* indices, int indexCount, glm::ivec2 size,
               const TexelBox& visible, std::vector<Vertex>& out);

}  // namespace pel
