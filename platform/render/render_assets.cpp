#include "platform/render/render_assets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace pel {

namespace {
constexpr int kMinStep = 8;
constexpr int kMaxTexture = 4096;

int StepIndex(float pixels) {
    if (!(pixels > kMinStep)) return 0;
    return static_cast<int>(std::ceil(std::log2(pixels / kMinStep) * 2.f - 1e-4f));
}
int StepPixels(int index) {
    return std::min(kMaxTexture, static_cast<int>(std::ceil(kMinStep * std::exp2(index * 0.5f) - 1e-3f)));
}
}  // namespace

int RenderAssets::SizeStep(float pixels) { return StepPixels(StepIndex(pixels)); }

std::shared_ptr<SpriteData> RenderAssets::ReadSvg(const std::string& assetPath, float pixelsPerUnit) {
    auto d = std::make_shared<SpriteData>();
    d->id = SpriteData::NextId();
    d->path = assetPath;
    d->vector = true;
    d->pixelsPerUnit = pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f;
    d->file = ResolveAssetPath(assetPath);
    if (d->file.empty()) {
        Log::Error("sprite {} not found under the assets folder", assetPath);
        return d;
    }
    d->pixelSize = ReadSvgSize(d->file);
    if (d->pixelSize.x <= 0) Log::Error("sprite {}: not an SVG with a size or a viewBox", assetPath);
    return d;
}

std::shared_ptr<SpriteData> RenderAssets::LoadSvg(const std::string& assetPath, float pixelsPerUnit) {
    std::string key = assetPath + '@' + std::to_string(pixelsPerUnit);
    auto it = svgs_.find(key);
    if (it != svgs_.end()) return it->second;
    auto d = ReadSvg(assetPath, pixelsPerUnit);
    svgs_.emplace(std::move(key), d);
    return d;
}

TextureHandle RenderAssets::Texture(RenderDevice& device, const std::shared_ptr<SpriteData>& sprite,
                                    glm::vec2 screenPixels, bool repeat) {
    if (!sprite) return 0;
    const SpriteData& s = *sprite;
    if (s.pixelSize.x <= 0 || s.pixelSize.y <= 0) return 0;
    if (!s.vector) {
        auto it = pixelTextures_.find(s.id);
        if (it == pixelTextures_.end()) {
            PixelTexture t;
            t.texture = device.CreateTexture(s.pixelSize.x, s.pixelSize.y, s.pixels.data());
            t.version = s.version;
            t.size = s.pixelSize;
            t.owner = sprite;  // Sweep() frees the texture once no handle holds the sprite
            it = pixelTextures_.emplace(s.id, t).first;
        } else if (it->second.version != s.version && it->second.texture) {
            device.UpdateTexture(it->second.texture, s.pixels.data());
            it->second.version = s.version;
        }
        if (repeat && !it->second.repeat && it->second.texture) {
            device.SetTextureWrap(it->second.texture, true);
            it->second.repeat = true;
        }
        return it->second.texture;
    }
    // SVG: rasterise high enough to cover both dimensions at the next size step.
    const float aspect = static_cast<float>(s.pixelSize.x) / static_cast<float>(s.pixelSize.y);
    const float needed = std::max(screenPixels.y, screenPixels.x / aspect);
    const int step = StepIndex(needed);
    const uint64_t key = (s.id << 8) | static_cast<uint64_t>(step & 0xFF);
    auto it = svgTextures_.find(key);
    if (it == svgTextures_.end()) {
        SvgTexture t;
        int h = StepPixels(step);
        int w = std::max(1, static_cast<int>(std::lround(h * aspect)));
        if (w > kMaxTexture) {
            h = std::max(1, static_cast<int>(h * static_cast<float>(kMaxTexture) / w));
            w = kMaxTexture;
        }
        t.texture = device.LoadSvg(s.file, w, h);
        t.failed = t.texture == 0;
        it = svgTextures_.emplace(key, t).first;
    }
    it->second.usedInSweep = sweep_;
    if (repeat && !it->second.repeat && it->second.texture) {
        device.SetTextureWrap(it->second.texture, true);
        it->second.repeat = true;
    }
    return it->second.texture;
}

void RenderAssets::Sweep(RenderDevice& device) {
    for (auto it = pixelTextures_.begin(); it != pixelTextures_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.texture) device.DestroyTexture(it->second.texture);
            it = pixelTextures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = svgTextures_.begin(); it != svgTextures_.end();) {
        if (it->second.usedInSweep != sweep_) {
            if (it->second.texture) device.DestroyTexture(it->second.texture);
            it = svgTextures_.erase(it);
        } else {
            ++it;
        }
    }
    ++sweep_;
}

void RenderAssets::Release(RenderDevice& device) {
    for (auto& [k, t] : svgTextures_)
        if (t.texture) device.DestroyTexture(t.texture);
    for (auto& [k, t] : pixelTextures_)
        if (t.texture) device.DestroyTexture(t.texture);
    svgTextures_.clear();
    pixelTextures_.clear();
}

}  // namespace pel
