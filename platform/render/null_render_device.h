#pragma once
// A render device that draws nothing: it keeps texture sizes and counts, and measures text
// with a fixed advance, so layout and renderer logic run in tests without SDL.

#include <unordered_map>

#include "platform/render/render_device.h"

namespace pel {

class NullRenderDevice : public RenderDevice {
public:
    explicit NullRenderDevice(glm::ivec2 size = {1080, 1920}) : size_(size) {}
    void SetOutputSize(glm::ivec2 s) { size_ = s; }

    glm::ivec2 OutputSize() const override { return size_; }
    TextureHandle CreateTexture(int w, int h, const uint8_t*) override { return Make(w, h); }
    void UpdateTexture(TextureHandle, const uint8_t*) override {}
    TextureHandle LoadSvg(const std::string& path, int w, int h) override {
        svgLoaded.push_back(path);
        return Make(w, h);
    }
    TextureHandle RenderText(const std::string& text, int px, bool bold, glm::ivec2& size) override {
        size = MeasureText(text, px, bold);
        return Make(size.x, size.y);
    }
    glm::ivec2 MeasureText(const std::string& text, int px, bool) override {
        // Roughly DejaVu Sans: an average advance of 0.55 em per code point.
        int glyphs = 0;
        for (unsigned char c : text) glyphs += (c & 0xC0) != 0x80;
        return {static_cast<int>(glyphs * px * 0.55f + 0.5f), px};
    }
    glm::ivec2 TextureSize(TextureHandle t) const override {
        auto it = sizes_.find(t);
        return it == sizes_.end() ? glm::ivec2(0) : it->second;
    }
    void DestroyTexture(TextureHandle t) override { sizes_.erase(t); }
    void SetTextureWrap(TextureHandle, bool) override {}
    void BeginFrame(glm::vec4) override { ++frames; }
    void DrawTriangles(TextureHandle, const Vertex*, int n, const int*, int ni) override {
        trianglesDrawn += static_cast<uint64_t>((ni > 0 ? ni : n) / 3);
    }
    void DrawLines(const glm::vec2*, int, glm::vec4, float) override {}
    void SetClip(std::optional<ClipRect>) override {}
    void Present() override {
        HoldBeforeShow();
        ++presented_;
    }
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    uint64_t TexturesCreated() const override { return created_; }
    uint64_t FramesPresented() const override { return presented_; }
    size_t LiveTextures() const { return sizes_.size(); }
    size_t LiveTexturesOfSize(glm::ivec2 size) const {
        size_t n = 0;
        for (const auto& [t, s] : sizes_) n += s == size;
        return n;
    }

    uint64_t frames = 0;
    uint64_t trianglesDrawn = 0;
    // The files of the SVG pictures asked for, in turn (each a rasterising on a real device).
    std::vector<std::string> svgLoaded;

private:
    TextureHandle Make(int w, int h) {
        ++created_;
        TextureHandle t = next_++;
        sizes_[t] = {w, h};
        return t;
    }
    glm::ivec2 size_;
    TextureHandle next_ = 1;
    uint64_t created_ = 0;
    uint64_t presented_ = 0;
    std::unordered_map<TextureHandle, glm::ivec2> sizes_;
};

}  // namespace pel
