#include "platform/ui/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_system.h"

namespace pel {

ShapeTextures& UiPainter::Shapes() const { return system_.Shapes(); }

void UiPainter::SetMatrix(const glm::mat4& m) {
    matrix_ = m;
    unitScale_ = glm::length(glm::vec3(m[1]));
    pixelsPerUnit_ = unitScale_ * ratio_.y * pressScale_;
}

void UiPainter::SetPress(float scale, glm::vec2 offset) {
    pressScale_ = scale;
    pressOffset_ = offset;
    pixelsPerUnit_ = unitScale_ * ratio_.y * pressScale_;
}

glm::vec2 UiPainter::ToOutput(glm::vec2 local) const {
    glm::vec2 world(matrix_ * glm::vec4(local, 0.f, 1.f));
    world = world * pressScale_ + pressOffset_;
    return world * ratio_;
}

void UiPainter::Quad(UiBox b, glm::vec4 color, TextureHandle texture, UiUv uv) {
    if (b.width <= 0.f || b.height <= 0.f) return;
    const glm::vec4 c = Tinted(color);
    if (c.a <= 0.f) return;
    Vertex v[4] = {
        {ToOutput({b.x, b.y}), c, {uv.u0, uv.v1}},
        {ToOutput({b.x + b.width, b.y}), c, {uv.u1, uv.v1}},
        {ToOutput({b.x + b.width, b.y + b.height}), c, {uv.u1, uv.v0}},
        {ToOutput({b.x, b.y + b.height}), c, {uv.u0, uv.v0}},
    };
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    device_.DrawTriangles(texture, v, 4, idx, 6);
}

void UiPainter::NineSlice(UiBox b, float border, glm::vec4 color, TextureHandle texture, float uvBorder,
                          bool skipCentre) {
    if (b.width <= 0.f || b.height <= 0.f) return;
    const glm::vec4 c = Tinted(color);
    if (c.a <= 0.f) return;
    border = std::clamp(border, 0.f, std::min(b.width, b.height) * 0.5f);
    const float us[4] = {0.f, uvBorder, 1.f - uvBorder, 1.f};
    // Output positions of the slice lines.
    float ox[4], oy[4];
    const glm::vec2 lo = ToOutput({b.x, b.y}), hi = ToOutput({b.x + b.width, b.y + b.height});
    const glm::vec2 in = ToOutput({b.x + border, b.y + border});
    const float skew = std::abs(matrix_[0][1]) + std::abs(matrix_[1][0]);
    const float size = std::abs(matrix_[0][0]) + std::abs(matrix_[1][1]);
    if (skew <= 1e-4f * size && hi.x > lo.x && hi.y > lo.y) {
        // Upright: every slice line on a pixel border, the corners as wide as the texture's
        // border when drawn about 1:1. Then a corner lands texel for texel and the edge slices
        // go on from it row for row; slices ending inside pixels would each be rounded on their
        // own and leave steps and seams at the joins.
        const glm::ivec2 tex = texture ? device_.TextureSize(texture) : glm::ivec2(0);
        const glm::vec2 texBorder = glm::vec2(tex) * uvBorder;
        auto lines = [](float a, float d, float inner, float texels, float out[4]) {
            const float a0 = std::round(a), a3 = std::round(d);
            float w = std::round(inner - a);
            if (texels > 0.f && std::abs(w - texels) <= 1.5f) w = std::round(texels);
            w = std::clamp(w, 0.f, std::floor((a3 - a0) * 0.5f));
            out[0] = a0;
            out[1] = a0 + w;
            out[2] = a3 - w;
            out[3] = a3;
        };
        lines(lo.x, hi.x, in.x, texBorder.x, ox);
        lines(lo.y, hi.y, in.y, texBorder.y, oy);
        if (ox[3] <= ox[0] || oy[3] <= oy[0]) return;  // less than half a pixel: nothing to see
    } else {
        const float xs[4] = {b.x, b.x + border, b.x + b.width - border, b.x + b.width};
        const float ys[4] = {b.y, b.y + border, b.y + b.height - border, b.y + b.height};
        for (int i = 0; i < 4; ++i) {
            ox[i] = xs[i];
            oy[i] = ys[i];
        }
    }
    const bool snapped = skew <= 1e-4f * size && hi.x > lo.x && hi.y > lo.y;
    // The system's buffers: steady frames allocate nothing.
    std::vector<Vertex>& verts = system_.vertexScratch_;
    std::vector<int>& idx = system_.indexScratch_;
    verts.clear();
    idx.clear();
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 p = snapped ? glm::vec2(ox[i], oy[j]) : ToOutput({ox[i], oy[j]});
            verts.push_back({p, c, {us[i], 1.f - us[j]}});
        }
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (skipCentre && i == 1 && j == 1) continue;
            const int a = j * 4 + i;
            for (int k : {a, a + 1, a + 5, a, a + 5, a + 4}) idx.push_back(k);
        }
    device_.DrawTriangles(texture, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

void UiPainter::RoundedRect(UiBox b, float radius, glm::vec4 color) {
    radius = std::min(radius, std::min(b.width, b.height) * 0.5f);
    const int px = static_cast<int>(std::lround(radius * pixelsPerUnit_));
    if (radius <= 0.f || px < 1) {
        Quad(b, color);
        return;
    }
    NineSliceTexture t = Shapes().RoundedCorner(device_, px);
    // The texture's padding goes outside the box, so the soft edge straddles the box's edge.
    // Corners larger than the biggest cached texture are drawn from it, slightly softer.
    const float unit = radius / static_cast<float>(std::min(px, ShapeTextures::kMaxRadius));
    const float grow = static_cast<float>(t.padding) * unit;
    UiBox g{b.x - grow, b.y - grow, b.width + 2.f * grow, b.height + 2.f * grow};
    NineSlice(g, radius + grow, color, t.texture, t.UvBorder());
}

void UiPainter::Shadow(UiBox b, float radius, glm::vec2 offset, float blur, glm::vec4 color, float coverAlpha) {
    if (blur <= 0.f) {
        UiBox s{b.x + offset.x, b.y + offset.y, b.width, b.height};
        RoundedRect(s, radius, color);
        return;
    }
    radius = std::min(radius, std::min(b.width, b.height) * 0.5f);
    const int rpx = static_cast<int>(std::lround(radius * pixelsPerUnit_));
    const int bpx = std::max(1, static_cast<int>(std::lround(blur * pixelsPerUnit_)));
    NineSliceTexture t = Shapes().SoftShadow(device_, rpx, bpx);
    const float scale = pixelsPerUnit_ > 0.f ? 1.f / pixelsPerUnit_ : 1.f;
    const float grow = static_cast<float>(bpx) * scale;
    UiBox s{b.x + offset.x - grow, b.y + offset.y - grow, b.width + 2.f * grow, b.height + 2.f * grow};
    const float border = static_cast<float>(t.border) * scale;
    // The shadow's middle piece under an opaque shape is never seen (a tile's lip covers
    // most of its shadow): left out, with a pixel and a half to spare for the shape's soft
    // edge and the pieces' rounding to pixels. Inside the shape means inside its box, away
    // from the rounded corners along one of the two directions.
    bool hidden = false;
    if (coverAlpha * tint_.a >= 1.f) {
        const float m = 1.5f * scale;
        const float x0 = s.x + border, x1 = s.x + s.width - border, y0 = s.y + border, y1 = s.y + s.height - border;
        auto within = [](float lo, float hi, float from, float to) { return lo >= from && hi <= to; };
        const float bx1 = b.x + b.width, by1 = b.y + b.height;
        hidden = x1 > x0 && y1 > y0 &&
                 ((within(x0, x1, b.x + radius + m, bx1 - radius - m) && within(y0, y1, b.y + m, by1 - m)) ||
                  (within(x0, x1, b.x + m, bx1 - m) && within(y0, y1, b.y + radius + m, by1 - radius - m)));
    }
    NineSlice(s, border, color, t.texture, t.UvBorder(), hidden);
}

}  // namespace pel
