/*
 * Turns a string into textured lines and draws them as tinted quads. Draw converts the font size
 * and rectangle to pixels, compares these and the text settings with the cache, and calls Layout
 * only when one differs. Layout breaks the text with BreakLines, shrinks it when best fit asks,
 * and renders a texture for each non-empty line. The cache owns those textures and remembers the
 * device that made them, so FreeTextures can release them without a painter.
 */
#include "platform/ui/label.h"

#include <algorithm>
#include <cmath>

#include "platform/core/dump.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace pel {

namespace {
// Yields at least one entry, so callers may subtract one from the line count: an empty string
// gives one empty line, and "a\n" gives "a" and an empty line.
std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t nl = s.find('\n', start);
        out.push_back(s.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}
}  // namespace

std::vector<std::string> Label::RenderedLines() const {
    std::vector<std::string> out;
    for (auto& l : cache_.value.lines) out.push_back(l.text);
    return out;
}

// Greedy wrapping: words join the current line until the next would pass widthPx. A paragraph that
// already fits is kept untouched.
std::vector<std::string> Label::BreakLines(RenderDevice& device, int px, int widthPx) const {
    std::vector<std::string> out;
    for (const std::string& para : SplitLines(text)) {
        if (!wrap || widthPx <= 0 || device.MeasureText(para, px, bold).x <= widthPx) {
            out.push_back(para);
            continue;
        }
        std::string line;
        size_t i = 0;
        // The bound is inclusive so that a paragraph ending in a space still yields its last,
        // empty word, which keeps that space.
        while (i <= para.size()) {
            size_t sp = para.find(' ', i);
            if (sp == std::string::npos) sp = para.size();
            std::string word = para.substr(i, sp - i);
            std::string candidate = line.empty() ? word : line + " " + word;
            // An empty line accepts its word unmeasured, so a word wider than the rectangle stays
            // whole on its own line instead of being split.
            if (!line.empty() && device.MeasureText(candidate, px, bold).x > widthPx) {
                out.push_back(line);
                line = word;
            } else {
                line = std::move(candidate);
            }
            i = sp + 1;
        }
        out.push_back(line);
    }
    return out;
}

void Label::Layout(RenderDevice& device, int basePx, int minPx, int widthPx, int heightPx) {
    Cache& c = cache_.value;
    int px = basePx;
    std::vector<std::string> lines = BreakLines(device, px, widthPx);
    int lineHeight = device.MeasureText("Ag", px, bold).y;
    if (bestFit && widthPx > 0 && heightPx > 0) {
        for (int round = 0; round < 12 && px > minPx; ++round) {
            int widest = 0;
            for (auto& l : lines) widest = std::max(widest, device.MeasureText(l, px, bold).x);
            // The first line counts in full and each further one adds lineSpacing of it: three
            // lines of 50 pixels at spacing 1 make 150.
            const float total = static_cast<float>(lineHeight) *
                                (1.f + lineSpacing * static_cast<float>(lines.size() - 1));
            const float kw = widest > widthPx ? static_cast<float>(widthPx) / static_cast<float>(widest) : 1.f;
            const float kh = total > static_cast<float>(heightPx) ? static_cast<float>(heightPx) / total : 1.f;
            float k = std::min(kw, kh);
            if (k >= 1.f) break;
            if (wrap) k = std::sqrt(k);  // re-wrapping at a smaller size gains width too
            // At least one pixel is lost per round, so rounding cannot stall the loop. With px 48,
            // widest 400 and widthPx 200, k is 0.5 and gives 24; with wrap its root, 0.707, gives
            // 33.
            px = std::max(minPx, std::min(px - 1, static_cast<int>(std::floor(static_cast<float>(px) * k))));
            lines = BreakLines(device, px, widthPx);
            lineHeight = device.MeasureText("Ag", px, bold).y;
        }
    }
    // Keep the textures of lines that did not change.
    std::vector<Line> next;
    next.reserve(lines.size());
    for (auto& text : lines) {
        Line l;
        l.text = text;
        if (px == c.usedPx && c.bold == bold)
            for (auto& old : c.lines)
                if (old.texture && old.text == text) {
                    l = old;
                    // Zeroing the old handle passes ownership to the new line: FreeTextures below
                    // will skip it, and a second line with the same text cannot claim it too.
                    old.texture = 0;
                    break;
                }
        // An empty line gets no texture but stays in the list, so it still takes up a row when
        // drawn.
        if (!l.texture && !text.empty()) l.texture = device.RenderText(text, px, bold, l.size);
        next.push_back(std::move(l));
    }
    // Destroys just the textures not carried over. It must run before c.device and c.lines are
    // replaced, since it works through both.
    FreeTextures();
    c.device = &device;
    c.lines = std::move(next);
    c.usedPx = px;
    c.lineHeightPx = lineHeight;
    c.text = text;
    c.basePx = basePx;
    c.bold = bold;
    c.wrap = wrap;
    c.bestFit = bestFit;
    c.minPx = minPx;
    c.lineSpacing = lineSpacing;
    c.widthPx = widthPx;
    c.heightPx = heightPx;
}

