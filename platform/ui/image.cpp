/*
 * Turns an image's settings into painter calls and pointer tests. Drawing first settles the box,
 * then the shadow of a plain shape, then looks for a texture in a fixed order: the device texture,
 * a valid sprite, the SVG path. A picture ends the drawing there, so border and corner radius
 * affect plain shapes only. The fill flags widen both the drawn box and the pointer area, and
 * `svgUse_` carries the loaded SVG from one draw to the next.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace pel {

float Image::Radius() const {
    UiRect* r = Rect();
    if (!r) return 0.f;
    const glm::vec2 size = r->LocalSize();
    switch (shape) {
        case Shape::Rect: return 0.f;
        case Shape::RoundedRect: return std::max(0.f, cornerRadius);
        // Half the shorter side: a 200 x 80 rect gets radius 40, which rounds its ends into a
        // pill.
        case Shape::Circle: return std::min(size.x, size.y) * 0.5f;
    }
    return 0.f;
}

namespace {
// The whole screen in the entity's local units (its transform has no rotation).
UiBox ScreenInLocalUnits(const Entity& e) {
    const glm::vec2 screen(e.GetEngine().ScreenSize());
    const glm::mat4 toLocal = e.Transform().WorldToLocal();
    const glm::vec2 a(toLocal * glm::vec4(0.f, 0.f, 0.f, 1.f)), b(toLocal * glm::vec4(screen, 0.f, 1.f));
    // Sorted per axis, because a negative scale swaps the two corners and would give a negative
    // width or height.
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
// The size of the picture's `uv` part of `natural` texels fitted inside `box`, keeping its
// shape; the box's own size when the part is empty.
glm::vec2 Fitted(const UiBox& box, glm::vec2 natural, const UiUv& uv) {
    const float tw = natural.x * (uv.u1 - uv.u0);
    const float th = natural.y * (uv.v1 - uv.v0);
    // A mirrored part (u1 below u0) has a negative size and takes this path too; the negated tests
    // also catch NaN.
    if (!(tw > 0.f) || !(th > 0.f)) return {box.width, box.height};
    // The tighter axis decides: 50 x 50 texels in a 200 x 100 box give min(4, 2) = 2, so 100 x
    // 100.
    const float k = std::min(box.width / tw, box.height / th);
    return {tw * k, th * k};
}
}  // namespace

bool Image::HitTest(glm::vec2 p) const {
    if (!fillScreen && !fillScreenWidth) return Graphic::HitTest(p);
    const glm::vec2 screen(GetEngine().ScreenSize());
    if (fillScreen) return Rect() && p.x >= 0.f && p.y >= 0.f && p.x <= screen.x && p.y <= screen.y;
    if (!Rect() || p.x < 0.f || p.x > screen.x) return false;
    const UiBox r = Rect()->ScreenRect();
    // The pointer's x is replaced by the rect's centre, so only its height decides the hit.
    return Graphic::HitTest({r.x + r.width * 0.5f, p.y});
}

void Image::Draw(UiPainter& painter) {
    UiRect* rect = Rect();
    if (!rect) return;
    UiBox box = fillScreen ? ScreenInLocalUnits(GetEntity()) : rect->LocalRect();
    // Only x and width are replaced; the band keeps the rect's own y and height. `fillScreen` wins
    // when both flags are set.
    if (fillScreenWidth && !fillScreen) {
        const UiBox screen = ScreenInLocalUnits(GetEntity());
        box.x = screen.x;
        box.width = screen.width;
    }
    if (box.width <= 0.f || box.height <= 0.f) return;
    const float radius = Radius();
    // A picture that cannot be had (a missing file) draws nothing rather than a blank box.
    const bool wantsPicture = texture != 0 || sprite.Data() != nullptr || !svg.empty();
    if (shadow && !wantsPicture) {
        glm::vec4 sc = shadowColor;
        // Scaled by the image's alpha, so fading the image out fades its shadow along with it.
        sc.a *= color.a;
        // The shape drawn over it: the border ring's colour first when there is one.
        const float cover = borderWidth > 0.f ? borderColor.a : color.a;
        painter.Shadow(box, radius, shadowOffset, shadowBlur, sc, cover);
    }
    TextureHandle tex = texture;
    glm::vec2 natural(0.f);
    if (tex) {
        natural = glm::vec2(painter.Device().TextureSize(tex));
    } else if (RenderSystem* rs = GetEngine().FindSystem<RenderSystem>()) {
        std::shared_ptr<SpriteData> data = sprite.Data();
        if (!sprite.Valid() && !svg.empty()) {
            SvgUse& use = svgUse_.value;
            // Loaded again only when the path changes; whatever the load returned is kept until
            // then, even if it was nothing.
            if (use.path != svg) {
                use.path = svg;
                use.data = rs->Assets().LoadSvg(svg, 100.f);
            }
            data = use.data;
        }
        if (data && data->pixelSize.x > 0 && data->pixelSize.y > 0) {
            natural = glm::vec2(data->pixelSize);
            if (data->vector) {
                // SVG art is rasterised at exactly the pixels it covers (the element's and its
                // parents' scale included, a press's shrink not), so it is drawn texel for pixel.
                const float ppu = painter.RestingPixelsPerUnit();
                glm::vec2 drawn(box.width, box.height);
                if (preserveAspect) drawn = Fitted(box, natural, uv);
                const glm::vec2 span(std::abs(uv.u1 - uv.u0), std::abs(uv.v1 - uv.v0));
                // `drawn` is the size of the visible part, so dividing by the span gives the size
                // of the whole picture: 100 units at 2 pixels per unit showing half the width need
                // 400 pixels across. A zero span would divide by zero and leaves `tex` unset.
                if (span.x > 0.f && span.y > 0.f)
                    tex = rs->Assets().ExactTexture(painter.Device(), data, drawn * ppu / span, svgUse_.value.exact);
            } else {
                tex = rs->Assets().Texture(painter.Device(), data, {box.width, box.height}, false);
            }
        }
    }
    if (wantsPicture && !tex) return;
    if (tex) {
        UiBox b = box;
        if (preserveAspect) {
            const glm::vec2 fitted = Fitted(box, natural, uv);
            b.width = fitted.x;
            b.height = fitted.y;
            // Centres the fitted picture: 100 wide in a 200 wide box starts 50 in.
            b.x = box.x + (box.width - b.width) * 0.5f;
            b.y = box.y + (box.height - b.height) * 0.5f;
        }
        painter.Quad(b, color, tex, uv);
        return;
    }
    if (borderWidth > 0.f) {
        glm::vec4 bc = borderColor;
        bc.a *= color.a;
        painter.RoundedRect(box, radius, bc);
        // Capped at half the shorter side so the inner box never turns negative: a border of 30 on
        // a 100 x 40 box becomes 20, leaving an inner height of 0.
        const float w = std::min(borderWidth, std::min(box.width, box.height) * 0.5f);
        UiBox inner{box.x + w, box.y + w, box.width - 2.f * w, box.height - 2.f * w};
        // The ring is what this smaller shape leaves uncovered of the full one beneath. Taking `w`
        // off the radius keeps both curves concentric, and the ring equally thick round the
        // corners.
        painter.RoundedRect(inner, std::max(0.f, radius - w), color);
        return;
    }
    painter.RoundedRect(box, radius, color);
}

void Image::DumpFields(FieldSink& out) const {
    Graphic::DumpFields(out);
    out.Field("shape", ImageShapeName(shape));
    if (fillScreen) out.Field("fillScreen", true);
    if (fillScreenWidth) out.Field("fillScreenWidth", true);
    if (!svg.empty()) out.Field("svg", svg);
    else if (sprite.Valid() && !sprite.Path().empty()) out.Field("sprite", sprite.Path());
}

const char* ImageShapeName(Image::Shape s) {
    switch (s) {
        case Image::Shape::Rect: return "Rect";
        case Image::Shape::RoundedRect: return "RoundedRect";
        case Image::Shape::Circle: return "Circle";
    }
    return "Rect";
}

}  // namespace pel
