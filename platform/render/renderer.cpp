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
    batch.Quad(t, px, uv, color);
}

void RenderContext::FlatQuad(const glm::vec3 world[4], glm::vec4 color) {
    if (color.a <= 0.f) return;
    glm::vec2 px[4];
    if (!ProjectQuad(view, world, px)) return;
    static const glm::vec2 zero[4] = {};
    batch.Quad(0, px, zero, color);
}

}  // namespace pel
