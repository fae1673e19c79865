#pragma once
// Draws interface geometry through the render device: quads and nine-sliced quads given in an
// element's local units and its local-to-world matrix (world = screen pixels), with the extra
// screen-space scale of a pressed button and a colour tint applied on the way.

#include <string>

#include <glm/glm.hpp>

#include "platform/render/render_device.h"
#include "platform/ui/shape_textures.h"
#include "platform/ui/ui_rect.h"

namespace pel {

class UiSystem;

struct UiUv {
    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;  // (0,0) is the image's top-left
};

class UiPainter {
public:
    UiPainter(RenderDevice& device, UiSystem& system, glm::vec2 pixelRatio)
        : device_(device), system_(system), ratio_(pixelRatio) {}

    RenderDevice& Device() const { return device_; }
    UiSystem& System() const { return system_; }
    ShapeTextures& Shapes() const;
    // Output pixels per screen pixel (above 1 on high-density screens).
    glm::vec2 PixelRatio() const { return ratio_; }

    // Per element state, set by the interface system before each element draws.
    void SetMatrix(const glm::mat4& localToWorld);
    // A pressed button's shrink, in screen pixels: p -> p * scale + offset.
    void SetPress(float scale, glm::vec2 offset);
    // Colours are drawn as mix(grey, colour, saturation) * tint.
    void SetTint(glm::vec4 tint, float saturation = 1.f) {
        tint_ = tint;
        saturation_ = saturation;
    }
    // Output pixels per local unit of the current element (its scale, the canvas's, the
    // pixel ratio and a pressed button's shrink).
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // The same without a pressed button's shrink: the size the element is drawn at when idle.
    float RestingPixelsPerUnit() const { return unitScale_ * ratio_.y; }
    glm::vec2 ToOutput(glm::vec2 local) const;

    // A quad covering `box` (local units); texture 0 draws flat colour.
    void Quad(UiBox box, glm::vec4 color, TextureHandle texture = 0, UiUv uv = {});
    // A nine-sliced quad: `border` local units of each edge come from `uvBorder` of the texture.
    // `skipCentre`: the middle piece is left out (something opaque covers it).
    void NineSlice(UiBox box, float border, glm::vec4 color, TextureHandle texture, float uvBorder,
                   bool skipCentre = false);
    // Rounded rectangle (radius in local units; 0 draws a plain rectangle).
    void RoundedRect(UiBox box, float radius, glm::vec4 color);
    // A blurred rounded rectangle under `box`: offset and blur in local units.
    // `coverAlpha`: the opacity of the shape of `box` and `radius` drawn right after over the
    // shadow (0 for none); the part of the shadow a fully opaque one hides is not drawn.
    void Shadow(UiBox box, float radius, glm::vec2 offset, float blur, glm::vec4 color, float coverAlpha = 0.f);

private:
    glm::vec4 Tinted(glm::vec4 c) const {
        if (saturation_ < 1.f) {
            const float grey = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
            c = glm::vec4(glm::mix(glm::vec3(grey), glm::vec3(c), saturation_), c.a);
        }
        return c * tint_;
    }

    RenderDevice& device_;
    UiSystem& system_;
    glm::vec2 ratio_;
    glm::mat4 matrix_{1.f};
    float pressScale_ = 1.f;
    glm::vec2 pressOffset_{0.f};
    glm::vec4 tint_{1.f};
    float saturation_ = 1.f;
    float unitScale_ = 1.f;
    float pixelsPerUnit_ = 1.f;
};

}  // namespace pel
