#include "platform/render/sprite_renderer.h"

#include <cmath>

#include "platform/core/dump.h"

namespace pel {

glm::vec2 SpriteRenderer::DrawSize() const {
    const float aspect = sprite.Valid() ? sprite.Aspect() : 1.f;
    if (size.x > 0.f && size.y > 0.f) return size;
    if (size.x > 0.f) return {size.x, size.x / aspect};
    if (size.y > 0.f) return {size.y * aspect, size.y};
    return sprite.Valid() ? sprite.WorldSize() : glm::vec2(1.f);
}

void SpriteRenderer::WorldCorners(glm::vec3 out[4]) const {
    const glm::vec2 s = DrawSize();
    const glm::vec2 lo = -pivot * s, hi = (glm::vec2(1.f) - pivot) * s;
    const glm::mat4 m = Transform().LocalToWorld();
    out[0] = glm::vec3(m * glm::vec4(lo.x, lo.y, 0.f, 1.f));
    out[1] = glm::vec3(m * glm::vec4(hi.x, lo.y, 0.f, 1.f));
    out[2] = glm::vec3(m * glm::vec4(hi.x, hi.y, 0.f, 1.f));
    out[3] = glm::vec3(m * glm::vec4(lo.x, hi.y, 0.f, 1.f));
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (!sprite.Valid()) return;
    glm::vec3 corners[4];
    WorldCorners(corners);
    // Image coordinates with y up, then to the device's top-left origin.
    float u0 = 0.f, u1 = 1.f, v0 = 0.f, v1 = 1.f;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const bool repeat = textureOffset != glm::vec2(0.f) || tiling != glm::vec2(1.f);
    auto uv = [&](float u, float v) {
        return glm::vec2(u * tiling.x + textureOffset.x, 1.f - (v * tiling.y + textureOffset.y));
    };
    const glm::vec2 uvs[4] = {uv(u0, v0), uv(u1, v0), uv(u1, v1), uv(u0, v1)};
    glm::vec4 tint = color;
    if (premultipliedTint) {
        if (tint.a <= 0.f) return;
        tint = glm::vec4(glm::min(glm::vec3(tint) / tint.a, glm::vec3(1.f)), tint.a);
    }
    const glm::vec4 drawColor = tint * MaterialColor();
    ctx.SpriteQuad(sprite, corners, uvs, drawColor, repeat, tiling);
    if (ctx.extendBackdrop && carryToEdges && (sortingOrder < 0 || beyondPlayArea))
        ExtendBackdrop(ctx, corners, uvs, drawColor, repeat);
}

void SpriteRenderer::ExtendBackdrop(RenderContext& ctx, const glm::vec3 world[4], const glm::vec2 uvs[4],
                                    glm::vec4 drawColor, bool repeat) const {
    // In the camera's view plane (a backdrop may ride with a turned camera): only an upright
    // layer as wide as the play area (a sky, hills, a floor) is carried on.
    glm::vec3 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = ctx.view.ToView(world[i]);
    auto same = [](float a, float b) { return std::abs(a - b) < 1e-4f * (1.f + std::abs(a)); };
    if (!same(corners[0].y, corners[1].y) || !same(corners[2].y, corners[3].y) || !same(corners[0].x, corners[3].x) ||
        !same(corners[1].x, corners[2].x))
        return;
    const bool mirrored = corners[1].x < corners[0].x;
    const int l = mirrored ? 1 : 0, r = mirrored ? 0 : 1;  // the left and right corner of the bottom edge
    const float left = corners[l].x, right = corners[r].x, width = right - left;
    const float slack = 1e-3f * width;
    if (width <= 0.f || left > ctx.playAreaX.x + slack || right < ctx.playAreaX.y - slack) return;
    if (left <= ctx.screenX.x && right >= ctx.screenX.y) return;
    // Texture coordinates of the left and right edges (bottom and top rows).
    const glm::vec2 uvBottomL = uvs[l], uvBottomR = uvs[r], uvTopL = uvs[3 - l], uvTopR = uvs[3 - r];
    // Pieces are placed from the layer's own corners along the view's x axis, so the edges
    // they share with it are the very same points (no hairline between them).
    const glm::vec3 axis = ctx.view.rotation * glm::vec3(1.f, 0.f, 0.f);
    auto point = [&](float x, bool top) {
        const bool fromLeft = std::abs(x - left) <= std::abs(x - right);
        const glm::vec3& anchor = top ? world[fromLeft ? 3 - l : 3 - r] : world[fromLeft ? l : r];
        const float offset = x - (fromLeft ? left : right);
        return offset == 0.f ? anchor : anchor + axis * offset;
    };
    // `overlap`: how far a piece reaches into its inner neighbour, its texture carried on the
    // same way.
    auto piece = [&](float x0, float x1, glm::vec2 bl, glm::vec2 br, glm::vec2 tl, glm::vec2 tr, bool innerRight,
                     float overlap) {
        auto extend = [&](glm::vec2 from, glm::vec2 to) { return to + (to - from) * (overlap / (x1 - x0)); };
        if (innerRight) {
            br = extend(bl, br);
            tr = extend(tl, tr);
            x1 += overlap;
        } else {
            bl = extend(br, bl);
            tl = extend(tr, tl);
            x0 -= overlap;
        }
        const glm::vec3 w[4] = {point(x0, false), point(x1, false), point(x1, true), point(x0, true)};
        const glm::vec2 uv[4] = {bl, br, tr, tl};
        ctx.SpriteQuad(sprite, w, uv, drawColor, repeat, tiling);
    };
    if (repeat) {
        // A repeating texture goes on repeating, a pixel into the layer: the software renderer
        // rounds a repeated quad's tiles its own way and would leave a hairline at the join.
        auto at = [&](float x, glm::vec2 a, glm::vec2 b) { return a + (b - a) * ((x - left) / width); };
        if (left > ctx.screenX.x)
            piece(ctx.screenX.x, left, at(ctx.screenX.x, uvBottomL, uvBottomR), uvBottomL, at(ctx.screenX.x, uvTopL, uvTopR),
                  uvTopL, true, ctx.perPixel);
        if (right < ctx.screenX.y)
            piece(right, ctx.screenX.y, uvBottomR, at(ctx.screenX.y, uvBottomL, uvBottomR), uvTopR,
                  at(ctx.screenX.y, uvTopL, uvTopR), false, ctx.perPixel);
        return;
    }
    // A picture is mirrored at its edges, so it runs on without a seam; copy k spans the k-th
    // width beyond the edge. (No overlap: a picture's outermost texels can be off-colour from
    // rasterising, and a copy reaching over the edge would show them as a line.)
    auto leftEdge = [&](int k) { return left - static_cast<float>(k) * width; };
    auto rightEdge = [&](int k) { return right + static_cast<float>(k) * width; };
    for (int k = 1; leftEdge(k - 1) > ctx.screenX.x && k <= 8; ++k) {
        if (k % 2) piece(leftEdge(k), leftEdge(k - 1), uvBottomR, uvBottomL, uvTopR, uvTopL, true, 0.f);
        else piece(leftEdge(k), leftEdge(k - 1), uvBottomL, uvBottomR, uvTopL, uvTopR, true, 0.f);
    }
    for (int k = 1; rightEdge(k - 1) < ctx.screenX.y && k <= 8; ++k) {
        if (k % 2) piece(rightEdge(k - 1), rightEdge(k), uvBottomR, uvBottomL, uvTopR, uvTopL, false, 0.f);
        else piece(rightEdge(k - 1), rightEdge(k), uvBottomL, uvBottomR, uvTopL, uvTopR, false, 0.f);
    }
}

bool SpriteRenderer::ScreenBounds(const CameraView& view, glm::vec2& lo, glm::vec2& hi) const {
    if (!sprite.Valid()) return false;
    glm::vec3 corners[4];
    WorldCorners(corners);
    lo = glm::vec2(1e30f);
    hi = glm::vec2(-1e30f);
    for (const glm::vec3& c : corners)
        if (!GrowScreenBounds(view, c, lo, hi)) return false;
    return true;
}

void SpriteRenderer::DumpFields(FieldSink& out) const {
    Renderer::DumpFields(out);
    out.Color(color);
    if (!sprite.Path().empty()) out.Field("sprite", sprite.Path());
    out.Field("sortingOrder", sortingOrder);
}

}  // namespace pel
