#pragma once
// Draws a sprite on a quad in the entity's plane, tinted by `color`.
//
//     auto& r = entity.Add<SpriteRenderer>([](SpriteRenderer& s) {
//         s.sprite = Sprite::Load(s.GetEngine(), "bird/bird.svg");
//         s.size = {1.2f, 0.f};          // 1.2 units wide, height from the sprite's aspect
//         s.sortingOrder = 5;
//     });
//     r.SetSprite(Sprite::Load(r.GetEngine(), "bird/bird-flap.svg"));  // sprite swap
//     r.textureOffset.x += 0.1f * dt;                   // a scrolling ground (wraps)

#include <glm/glm.hpp>

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace pel {

class SpriteRenderer : public Renderer {
public:
    Sprite sprite;
    glm::vec4 color{1.f};
    bool flipX = false;
    bool flipY = false;
    // World units before the transform's scale. Both 0: the sprite's own size; one 0: that one
    // follows from the other and the sprite's aspect.
    glm::vec2 size{0.f};
    // Point of the sprite at the entity's position, (0, 0) bottom-left to (1, 1) top-right.
    glm::vec2 pivot{0.5f};
    // Texture scrolling and repetition: the image repeats past its edges, so an offset that
    // grows every frame scrolls it seamlessly. Offset in image widths/heights, y up.
    glm::vec2 textureOffset{0.f};
    glm::vec2 tiling{1.f};
    // The tint's colour channels already carry its alpha, so a tint moving toward (0, 0, 0, 0)
    // fades the picture out instead of darkening it (cross-fading backdrops): the sprite is
    // drawn with the tint's colour divided by its alpha.
    bool premultipliedTint = false;

    // Swaps the sprite; an explicit `size` stays, a default size follows the new sprite.
    void SetSprite(const Sprite& s) { sprite = s; }
    // Drawn size in world units before the transform's scale.
    glm::vec2 DrawSize() const;
    // World-space corners: bottom-left, bottom-right, top-right, top-left.
    void WorldCorners(glm::vec3 out[4]) const;

    void Draw(RenderContext& ctx) override;
    bool ScreenBounds(const CameraView& view, glm::vec2& lo, glm::vec2& hi) const override;
    // A backdrop layer (negative sortingOrder, or drawn beyondPlayArea) at least as wide as the
    // play area, on a wider
    // screen: a repeating texture repeats on to the screen's edges, a picture continues in
    // mirrored copies, so the sides never show the bare background colour.
    void ExtendBackdrop(RenderContext& ctx, const glm::vec3 corners[4], const glm::vec2 uvs[4], glm::vec4 drawColor,
                        bool repeat) const;
    void DumpFields(FieldSink& out) const override;
};

}  // namespace pel
