/*
 * Cuts geometry along whole-number texture coordinates, so that each piece lies inside one tile
 * and can be sampled within [0, 1]. SplitForRepeat clips triangles tile by tile, while
 * SplitQuadsForRepeat first tries to cut index pairs as whole quads and hands what does not
 * qualify to SplitForRepeat. Both append to the caller's vectors without clearing them.
 */
#include "platform/render/uv_wrap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pel {

namespace {

constexpr int kMaxPoly = 10;  // a triangle clipped by four planes has at most seven corners

// A convex polygon with its corners in order, held in fixed storage so that clipping allocates
// nothing.
struct Poly {
    std::array<Vertex, kMaxPoly> v;
    int n = 0;
};

// Position, colour and texture coordinates all move by the same t, so a cut leaves the picture and
// its shading unchanged.
Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.color + (b.color - a.color) * t,
            a.uv + (b.uv - a.uv) * t};
}

// Keeps the part of `in` where sign * (uv[axis] - edge) >= 0.
void ClipAgainst(const Poly& in, Poly& out, int axis, float edge, float sign) {
    // Walks the edges in order, keeping corners on the inner side and adding a point where an edge
    // crosses the line. The output is reset first, so `in` and `out` must be different objects.
    out.n = 0;
    for (int i = 0; i < in.n; ++i) {
        const Vertex& a = in.v[i];
        const Vertex& b = in.v[(i + 1) % in.n];
        float da = sign * (a.uv[axis] - edge);
        float db = sign * (b.uv[axis] - edge);
        if (da >= 0.f && out.n < kMaxPoly) out.v[out.n++] = a;
        // The two sides differ here, so da - db cannot be zero. With da = 0.5 and db = -1.5 the
        // crossing lies at t = 0.25.
        if ((da >= 0.f) != (db >= 0.f) && out.n < kMaxPoly) out.v[out.n++] = Lerp(a, b, da / (da - db));
    }
}

Vertex Shifted(Vertex v, float du, float dv) {
    // After the shift a corner may miss 0 or 1 by a rounding error; the clamp puts it back on the
    // edge.
    v.uv.x = std::clamp(v.uv.x - du, 0.f, 1.f);
    v.uv.y = std::clamp(v.uv.y - dv, 0.f, 1.f);
    return v;
}

void EmitTriangle(const Vertex& a, const Vertex& b, const Vertex& c, std::vector<Vertex>& out, int maxTiles) {
    const float umin = std::min({a.uv.x, b.uv.x, c.uv.x}), umax = std::max({a.uv.x, b.uv.x, c.uv.x});
    const float vmin = std::min({a.uv.y, b.uv.y, c.uv.y}), vmax = std::max({a.uv.y, b.uv.y, c.uv.y});
    // A NaN or infinite coordinate has no tile, and casting it to int would be undefined, so the
    // triangle is dropped.
    if (!std::isfinite(umin + umax + vmin + vmax)) return;
    const int i0 = static_cast<int>(std::floor(umin));
    const int j0 = static_cast<int>(std::floor(vmin));
    // A triangle ending exactly at 2.0 belongs to tile 1, not to an empty tile 2. The max keeps
    // one tile when all corners share a whole number.
    const int i1 = std::max(i0, static_cast<int>(std::ceil(umax)) - 1);
    const int j1 = std::max(j0, static_cast<int>(std::ceil(vmax)) - 1);
    if (i0 == i1 && j0 == j1) {
        out.push_back(Shifted(a, float(i0), float(j0)));
        out.push_back(Shifted(b, float(i0), float(j0)));
        out.push_back(Shifted(c, float(i0), float(j0)));
        return;
    }
    if (static_cast<long>(i1 - i0 + 1) * (j1 - j0 + 1) > maxTiles) {
        out.push_back(Shifted(a, 0.f, 0.f));
        out.push_back(Shifted(b, 0.f, 0.f));
        out.push_back(Shifted(c, 0.f, 0.f));
        return;
    }
    Poly tri;
    tri.v[0] = a;
    tri.v[1] = b;
    tri.v[2] = c;
    tri.n = 3;
    Poly col, tmp, cell;
    for (int i = i0; i <= i1; ++i) {
        // Each column is clipped once and then reused for all its rows.
        ClipAgainst(tri, tmp, 0, float(i), 1.f);
        ClipAgainst(tmp, col, 0, float(i + 1), -1.f);
        if (col.n < 3) continue;
        for (int j = j0; j <= j1; ++j) {
            ClipAgainst(col, tmp, 1, float(j), 1.f);
            ClipAgainst(tmp, cell, 1, float(j + 1), -1.f);
            // A fan around corner 0 covers the convex cell: five corners give three triangles, and
            // fewer than three give none.
            for (int k = 1; k + 1 < cell.n; ++k) {
                out.push_back(Shifted(cell.v[0], float(i), float(j)));
                out.push_back(Shifted(cell.v[k], float(i), float(j)));
                out.push_back(Shifted(cell.v[k + 1], float(i), float(j)));
            }
        }
    }
}

}  // namespace

