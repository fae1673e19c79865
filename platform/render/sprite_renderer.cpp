#include "platform/render/sprite_renderer.h"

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
    ctx.SpriteQuad(sprite, corners, uvs, tint * MaterialColor(), repeat, tiling);
}

void SpriteRenderer::DumpFields(FieldSink& out) const {
    out.Color(color);
    if (!sprite.Path().empty()) out.Field("sprite", sprite.Path());
    out.Field("sortingOrder", sortingOrder);
}

}  // namespace pel