void Label::Draw(UiPainter& painter) {
    UiRect* rect = Rect();
    if (!rect) return;
    RenderDevice& device = painter.Device();
    const float ppu = painter.System().CanvasPixelsPerUnit();
    const UiBox box = rect->LocalRect();
    const int basePx = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    // The rect only matters for wrapping and fitting; ignore it otherwise so resizing a plain
    // label re-renders nothing.
    const bool fits = wrap || bestFit;
    const int widthPx = fits ? static_cast<int>(std::floor(box.width * ppu + 0.5f)) : -1;
    const int heightPx = bestFit ? static_cast<int>(std::floor(box.height * ppu + 0.5f)) : -1;
    // Clamped to basePx so that a minimum above the font size cannot enlarge the text; at 1.5
    // pixels per unit, a minimum of 14 becomes 21.
    const int minPx = bestFit ? std::clamp(static_cast<int>(std::lround(minFontSize * ppu)), 1, basePx) : basePx;
    Cache& c = cache_.value;
    // Every input of Layout has to be compared here and stored there; one left out would leave
    // stale lines on screen.
    if (c.device != &device || c.text != text || c.basePx != basePx || c.bold != bold || c.wrap != wrap ||
        c.bestFit != bestFit || c.minPx != minPx || c.lineSpacing != lineSpacing || c.widthPx != widthPx ||
        c.heightPx != heightPx)
        Layout(device, basePx, minPx, widthPx, heightPx);
    if (c.lines.empty() || color.a <= 0.f) return;

    const float unit = 1.f / ppu;  // local units per texture pixel
    const float lineH = static_cast<float>(c.lineHeightPx) * unit;
    const float advance = lineH * lineSpacing;
    const float blockH = lineH + advance * static_cast<float>(c.lines.size() - 1);
    const glm::vec2 a = AlignFromTopLeft(alignment);
    // Local y points up, so the block hangs from this top edge: a.y of 0 puts it at the box's top,
    // 0.5 centres it.
    const float top = box.y + box.height - (box.height - blockH) * a.y;
    // Snap to whole output pixels when the text is drawn at its rendered size.
    const bool snap = std::abs(painter.PixelsPerUnit() - ppu) < 1e-3f * ppu;

    auto drawAll = [&](glm::vec2 offset, glm::vec4 col) {
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const Line& l = c.lines[i];
            if (!l.texture) continue;
            const float w = static_cast<float>(l.size.x) * unit;
            const float h = static_cast<float>(l.size.y) * unit;
            // The quad's lower-left corner. Each line is aligned by its own width.
            glm::vec2 p{box.x + (box.width - w) * a.x, top - static_cast<float>(i) * advance - h};
            p += offset;
            if (snap) {
                const glm::vec2 out = painter.ToOutput(p);
                // The rounding shift is in output pixels and is divided by ppu to become local
                // units: 10.4 at ppu 2 moves by -0.2.
                p += (glm::round(out) - out) / ppu;
            }
            painter.Quad({p.x, p.y, w, h}, col, l.texture);
        }
    };
    if (shadow) {
        glm::vec4 sc = shadowColor;
        sc.a *= color.a;
        drawAll(shadowOffset, sc);
    }
    if (outline && outlineWidth > 0.f) {
        glm::vec4 oc = outlineColor;
        oc.a *= color.a;
        const float w = outlineWidth;
        // The diagonal copies use w over the square root of two per axis, so all eight lie the
        // same distance from the text.
        const float d = w * 0.7071f;
        for (glm::vec2 o : {glm::vec2(w, 0), glm::vec2(-w, 0), glm::vec2(0, w), glm::vec2(0, -w), glm::vec2(d, d),
                            glm::vec2(-d, d), glm::vec2(d, -d), glm::vec2(-d, -d)})
            drawAll(o, oc);
    }
    // Drawn last so that the text covers its shadow and outline.
    drawAll({0.f, 0.f}, color);
}

// Clears the lines but leaves the layout inputs in the cache, so the caller must refill or reset
// it; otherwise Draw would see a match and show nothing.
void Label::FreeTextures() {
    Cache& c = cache_.value;
    if (c.device)
        for (auto& l : c.lines)
            if (l.texture) c.device->DestroyTexture(l.texture);
    c.lines.clear();
}

void Label::OnDestroy() {
    FreeTextures();
    cache_.value = Cache{};
}

void Label::DumpFields(FieldSink& out) const {
    Graphic::DumpFields(out);
    out.Text(text);
    out.Field("fontSize", fontSize);
    out.Field("bold", bold);
    out.Field("alignment", UiAlignName(alignment));
}

}  // namespace pel
