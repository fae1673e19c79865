#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/render_assets.h"
#include "platform/render/render_system.h"

namespace pel {

void Renderer::OnCreate() {
    RenderSystem* rs = GetEngine().FindSystem<RenderSystem>();
    if (!rs) rs = &GetEngine().System<RenderSystem>();
    rs->AddRenderer(*this);
}

void Renderer::OnDestroy() {
    if (auto* rs = GetEngine().FindSystem<RenderSystem>()) rs->RemoveRenderer(*this);
}

namespace {
bool ProjectQuad(const CameraView& view, const glm::vec3 world[4], glm::vec2 px[4]) {
    float depth;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 4; ++i) {
        if (!view.Project(world[i], px[i], depth)) return false;
        if (!view.orthographic && depth > view.farClip) return false;
        lo = glm::min(lo, px[i]);
        hi = glm::max(hi, px[i]);
    }
    // Entirely off the output: nothing to draw.
    return hi.x >= 0.f && hi.y >= 0.f && lo.x <= view.outputSize.x && lo.y <= view.outputSize.y;
}
// An axis-aligned quad that reaches past the output is cut to it (texture coordinates follow),
// so a background larger than the screen costs only the pixels that show. Corners run
// bottom-left, bottom-right, top-right, top-left.
void ClipAxisAligned(glm::vec2 px[4], glm::vec2 uv[4], glm::vec2 size) {
    constexpr float eps = 1e-3f;
    if (std::abs(px[0].y - px[1].y) > eps || std::abs(px[2].y - px[3].y) > eps || std::abs(px[0].x - px[3].x) > eps ||
        std::abs(px[1].x - px[2].x) > eps)
        return;
    const float x0 = px[0].x, x1 = px[1].x, y0 = px[0].y, y1 = px[3].y;
    if (std::abs(x1 - x0) < eps || std::abs(y1 - y0) < eps) return;
    const float lo_x = std::min(x0, x1), hi_x = std::max(x0, x1), lo_y = std::min(y0, y1), hi_y = std::max(y0, y1);
    if (lo_x >= 0.f && lo_y >= 0.f && hi_x <= size.x && hi_y <= size.y) return;
    // uv is affine in (x, y) over the rectangle: uv = uv0 + (x - x0) * du + (y - y0) * dv.
    const glm::vec2 du = (uv[1] - uv[0]) / (x1 - x0), dv = (uv[3] - uv[0]) / (y1 - y0);
    const glm::vec2 base = uv[0];
    auto clampX = [&](float x) { return std::clamp(x, 0.f, size.x); };
    auto clampY = [&](float y) { return std::clamp(y, 0.f, size.y); };
    const float nx0 = clampX(x0), nx1 = clampX(x1), ny0 = clampY(y0), ny1 = clampY(y1);
    auto uvAt = [&](float x, float y) { return base + (x - x0) * du + (y - y0) * dv; };
    px[0] = {nx0, ny0};
    px[1] = {nx1, ny0};
    px[2] = {nx1, ny1};
    px[3] = {nx0, ny1};
    for (int i = 0; i < 4; ++i) uv[i] = uvAt(px[i].x, px[i].y);
}
}  // namespace

void RenderContext::SpriteQuad(const Sprite& sprite, const glm::vec3 world[4], const glm::vec2 uv[4],
                               glm::vec4 color, bool repeat, glm::vec2 tiling) {
    if (!sprite.Valid() || color.a <= 0.f) return;
    glm::vec2 px[4];
    if (!ProjectQuad(view, world, px)) return;
    glm::vec2 covered{std::max(glm::length(px[1] - px[0]), glm::length(px[2] - px[3])),
                      std::max(glm::length(px[3] - px[0]), glm::length(px[2] - px[1]))};
    covered /= glm::max(glm::abs(tiling), glm::vec2(1e-3f));
    TextureHandle t = assets.Texture(device, sprite.Data(), covered, repeat);
    if (!t) return;
    glm::vec2 cut[4] = {uv[0], uv[1], uv[2], uv[3]};
    ClipAxisAligned(px, cut, view.outputSize);
    batch.Quad(t, px, cut, color);
}

void RenderContext::FlatQuad(const glm::vec3 world[4], glm::vec4 color) {
    if (color.a <= 0.f) return;
    glm::vec2 px[4];
    if (!ProjectQuad(view, world, px)) return;
    glm::vec2 zero[4] = {};
    ClipAxisAligned(px, zero, view.outputSize);
    batch.Quad(0, px, zero, color);
}

}  // namespace pel
