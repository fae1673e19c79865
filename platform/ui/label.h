#pragma once
// A text label: one or more lines of text in its UiRect, in a font size given in reference units
// (scaled with the canvas). Lines break at '\n' and, with `wrap`, at spaces to fit the rect's
// width; `bestFit` shrinks the text (down to minFontSize) until it fits the rect. The text is
// rendered into textures once and drawn tinted, so changing the colour costs nothing and the
// textures are made again only when the text, the size or the fitting changes.

#include <string>
#include <vector>

#include "platform/render/render_device.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_align.h"
#include "platform/ui/uncopied.h"

namespace pel {

class Label : public Graphic {
public:
    Label() { raycastTarget = false; }

    std::string text;
    float fontSize = 48.f;  // reference units (line height of the font)
    bool bold = false;
    UiAlign alignment = UiAlign::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.f;
    bool bestFit = false;
    float minFontSize = 14.f;

    bool outline = false;
    glm::vec4 outlineColor{0.f, 0.f, 0.f, 1.f};
    float outlineWidth = 3.f;  // reference units
    bool shadow = false;
    glm::vec4 shadowColor{0.f, 0.f, 0.f, 0.35f};
    glm::vec2 shadowOffset{3.f, -4.f};  // reference units

    void SetText(std::string t) { text = std::move(t); }
    const std::string& Text() const { return text; }

    // What was last rendered (after a drawn frame): the pixel size used and the lines.
    int RenderedPixelSize() const { return cache_.value.usedPx; }
    std::vector<std::string> RenderedLines() const;

    void Draw(UiPainter& painter) override;
    void OnDestroy() override;
    void DumpFields(FieldSink& out) const override;

private:
    struct Line {
        std::string text;
        TextureHandle texture = 0;
        glm::ivec2 size{0};
    };
    struct Cache {
        RenderDevice* device = nullptr;
        // What the lines were laid out for.
        std::string text;
        int basePx = 0;
        bool bold = false;
        bool wrap = false;
        bool bestFit = false;
        int minPx = 0;
        float lineSpacing = 0.f;
        int widthPx = -1, heightPx = -1;
        // The result.
        int usedPx = 0;
        int lineHeightPx = 0;
        std::vector<Line> lines;
    };
    void Layout(RenderDevice& device, int basePx, int minPx, int widthPx, int heightPx);
    std::vector<std::string> BreakLines(RenderDevice& device, int px, int widthPx) const;
    void FreeTextures();

    detail::Uncopied<Cache> cache_;
};

}  // namespace pel
