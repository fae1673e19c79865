#pragma once
// A null render device that remembers what was drawn in the last frame: every triangle with
// its texture, output-pixel corners and colour, and which textures were set to repeat.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/null_backend.h"

namespace pel::test {

struct DrawnTriangle {
    TextureHandle texture = 0;
    glm::vec2 p[3];
    glm::vec2 uv[3];
    glm::vec4 color{1.f};
};

class RecordingDevice : public NullRenderDevice {
public:
    using NullRenderDevice::NullRenderDevice;
    void BeginFrame(glm::vec4 clear) override {
        NullRenderDevice::BeginFrame(clear);
        clearColor = clear;
        triangles.clear();
        drawCalls = 0;
    }
    void DrawTriangles(TextureHandle t, const Vertex* v, int n, const int* idx, int ni) override {
        NullRenderDevice::DrawTriangles(t, v, n, idx, ni);
        ++drawCalls;
        const int count = ni > 0 ? ni : n;
        for (int i = 0; i + 2 < count; i += 3) {
            DrawnTriangle d;
            d.texture = t;
            for (int k = 0; k < 3; ++k) {
                const Vertex& src = v[ni > 0 ? idx[i + k] : i + k];
                d.p[k] = src.position;
                d.uv[k] = src.uv;
            }
            d.color = v[ni > 0 ? idx[i] : i].color;
            triangles.push_back(d);
        }
    }
    void UpdateTexture(TextureHandle t, const uint8_t* rgba) override {
        NullRenderDevice::UpdateTexture(t, rgba);
        ++updates;
    }
    // Pictures for RasterizeSvg: none by default (the cache then makes every texture at full
    // size, as with a device that cannot rasterise into pixels).
    bool RasterizeSvg(const std::string& path, int w, int h, std::vector<uint8_t>& rgba) override {
        if (!rasterize) return false;
        ++rasterizedProbes;
        return rasterize(path, w, h, rgba);
    }
    void SetTextureWrap(TextureHandle t, bool repeat) override {
        if (repeat) repeating.insert(t);
        else repeating.erase(t);
    }
    glm::vec4 clearColor{0.f};
    std::vector<DrawnTriangle> triangles;
    int drawCalls = 0;  // DrawTriangles calls in the last frame
    std::set<TextureHandle> repeating;
    int updates = 0;
    std::function<bool(const std::string&, int, int, std::vector<uint8_t>&)> rasterize;
    int rasterizedProbes = 0;
};

class RecordingBackend : public NullBackend {
public:
    explicit RecordingBackend(glm::ivec2 size = {1080, 1920}) : NullBackend(size), device(size) {}
    RenderDevice* Renderer() override { return &device; }
    RecordingDevice device;
};

}  // namespace pel::test
