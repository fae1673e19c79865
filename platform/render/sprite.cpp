/*
 * Builds the image data that sprites share, either from an SVG asset or from RGBA bytes held in
 * memory, and answers questions about its size. SVG sprites go through the render system's assets,
 * while ReadSvgSize works out a natural size from the file's text alone. Sprite handles that were
 * copied from each other point at one SpriteData, so a change through one shows in all of them.
 * The version number tells a reader of that data that the pixels have changed.
 */
#include "platform/render/sprite.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/files/asset_files.h"
#include "platform/render/render_system.h"

namespace pel {

// Ids start at 1, so they never equal the default 0 of a fresh SpriteData, and the atomic counter
// keeps them distinct across threads.
uint64_t SpriteData::NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

namespace {
// The value of attribute `name` in an opening tag, or empty.
std::string Attribute(const std::string& tag, const std::string& name) {
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        // Only a whole attribute name counts: a search for "width" passes over "stroke-width",
        // because the character before the match is not a space.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        size_t close = tag.find(tag[i], i + 1);
        if (close == std::string::npos) return {};
        return tag.substr(i + 1, close - i - 1);
    }
    return {};
}

// A length in user units ("120", "120px"); 0 for percentages and other units.
float Length(const std::string& text) {
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return 0.f;
    std::string unit(end);
    // Spaces are dropped before the unit is compared, so "120 px" gives 120, while "50%" gives 0
    // and leaves the size to the viewBox.
    unit.erase(std::remove_if(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); }), unit.end());
    return unit.empty() || unit == "px" ? v : 0.f;
}
}  // namespace

glm::ivec2 ReadSvgSize(const std::string& file) {
    std::string text;
    if (!ReadFileBytes(file, text)) return {0, 0};
    size_t start = text.find("<svg");
    if (start == std::string::npos) return {0, 0};
    size_t end = text.find('>', start);
    std::string tag = text.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
    float w = Length(Attribute(tag, "width")), h = Length(Attribute(tag, "height"));
    float vw = 0.f, vh = 0.f;
    {
        std::string box = Attribute(tag, "viewBox");
        // The four viewBox numbers may be separated by commas or spaces; unless all four parse,
        // the box is ignored.
        std::replace(box.begin(), box.end(), ',', ' ');
        std::istringstream ss(box);
        float x = 0.f, y = 0.f;
        if (!(ss >> x >> y >> vw >> vh)) vw = vh = 0.f;
    }
    // One missing side follows from the other and the viewBox's proportions: width 200 with a 100
    // by 50 box gives height 200 * 50 / 100 = 100.
    if (w <= 0.f && vw > 0.f && h > 0.f && vh > 0.f) w = h * vw / vh;
    if (h <= 0.f && vh > 0.f && w > 0.f && vw > 0.f) h = w * vh / vw;
    if (w <= 0.f || h <= 0.f) {
        w = vw;
        h = vh;
    }
    // Written as a negated comparison so that NaN is rejected too.
    if (!(w > 0.f) || !(h > 0.f)) return {0, 0};
    return {std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h)))};
}

Sprite Sprite::Load(Engine& engine, const std::string& assetPath, float pixelsPerUnit) {
    RenderSystem* rs = engine.FindSystem<RenderSystem>();
    if (!rs) rs = &engine.System<RenderSystem>();
    return Sprite(rs->Assets().LoadSvg(assetPath, pixelsPerUnit));
}

void Sprite::PrepareForScene(Engine& engine, glm::vec2 screenPixels) const {
    RenderSystem* rs = engine.FindSystem<RenderSystem>();
    RenderDevice* device = rs ? rs->Device() : nullptr;
    if (device && data_ && data_->vector)
        rs->Assets().PrepareForScene(*device, data_, screenPixels, engine.ActiveSceneIndex());
}

Sprite Sprite::FromPixels(int width, int height, std::vector<uint8_t> rgba, float pixelsPerUnit) {
    auto d = std::make_shared<SpriteData>();
    d->id = SpriteData::NextId();
    d->pixelsPerUnit = pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f;
    // The cast comes first so that the product is computed in size_t and not in int. On a mismatch
    // pixelSize stays 0, and the caller gets a sprite that is not Valid().
    if (width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * height * 4) {
        d->pixelSize = {width, height};
        d->pixels = std::move(rgba);
    } else {
        Log::Error("sprite pixels: {} bytes do not make {}x{} RGBA", rgba.size(), width, height);
    }
    return Sprite(std::move(d));
}

Sprite Sprite::Square() {
    // 4 pixels at 4 pixels per unit make one unit. Every caller gets a handle to the same data, so
    // SetPixels on one would change them all.
    static const Sprite square = FromPixels(4, 4, std::vector<uint8_t>(4 * 4 * 4, 255), 4.f);
    return square;
}

Sprite Sprite::Circle() {
    static const Sprite circle = [] {
        constexpr int n = 128;
        std::vector<uint8_t> px(n * n * 4, 255);
        const float r = n * 0.5f;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Distances are measured from pixel centres. At x = 127, y = 64 the distance is
                // about 63.5, so coverage is about 0.5 and alpha 127.
                float dx = x + 0.5f - r, dy = y + 0.5f - r;
                float coverage = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);  // one-pixel soft edge
                px[(y * n + x) * 4 + 3] = static_cast<uint8_t>(coverage * 255.f + 0.5f);
            }
        return FromPixels(n, n, std::move(px), static_cast<float>(n));
    }();
    return circle;
}

const std::string& Sprite::Path() const {
    static const std::string none;
    return data_ ? data_->path : none;
}

glm::vec2 Sprite::WorldSize() const {
    if (!data_) return {0.f, 0.f};
    return glm::vec2(data_->pixelSize) / data_->pixelsPerUnit;
}

float Sprite::Aspect() const {
    glm::ivec2 s = PixelSize();
    return s.y > 0 ? static_cast<float>(s.x) / static_cast<float>(s.y) : 1.f;
}

// Does nothing for an empty handle or an SVG sprite; a wrong byte count logs an error and keeps
// the old pixels.
void Sprite::SetPixels(std::vector<uint8_t> rgba) {
    if (!data_ || data_->vector) return;
    if (rgba.size() != static_cast<size_t>(data_->pixelSize.x) * data_->pixelSize.y * 4) {
        Log::Error("sprite pixels: {} bytes do not make {}x{} RGBA", rgba.size(), data_->pixelSize.x,
                   data_->pixelSize.y);
        return;
    }
    data_->pixels = std::move(rgba);
    ++data_->version;
}

const std::vector<uint8_t>& Sprite::Pixels() const {
    static const std::vector<uint8_t> none;
    return data_ ? data_->pixels : none;
}

}  // namespace pel
