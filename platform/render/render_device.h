#pragma once
// The drawing device the renderers and the interface toolkit draw through. The SDL backend
// implements it over SDL_Renderer; the null backend's version only keeps texture sizes, so
// logic tests run without a GPU or a window.
//
// Coordinates are pixels of the output with the origin at the bottom-left, y up, like every
// screen position in the engine. Textures are RGBA8, straight alpha.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace pel {

using TextureHandle = uint32_t;  // 0 is "no texture" (draws flat colour)

struct Vertex {
    glm::vec2 position;  // output pixels, bottom-left origin
    glm::vec4 color;     // multiplies the texture, 0..1
    glm::vec2 uv;        // texture coordinates, (0,0) top-left of the image
};

struct ClipRect {
    int x, y, width, height;  // bottom-left origin
    bool operator==(const ClipRect&) const = default;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Size of what is drawn into, in pixels (the drawable size on high-density screens).
    virtual glm::ivec2 OutputSize() const = 0;

    // Textures --------------------------------------------------------------------------
    virtual TextureHandle CreateTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void UpdateTexture(TextureHandle texture, const uint8_t* rgba) = 0;
    // Rasterises an SVG file at the given pixel size; 0 when it cannot be read.
    virtual TextureHandle LoadSvg(const std::string& path, int width, int height) = 0;
    // Rasterises an SVG file into RGBA8 pixels (rows from the top, straight alpha) without
    // making a texture; false when it cannot (or the device does not rasterise at all).
    virtual bool RasterizeSvg(const std::string& path, int width, int height, std::vector<uint8_t>& rgba) {
        (void)path, (void)width, (void)height, (void)rgba;
        return false;
    }
    // As LoadSvg, for large art that may be smooth: the device also rasterises it at `probe`
    // pixels (much smaller), at the same time, and when no two neighbouring texels of that
    // differ by more than `maxStep` in any channel the texture is that small raster instead
    // (stretched when drawn; TextureSize tells once the picture is made, at the latest when it
    // is first drawn). Only where ProbesSmoothArt(); elsewhere the caller probes first itself.
    virtual bool ProbesSmoothArt() const { return false; }
    virtual TextureHandle LoadSvgUnlessSmooth(const std::string& path, glm::ivec2 size, glm::ivec2 probe, int maxStep) {
        (void)probe, (void)maxStep;
        return LoadSvg(path, size.x, size.y);
    }
    // As LoadSvg (LoadSvgUnlessSmooth when `probe` is not zero, the probe then of the part) for
    // the part `region` of the picture rasterised at `full` pixels: texels region.x to
    // region.x + region.z - 1 across and region.y to region.y + region.w - 1 down, the same
    // texels the whole picture has there. It is drawn with the whole picture's texture
    // coordinates and sampled as the whole would be. A picture drawn much larger than the
    // screen is made only where it shows. TextureSize gives the part's size.
    virtual TextureHandle LoadSvgRegion(const std::string& path, glm::ivec2 full, glm::ivec4 region, glm::ivec2 probe,
                                        int maxStep) {
        (void)full, (void)probe, (void)maxStep;
        return LoadSvg(path, region.z, region.w);
    }
    // Renders one line of text in white (tint it with vertex colours); sets `size`.
    virtual TextureHandle RenderText(const std::string& utf8, int pixelHeight, bool bold,
                                     glm::ivec2& size) = 0;
    // Measures a line of text without making a texture.
    virtual glm::ivec2 MeasureText(const std::string& utf8, int pixelHeight, bool bold) = 0;
    virtual glm::ivec2 TextureSize(TextureHandle texture) const = 0;
    virtual void DestroyTexture(TextureHandle texture) = 0;
    // Repeat (true) or clamp texture coordinates outside [0, 1] (for scrolling textures).
    virtual void SetTextureWrap(TextureHandle texture, bool repeat) = 0;

    // A frame ---------------------------------------------------------------------------
    virtual void BeginFrame(glm::vec4 clearColor) = 0;
    // Triangle list; `indices` may be empty for plain triples of vertices.
    virtual void DrawTriangles(TextureHandle texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    virtual void DrawLines(const glm::vec2* points, int count, glm::vec4 color, float width) = 0;
    virtual void SetClip(std::optional<ClipRect> clip) = 0;
    virtual void Present() = 0;
    // A paced frame loop's hold (platform/core/frame_loop.h): called once a frame's picture is
    // drawn, just before it goes to the screen, so that it reaches the screen when it is due.
    // Empty: shown at once.
    void SetShowHold(std::function<void()> hold) { showHold_ = std::move(hold); }
    bool HasShowHold() const { return static_cast<bool>(showHold_); }
    // How long the last picture shown was held, in seconds (0 without a hold).
    double LastHoldSeconds() const { return lastHold_; }
    // The last frame drawn, RGBA8 rows from the top; false when nothing can be read.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;

    // Number of textures created since start (text re-rendering shows in benchmarks).
    virtual uint64_t TexturesCreated() const = 0;
    // Frames put on the screen since start: a new picture shown, or the kept one shown again
    // after the window lost it. A Present that leaves the screen as it was does not count.
    virtual uint64_t FramesPresented() const = 0;

protected:
    // Devices call it right before a picture goes to the screen.
    void HoldBeforeShow() {
        lastHold_ = 0.0;
        if (!showHold_) return;
        const auto start = std::chrono::steady_clock::now();
        showHold_();
        lastHold_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::function<void()> showHold_;
    double lastHold_ = 0.0;
};

}  // namespace pel
