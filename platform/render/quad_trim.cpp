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

TexelBox SolidTexels(const uint8_t* rgba, int width, int height, int pitch) {
    auto opaque = [&](int x, int y) { return rgba[static_cast<size_t>(y) * pitch + x * 4 + 3] == 255; };
    if (width <= 0 || height <= 0 || !opaque(width / 2, height / 2)) return TexelBox{};
    TexelBox b{width / 2, height / 2, width / 2 + 1, height / 2 + 1};
    auto row = [&](int y) {
        for (int x = b.x0; x < b.x1; ++x)
            if (!opaque(x, y)) return false;
        return true;
    };
    auto column = [&](int x) {
        for (int y = b.y0; y < b.y1; ++y)
            if (!opaque(x, y)) return false;
        return true;
    };
    for (bool left = true, right = true, up = true, down = true; left || right || up || down;) {
        if (left && (left = b.x0 > 0 && column(b.x0 - 1))) --b.x0;
        if (right && (right = b.x1 < width && column(b.x1))) ++b.x1;
        if (up && (up = b.y0 > 0 && row(b.y0 - 1))) --b.y0;
        if (down && (down = b.y1 < height && row(b.y1))) ++b.y1;
    }
    return b;
}

bool SolidPixels(const Vertex* v, int vertexCount, const int* idx, int indexCount, glm::ivec2 size,
                 const TexelBox& solid, ClipRect& out) {
    if (vertexCount != 4 || indexCount != 6 || !idx || solid.Empty()) return false;
    if (idx[0] != idx[3] || idx[2] != idx[4]) return false;
    for (int k = 0; k < 4; ++k)
        if (v[k].color.a < 1.f || v[k].color != v[0].color) return false;
    glm::vec2 lo = v[0].position, hi = lo, uvLo = v[0].uv, uvHi = uvLo;
    for (int k = 1; k < 4; ++k) {
        lo = glm::min(lo, v[k].position), hi = glm::max(hi, v[k].position);
        uvLo = glm::min(uvLo, v[k].uv), uvHi = glm::max(uvHi, v[k].uv);
    }
    if (hi.x - lo.x < 1.f || hi.y - lo.y < 1.f || uvHi.x <= uvLo.x || uvHi.y <= uvLo.y) return false;
    // Upright: each corner at a corner of the box, its texture coordinates at the matching corner
    // of theirs (either way round along each axis, the same for all four).
    int flipU = -1, flipV = -1;
    for (int k = 0; k < 4; ++k) {
        const bool right = std::abs(v[k].position.x - hi.x) < 1e-3f, left = std::abs(v[k].position.x - lo.x) < 1e-3f;
        const bool top = std::abs(v[k].position.y - hi.y) < 1e-3f, bottom = std::abs(v[k].position.y - lo.y) < 1e-3f;
        const bool uHi = std::abs(v[k].uv.x - uvHi.x) < 1e-6f, uLo = std::abs(v[k].uv.x - uvLo.x) < 1e-6f;
        const bool vHi = std::abs(v[k].uv.y - uvHi.y) < 1e-6f, vLo = std::abs(v[k].uv.y - uvLo.y) < 1e-6f;
        if (!(right || left) || !(top || bottom) || !(uHi || uLo) || !(vHi || vLo)) return false;
        const int fu = (right == uHi) ? 0 : 1, fv = (top == vLo) ? 0 : 1;  // v runs down the picture
        if ((flipU >= 0 && flipU != fu) || (flipV >= 0 && flipV != fv)) return false;
        flipU = fu, flipV = fv;
    }
    // The solid texels one in from each side, as texture coordinates, then as pixels.
    const glm::vec2 texels(size);
    const glm::vec2 sLo = glm::max(glm::vec2(solid.x0 + 1, solid.y0 + 1) / texels, uvLo);
    const glm::vec2 sHi = glm::min(glm::vec2(solid.x1 - 1, solid.y1 - 1) / texels, uvHi);
    if (sHi.x <= sLo.x || sHi.y <= sLo.y) return false;
    auto across = [&](float u, bool flip) {  // texture coordinate -> x
        const float t = (u - uvLo.x) / (uvHi.x - uvLo.x);
        return flip ? hi.x - t * (hi.x - lo.x) : lo.x + t * (hi.x - lo.x);
    };
    auto up = [&](float w, bool flip) {  // texture coordinate -> y (v = 0 at the top unflipped)
        const float t = (w - uvLo.y) / (uvHi.y - uvLo.y);
        return flip ? lo.y + t * (hi.y - lo.y) : hi.y - t * (hi.y - lo.y);
    };
    const float xa = across(sLo.x, flipU == 1), xb = across(sHi.x, flipU == 1);
    const float ya = up(sLo.y, flipV == 1), yb = up(sHi.y, flipV == 1);
    // Pixels whose centres lie inside.
    const int x0 = static_cast<int>(std::ceil(std::min(xa, xb))), x1 = static_cast<int>(std::floor(std::max(xa, xb)));
    const int y0 = static_cast<int>(std::ceil(std::min(ya, yb))), y1 = static_cast<int>(std::floor(std::max(ya, yb)));
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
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
