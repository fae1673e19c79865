#pragma once
// A coloured shape or picture filling its UiRect: a flat or rounded rectangle, a circle
// (a pill when the rect is not square), an optional border ring and soft drop shadow, or a
// picture: a sprite (an SVG under assets/, rasterised at the size it is drawn, or pixels made in
// code), or a device texture the game made. The colour tints the picture. Scale it with the
// entity's transform scale.

#include <memory>
#include <string>

#include "platform/render/render_assets.h"
#include "platform/render/render_device.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/uncopied.h"

namespace pel {

class Image : public Graphic {
public:
    enum class Shape { Rect, RoundedRect, Circle };

    Shape shape = Shape::Rect;
    float cornerRadius = 24.f;  // reference units, for RoundedRect
    // Drawn instead of the shape when valid (Sprite::Load(engine, "ui/star.svg"), Sprite::FromPixels).
    Sprite sprite;
    // Shorthand for an SVG sprite: a path under assets/ ("ui/star.svg"), used when `sprite` is
    // not set.
    std::string svg;
    // A device texture drawn before anything else when set. The game owns it (the image never
    // frees it).
    TextureHandle texture = 0;
    UiUv uv;                    // part of the texture to show
    bool preserveAspect = false;

    float borderWidth = 0.f;    // reference units; the ring is drawn in borderColor
    glm::vec4 borderColor{1.f};

    bool shadow = false;
    glm::vec4 shadowColor{0.f, 0.f, 0.f, 0.28f};
    glm::vec2 shadowOffset{0.f, -10.f};
    float shadowBlur = 16.f;
    // Draws and catches pointers over the whole screen, whatever its rectangle: the dimmer of a
    // panel, a blocker, a backdrop picture that should reach past the play area to the edges.
    bool fillScreen = false;
    // Draws (and catches pointers) across the screen's whole width at its own height: an
    // interface band, such as a top bar's backdrop, that reaches past the play area to the edges.
    bool fillScreenWidth = false;

    // Corner radius in local units for the current shape and size.
    float Radius() const;

    void Draw(UiPainter& painter) override;
    bool HitTest(glm::vec2 screenPoint) const override;
    void DumpFields(FieldSink& out) const override;

private:
    // The sprite loaded for `svg` (the render assets keep its textures).
    struct SvgUse {
        std::string path;
        std::shared_ptr<SpriteData> data;
        RenderAssets::ExactUse exact;  // the texture an SVG picture draws with
    };
    detail::Uncopied<SvgUse> svgUse_;
};

const char* ImageShapeName(Image::Shape s);

}  // namespace pel
