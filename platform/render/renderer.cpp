#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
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

bool GrowScreenBounds(const CameraView& view, glm::vec3 world, glm::vec2& lo, glm::vec2& hi, float pad) {
    glm::vec2 px;
    float depth;
    if (!view.Project(world, px, depth)) return false;
    lo = glm::min(lo, px - glm::vec2(pad));
    hi = glm::max(hi, px + glm::vec2(pad));
    return true;
}

bool Renderer::ScreenBounds(const CameraView&, glm::vec2&, glm::vec2&) const { return false; }

void Renderer::DumpFields(FieldSink& out) const {
    if (!IsActiveAndEnabled()) return;
    const Camera* camera = Camera::Main(GetEngine());
    if (!camera) return;
    glm::vec2 lo, hi;
    if (!ScreenBounds(camera->View(), lo, hi)) return;
    out.ScreenRect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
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
// so a background larger than the screen costs only the pixels that show. With the texture's
// size known, the cuts are moved outward onto whole texels: such a quad still maps whole texels
// and the device can copy it as a rectangle. Corners run bottom-left, bottom-right, top-right,
// top-left. A quad facing a camera turned in 3D comes out of the projection a few
// thousandths of a pixel off square; that still counts as square.
void ClipAxisAligned(glm::vec2 px[4], glm::vec2 uv[4], glm::vec2 size, glm::ivec2 texels) {
    constexpr float eps = 1e-3f;
    constexpr float square = 0.05f;
    if (std::abs(px[0].y - px[1].y) > square || std::abs(px[2].y - px[3].y) > square ||
        std::abs(px[0].x - px[3].x) > square || std::abs(px[1].x - px[2].x) > square)
        return;
    const float x0 = px[0].x, x1 = px[1].x, y0 = px[0].y, y1 = px[3].y;
    if (std::abs(x1 - x0) < eps || std::abs(y1 - y0) < eps) return;
    if (std::min(x0, x1) >= 0.f && std::min(y0, y1) >= 0.f && std::max(x0, x1) <= size.x && std::max(y0, y1) <= size.y)
        return;
    // uv is affine over the rectangle: uv = uv0 + (x - x0) * du + (y - y0) * dv.
    const glm::vec2 du = (uv[1] - uv[0]) / (x1 - x0), dv = (uv[3] - uv[0]) / (y1 - y0);
    const glm::vec2 base = uv[0];
    auto uvAt = [&](float x, float y) { return base + (x - x0) * du + (y - y0) * dv; };
    float nx0 = std::clamp(x0, 0.f, size.x), nx1 = std::clamp(x1, 0.f, size.x);
    float ny0 = std::clamp(y0, 0.f, size.y), ny1 = std::clamp(y1, 0.f, size.y);
    const bool straight = std::abs(du.y) < 1e-9f && std::abs(dv.x) < 1e-9f && du.x != 0.f && dv.y != 0.f;
    if (texels.x > 0 && texels.y > 0 && straight) {
        // Moves a cut at `at` (texture coordinate c there) back toward the quad's own edge `edge`
        // (coordinate e) until it falls on a texel border.
        auto widen = [](float at, float edge, float c, float e, float perUnit, float texelCount) {
            if (at == edge) return at;
            float t = c * texelCount;
            float snapped = (e < c ? std::floor(t + 1e-4f) : std::ceil(t - 1e-4f)) / texelCount;
            snapped = e < c ? std::max(snapped, e) : std::min(snapped, e);
            return edge + (snapped - e) / perUnit;
        };
        const float tw = static_cast<float>(texels.x), th = static_cast<float>(texels.y);
        const float u0 = base.x, u1 = base.x + (x1 - x0) * du.x, v0 = base.y, v1 = base.y + (y1 - y0) * dv.y;
        const float ax = widen(nx0, x0, uvAt(nx0, y0).x, u0, du.x, tw);
        const float bx = widen(nx1, x1, uvAt(nx1, y0).x, u1, du.x, tw);
        const float ay = widen(ny0, y0, uvAt(x0, ny0).y, v0, dv.y, th);
        const float by = widen(ny1, y1, uvAt(x0, ny1).y, v1, dv.y, th);
        nx0 = ax, nx1 = bx, ny0 = ay, ny1 = by;
    }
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
    // A large picture cut by the screen's edges is made only where it shows; a repeating one
    // when what shows lies within one repeat of it.
    const glm::ivec2 full = assets.PartCandidate(device, sprite.Data(), covered);
    if (full.x > 0) {
        glm::vec2 partPx[4] = {px[0], px[1], px[2], px[3]};
        glm::vec2 partUv[4] = {uv[0], uv[1], uv[2], uv[3]};
        ClipAxisAligned(partPx, partUv, view.outputSize, full);
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (const glm::vec2& c : partUv) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        const glm::vec2 period = glm::floor(lo + 1e-4f);
        const bool within = glm::all(glm::lessThanEqual(glm::floor(hi - 1e-4f), period));
        if (within && (repeat || period == glm::vec2(0.f))) {
            for (glm::vec2& c : partUv) c -= period;
            lo = (lo - period) * glm::vec2(full);
            hi = (hi - period) * glm::vec2(full);
            const glm::ivec4 need{static_cast<int>(std::floor(lo.x + 1e-3f)), static_cast<int>(std::floor(lo.y + 1e-3f)),
                                  static_cast<int>(std::ceil(hi.x - 1e-3f)), static_cast<int>(std::ceil(hi.y - 1e-3f))};
            glm::ivec4 region(0);
            if (TextureHandle part = assets.PartTexture(device, sprite.Data(), covered, need, region)) {
                // Drawn with the whole raster's texture coordinates: the device takes them to
                // the part's texels (it knows where the part starts).
                batch.Quad(part, partPx, partUv, color);
                return;
            }
        }
    }
    TextureHandle t = assets.Texture(device, sprite.Data(), covered, repeat);
    if (!t) return;
    glm::vec2 cut[4] = {uv[0], uv[1], uv[2], uv[3]};
    ClipAxisAligned(px, cut, view.outputSize, device.TextureSize(t));
    batch.Quad(t, px, cut, color);
}

void RenderContext::FlatQuad(const glm::vec3 world[4], glm::vec4 color) {
    if (color.a <= 0.f) return;
    glm::vec2 px[4];
    if (!ProjectQuad(view, world, px)) return;
    glm::vec2 zero[4] = {};
    ClipAxisAligned(px, zero, view.outputSize, glm::ivec2(0));
    batch.Quad(0, px, zero, color);
}

}  // namespace pel
