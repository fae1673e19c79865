#include "platform/render/uv_wrap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pel {

namespace {

constexpr int kMaxPoly = 10;  // a triangle clipped by four planes has at most seven corners

struct Poly {
    std::array<Vertex, kMaxPoly> v;
    int n = 0;
};

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.color + (b.color - a.color) * t,
            a.uv + (b.uv - a.uv) * t};
}

// Keeps the part of `in` where sign * (uv[axis] - edge) >= 0.
void ClipAgainst(const Poly& in, Poly& out, int axis, float edge, float sign) {
    out.n = 0;
    for (int i = 0; i < in.n; ++i) {
        const Vertex& a = in.v[i];
        const Vertex& b = in.v[(i + 1) % in.n];
        float da = sign * (a.uv[axis] - edge);
        float db = sign * (b.uv[axis] - edge);
        if (da >= 0.f && out.n < kMaxPoly) out.v[out.n++] = a;
        if ((da >= 0.f) != (db >= 0.f) && out.n < kMaxPoly) out.v[out.n++] = Lerp(a, b, da / (da - db));
    }
}

Vertex Shifted(Vertex v, float du, float dv) {
    v.uv.x = std::clamp(v.uv.x - du, 0.f, 1.f);
    v.uv.y = std::clamp(v.uv.y - dv, 0.f, 1.f);
    return v;
}

void EmitTriangle(const Vertex& a, const Vertex& b, const Vertex& c, std::vector<Vertex>& out, int maxTiles) {
    const float umin = std::min({a.uv.x, b.uv.x, c.uv.x}), umax = std::max({a.uv.x, b.uv.x, c.uv.x});
    const float vmin = std::min({a.uv.y, b.uv.y, c.uv.y}), vmax = std::max({a.uv.y, b.uv.y, c.uv.y});
    if (!std::isfinite(umin + umax + vmin + vmax)) return;
    const int i0 = static_cast<int>(std::floor(umin));
    const int j0 = static_cast<int>(std::floor(vmin));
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
        ClipAgainst(tri, tmp, 0, float(i), 1.f);
        ClipAgainst(tmp, col, 0, float(i + 1), -1.f);
        if (col.n < 3) continue;
        for (int j = j0; j <= j1; ++j) {
            ClipAgainst(col, tmp, 1, float(j), 1.f);
            ClipAgainst(tmp, cell, 1, float(j + 1), -1.f);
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
