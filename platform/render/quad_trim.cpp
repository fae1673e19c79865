#include "platform/render/quad_trim.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pel {

TexelBox VisibleTexels(const uint8_t* rgba, int width, int height, int pitch) {
    TexelBox box{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * pitch;
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x)
            if (row[x * 4 + 3] != 0) {
                first = x;
                break;
            }
        if (first < 0) continue;
        for (int x = width - 1; x >= first; --x)
            if (row[x * 4 + 3] != 0) {
                last = x;
                break;
            }
        box.x0 = std::min(box.x0, first);
        box.x1 = std::max(box.x1, last + 1);
        box.y0 = std::min(box.y0, y);
        box.y1 = y + 1;
    }
    if (box.x1 <= box.x0) return TexelBox{};
    return box;
}

TexelBox Join(const TexelBox& a, const TexelBox& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

namespace {

// One quad: whether it is a parallelogram whose texture coordinates run along its edges, and
// the map from texture coordinates to positions.
struct QuadMap {
    glm::vec2 origin;  // the position at texture coordinate (0, 0)
    glm::vec2 du, dv;  // the position's change per unit of u and of v
    glm::vec2 uvMin, uvMax;
};

bool Near(glm::vec2 a, glm::vec2 b, float tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

bool MapOf(const Vertex* c[4], QuadMap& m) {
    for (int k = 1; k < 4; ++k)
        if (c[k]->color != c[0]->color) return false;
    m.uvMin = glm::min(glm::min(c[0]->uv, c[1]->uv), glm::min(c[2]->uv, c[3]->uv));
    m.uvMax = glm::max(glm::max(c[0]->uv, c[1]->uv), glm::max(c[2]->uv, c[3]->uv));
    if (m.uvMax.x - m.uvMin.x < 1e-6f || m.uvMax.y - m.uvMin.y < 1e-6f) return false;
    // Every corner at a corner of the texture rectangle, no two at the same one.
    int seen = 0;
    for (int k = 0; k < 4; ++k) {
        const bool atMinU = std::abs(c[k]->uv.x - m.uvMin.x) < 1e-6f, atMaxU = std::abs(c[k]->uv.x - m.uvMax.x) < 1e-6f;
        const bool atMinV = std::abs(c[k]->uv.y - m.uvMin.y) < 1e-6f, atMaxV = std::abs(c[k]->uv.y - m.uvMax.y) < 1e-6f;
        if (!(atMinU || atMaxU) || !(atMinV || atMaxV)) return false;
        seen |= 1 << ((atMaxU ? 1 : 0) + (atMaxV ? 2 : 0));
    }
    if (seen != 15) return false;
    // The affine map through three corners must carry the fourth.
    const glm::vec2 e1 = c[1]->uv - c[0]->uv, e2 = c[2]->uv - c[0]->uv;
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::abs(det) < 1e-12f) return false;
    const glm::vec2 p1 = c[1]->position - c[0]->position, p2 = c[2]->position - c[0]->position;
    m.du = (p1 * e2.y - p2 * e1.y) / det;
    m.dv = (p2 * e1.x - p1 * e2.x) / det;
    m.origin = c[0]->position - m.du * c[0]->uv.x - m.dv * c[0]->uv.y;
    auto at = [&](glm::vec2 uv) { return m.origin + m.du * uv.x + m.dv * uv.y; };
    const float tolerance = 0.01f + 1e-5f * (std::abs(m.du.x) + std::abs(m.du.y) + std::abs(m.dv.x) + std::abs(m.dv.y));
    return Near(at(c[3]->uv), c[3]->position, tolerance);
}

}  // namespace

bool TrimQuads(const Vertex* vertices, int vertexCount, const int* indices, int indexCount, glm::ivec2 size,
               const TexelBox& visible, std::vector<Vertex>& out) {
    if (!vertices || !indices || indexCount < 6 || indexCount % 6 != 0 || size.x <= 0 || size.y <= 0) return false;
    if (vertexCount != indexCount / 6 * 4) return false;
    // The visible texels and one more each side (linear filtering reads a neighbour), as texture
    // coordinates.
    const glm::vec2 texels(size);
    const glm::vec2 lo = glm::vec2(std::max(visible.x0 - 1, 0), std::max(visible.y0 - 1, 0)) / texels;
    const glm::vec2 hi = glm::vec2(std::min(visible.x1 + 1, size.x), std::min(visible.y1 + 1, size.y)) / texels;
    const bool nothing = visible.Empty();
    if (!nothing && visible.x0 <= 1 && visible.y0 <= 1 && visible.x1 >= size.x - 1 && visible.y1 >= size.y - 1)
        return false;  // nothing to cut
    bool any = false;
    for (int q = 0; q < indexCount; q += 6) {
        const int* i = indices + q;
        const int base = q / 6 * 4;
        // Its own four vertices, as two triangles a, b, c and a, c, d.
        if (i[0] != i[3] || i[2] != i[4]) continue;
        int own = 0;
        for (int k : {i[0], i[1], i[2], i[5]}) own |= (k >= base && k < base + 4) ? 1 << (k - base) : 16;
        if (own != 15) continue;
        const Vertex* c[4] = {&vertices[i[0]], &vertices[i[1]], &vertices[i[2]], &vertices[i[5]]};
        QuadMap m;
        if (!MapOf(c, m)) continue;
        const glm::vec2 cutMin = glm::max(m.uvMin, lo), cutMax = glm::min(m.uvMax, hi);
        const bool empty = nothing || cutMin.x >= cutMax.x || cutMin.y >= cutMax.y;
        if (!empty && cutMin == m.uvMin && cutMax == m.uvMax) continue;
        if (!any) out.assign(vertices, vertices + vertexCount);
        any = true;
        for (int k : {i[0], i[1], i[2], i[5]}) {
            Vertex& v = out[k];
            if (empty) {
                v.position = c[0]->position;
                continue;
            }
            // Each corner goes to the same corner of the cut rectangle, moved along the quad's
            // edges from where it was (a corner that stays keeps its position exactly).
            const glm::vec2 uv{std::abs(v.uv.x - m.uvMin.x) < 1e-6f ? cutMin.x : cutMax.x,
                               std::abs(v.uv.y - m.uvMin.y) < 1e-6f ? cutMin.y : cutMax.y};
            v.position += m.du * (uv.x - v.uv.x) + m.dv * (uv.y - v.uv.y);
            v.uv = uv;
        }
    }
    return any;
}

}  // namespace pel