void SplitForRepeat(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                    std::vector<Vertex>& out, int maxTiles) {
    if (indices && indexCount > 0) {
        for (int t = 0; t + 2 < indexCount; t += 3) {
            int ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
            // A bad index skips only its own triangle.
            if (ia < 0 || ib < 0 || ic < 0 || ia >= vertexCount || ib >= vertexCount || ic >= vertexCount)
                continue;
            EmitTriangle(vertices[ia], vertices[ib], vertices[ic], out, maxTiles);
        }
        return;
    }
    for (int t = 0; t + 2 < vertexCount; t += 3)
        EmitTriangle(vertices[t], vertices[t + 1], vertices[t + 2], out, maxTiles);
}

}  // namespace pel

namespace pel {

namespace {
bool Near(glm::vec2 a, glm::vec2 b, float eps) { return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps; }

// Parameters in [0, 1] where a coordinate running from `start` by `delta` crosses whole numbers,
// with 0 and 1 at the ends.
int Cuts(float start, float delta, float* out, int capacity) {
    // Running from 0.5 by 2 crosses 1 and 2, so the list becomes 0, 0.25, 0.75, 1.
    int n = 0;
    out[n++] = 0.f;
    if (std::abs(delta) > 1e-6f) {
        const float end = start + delta;
        const float lo = std::min(start, end), hi = std::max(start, end);
        // The small margins avoid sliver pieces at the ends, and capacity - 1 leaves room for the
        // closing 1.
        for (float k = std::floor(lo) + 1.f; k < hi - 1e-5f && n < capacity - 1; k += 1.f) {
            float s = (k - start) / delta;
            if (s > 1e-5f && s < 1.f - 1e-5f) out[n++] = s;
        }
        // With a negative delta the crossings were found from last to first, and callers need them
        // ascending.
        if (delta < 0.f) std::reverse(out + 1, out + n);
    }
    out[n++] = 1.f;
    return n;
}

// Every refusal comes before the first push_back, so on false the outputs are untouched and the
// caller can still cut the same shape as triangles.
bool CutQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, std::vector<Vertex>& qv,
             std::vector<int>& qi, int maxTiles) {
    const float epsPx = 1e-2f, epsUv = 1e-4f;
    if (!Near(a.position + c.position, b.position + d.position, epsPx)) return false;  // not a parallelogram
    if (!Near(a.uv + c.uv, b.uv + d.uv, epsUv)) return false;
    if (a.color != b.color || a.color != c.color || a.color != d.color) return false;
    const glm::vec2 ds = b.uv - a.uv, dt = d.uv - a.uv;
    // The texture axis that edge a-b runs along; it is v when the image is turned a quarter.
    const int cs = std::abs(ds.x) >= std::abs(ds.y) ? 0 : 1, ct = 1 - cs;
    if (std::abs(ds[ct]) > epsUv || std::abs(dt[cs]) > epsUv) return false;  // slanted in the image
    constexpr int kCap = 66;
    float sCuts[kCap], tCuts[kCap];
    const int ns = Cuts(a.uv[cs], ds[cs], sCuts, kCap);
    const int nt = Cuts(a.uv[ct], dt[ct], tCuts, kCap);
    // A full list may have been cut short, so it is refused, which limits a quad to 64 tiles along
    // each axis.
    if (ns >= kCap || nt >= kCap || (ns - 1) * (nt - 1) > maxTiles) return false;
    const glm::vec2 ps = b.position - a.position, pt = d.position - a.position;
    for (int i = 0; i + 1 < ns; ++i)
        for (int j = 0; j + 1 < nt; ++j) {
            const float s0 = sCuts[i], s1 = sCuts[i + 1], t0 = tCuts[j], t1 = tCuts[j + 1];
            // The middle of the piece decides its tile, because a corner lying on a border could
            // round into the neighbour.
            const glm::vec2 mid = a.uv + ds * ((s0 + s1) * 0.5f) + dt * ((t0 + t1) * 0.5f);
            const glm::vec2 tile{std::floor(mid.x), std::floor(mid.y)};
            auto corner = [&](float s, float t) {
                Vertex v = a;
                v.position = a.position + ps * s + pt * t;
                v.uv = glm::clamp(a.uv + ds * s + dt * t - tile, glm::vec2(0.f), glm::vec2(1.f));
                return v;
            };
            const int base = static_cast<int>(qv.size());
            qv.push_back(corner(s0, t0));
            qv.push_back(corner(s1, t0));
            qv.push_back(corner(s1, t1));
            qv.push_back(corner(s0, t1));
            for (int k : {0, 1, 2, 0, 2, 3}) qi.push_back(base + k);
        }
    return true;
}
}  // namespace

void SplitQuadsForRepeat(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                         std::vector<Vertex>& quadVertices, std::vector<int>& quadIndices,
                         std::vector<Vertex>& triangles, int maxTiles) {
    auto valid = [&](int i) { return i >= 0 && i < vertexCount; };
    int t = 0;
    while (t + 2 < indexCount) {
        const int* q = indices + t;
        // Matches two triangles sharing a diagonal, such as 0, 1, 2, 0, 2, 3. If this fails, only
        // one triangle is consumed, so the next one can still begin a quad.
        if (t + 5 < indexCount && q[0] == q[3] && q[2] == q[4] && valid(q[0]) && valid(q[1]) && valid(q[2]) &&
            valid(q[5]) &&
            CutQuad(vertices[q[0]], vertices[q[1]], vertices[q[2]], vertices[q[5]], quadVertices, quadIndices, maxTiles)) {
            t += 6;
            continue;
        }
        SplitForRepeat(vertices, vertexCount, q, 3, triangles, maxTiles);
        t += 3;
    }
}

}  // namespace pel
