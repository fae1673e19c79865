#pragma once
// The sprite cache of one engine: SVG sprites by path (read once), and the device textures
// of every sprite, made lazily at the first draw so frames that are never drawn cost nothing.
// SVG textures are kept per size step (each step about 1.41x the last), so a sprite drawn at
// a steady size is rasterised once and an animated one only a few times.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/render_device.h"
#include "platform/render/sprite.h"

namespace pel {

class RenderAssets {
public:
    RenderAssets() = default;
    RenderAssets(const RenderAssets&) = delete;
    RenderAssets& operator=(const RenderAssets&) = delete;

    // The shared data of an SVG sprite (cached by path and scale).
    std::shared_ptr<SpriteData> LoadSvg(const std::string& assetPath, float pixelsPerUnit);
    // Reads an SVG sprite without a cache (no engine running).
    static std::shared_ptr<SpriteData> ReadSvg(const std::string& assetPath, float pixelsPerUnit);

    // The texture to draw `sprite` with when it covers `screenPixels` on the output; 0 when
    // it cannot be made.
    TextureHandle Texture(RenderDevice& device, const std::shared_ptr<SpriteData>& sprite, glm::vec2 screenPixels,
                          bool repeat);
    // The rasterisation height used for an SVG sprite that needs `pixels` of height.
    static int SizeStep(float pixels);

    // Frees textures of pixel sprites nobody holds any more, and the SVG textures that were
    // not drawn since the last sweep (called at every scene load: the art of scenes left
    // behind does not pile up; a scene coming back rasterises its art again).
    void Sweep(RenderDevice& device);
    // Frees every texture (the engine is ending).
    void Release(RenderDevice& device);
    size_t TextureCount() const { return svgTextures_.size() + pixelTextures_.size(); }

private:
    struct PixelTexture {
        std::weak_ptr<SpriteData> owner;
        TextureHandle texture = 0;
        uint32_t version = 0;
        glm::ivec2 size{0};
        bool repeat = false;
    };
    struct SvgTexture {
        TextureHandle texture = 0;
        bool repeat = false;
        bool failed = false;
        uint32_t usedInSweep = 0;  // sweep_ at the last draw
    };
    std::unordered_map<std::string, std::shared_ptr<SpriteData>> svgs_;
    std::unordered_map<uint64_t, SvgTexture> svgTextures_;  // sprite id << 8 | size step
    std::unordered_map<uint64_t, PixelTexture> pixelTextures_;
    uint32_t sweep_ = 0;
};

}  // namespace pel
