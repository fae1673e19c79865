#pragma once
// A coloured shape or picture filling its UiRect: a flat or rounded rectangle, a circle
// (a pill when the rect is not square), an optional border ring and soft drop shadow, or a
// texture (made from pixels by the game, or an SVG file under assets/ rasterised at the drawn
// size). Scale it with the entity's transform scale.

#include <string>

#include "platform/render/render_device.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/uncopied.h"

namespace pel {

class Image : public Graphic {
public:
    enum class Shape { Rect, RoundedRect, Circle };

    Shape shape = Shape::Rect;
    float cornerRadius = 24.f;  // reference units, for RoundedRect
    // Drawn instead of the shape when set. The game owns it (the image never frees it).
    TextureHandle texture = 0;
    // An SVG under assets/ ("ui/star.svg"), drawn when `texture` is not set.
    std::string svg;
    UiUv uv;                    // part of the texture to show
    bool preserveAspect = false;

    float borderWidth = 0.f;    // reference units; the ring is drawn in borderColor
    glm::vec4 borderColor{1.f};

    bool shadow = false;
    glm::vec4 shadowColor{0.f, 0.f, 0.f, 0.28f};
    glm::vec2 shadowOffset{0.f, -10.f};
    float shadowBlur = 16.f;

    // Corner radius in local units for the current shape and size.
    float Radius() const;

    void Draw(UiPainter& painter) override;
    void DumpFields(FieldSink& out) const override;

private:
    // The SVG texture last drawn (owned by the interface system's cache).
    struct SvgUse {
        std::string path;
        glm::ivec2 size{0};
        TextureHandle texture = 0;
    };
    detail::Uncopied<SvgUse> svgUse_;
};

const char* ImageShapeName(Image::Shape s);

}  // namespace pel
