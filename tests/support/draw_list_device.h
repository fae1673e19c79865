#pragma once
// A null render device that keeps each frame's drawing as a DrawList (the window's device
// compares these to find what changed), the one before it, and a name for every texture (the
// SVG file, the text or the pixel size it was made from).

#include <functional>
#include <string>
#include <unordered_map>

#include "platform/backend/null_backend.h"
#include "platform/render/draw_list.h"

namespace pel::test {

class DrawListDevice : public NullRenderDevice {
public:
    using NullRenderDevice::NullRenderDevice;
    TextureHandle CreateTexture(int w, int h, const uint8_t* rgba) override {
        return Named(NullRenderDevice::CreateTexture(w, h, rgba), "pixels " + std::to_string(w) + "x" + std::to_string(h));
    }
    TextureHandle LoadSvg(const std::string& path, int w, int h) override {
        return Named(NullRenderDevice::LoadSvg(path, w, h), path + " " + std::to_string(w) + "x" + std::to_string(h));
    }
    TextureHandle RenderText(const std::string& text, int px, bool bold, glm::ivec2& size) override {
        return Named(NullRenderDevice::RenderText(text, px, bold, size), "text \"" + text.substr(0, 24) + "\"");
    }
    void UpdateTexture(TextureHandle t, const uint8_t* rgba) override {
        NullRenderDevice::UpdateTexture(t, rgba);
        ++versions_[t];
    }
    void BeginFrame(glm::vec4 clear) override {
        NullRenderDevice::BeginFrame(clear);
        std::swap(frame, before);
        haveBefore = drawn > 0;
        frame.Begin(clear, OutputSize());
    }
    void DrawTriangles(TextureHandle t, const Vertex* v, int n, const int* idx, int ni) override {
        NullRenderDevice::DrawTriangles(t, v, n, idx, ni);
        frame.AddTriangles(t, versions_[t], v, n, idx, ni);
    }
    void DrawLines(const glm::vec2* p, int n, glm::vec4 c, float w) override { frame.AddLines(p, n, c, w); }
    void SetClip(std::optional<ClipRect> clip) override { frame.AddClip(clip); }
    void Present() override {
        NullRenderDevice::Present();
        ++drawn;
        if (onPresent) onPresent(frame);
    }
    std::string Name(TextureHandle t) const {
        if (t == 0) return "flat colour";
        auto it = names_.find(t);
        return it == names_.end() ? "texture " + std::to_string(t) : it->second;
    }

    DrawList frame, before;  // the frame drawn last and the one before it
    bool haveBefore = false;
    uint64_t drawn = 0;
    std::function<void(const DrawList&)> onPresent;

private:
    TextureHandle Named(TextureHandle t, std::string name) {
        names_[t] = std::move(name);
        return t;
    }
    std::unordered_map<TextureHandle, uint64_t> versions_;
    std::unordered_map<TextureHandle, std::string> names_;
};

class DrawListBackend : public NullBackend {
public:
    explicit DrawListBackend(glm::ivec2 size) : NullBackend(size), device(size) {}
    RenderDevice* Renderer() override { return &device; }
    DrawListDevice device;
};

}  // namespace pel::test
