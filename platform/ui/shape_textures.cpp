#include "platform/ui/shape_textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/worker_pool.h"

namespace pel {

namespace {
// Signed distance from p to a rounded box centred at c with half extent h and corner radius r.
float RoundedBoxDistance(glm::vec2 p, glm::vec2 c, float h, float r) {
    glm::vec2 q = glm::abs(p - c) - glm::vec2(h - r);
    return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
}

TextureHandle Make(RenderDevice& device, int n, float half, float radius, float blur) {
    std::vector<uint8_t> px(static_cast<size_t>(n) * static_cast<size_t>(n) * 4);
    const glm::vec2 c(static_cast<float>(n) * 0.5f);
    // The shape is symmetric about the texture's centre both ways (pixel x and n - 1 - x lie
    // as far from it): one quarter is worked out and mirrored into the other three.
    const int quarter = (n + 1) / 2;
    auto put = [&](int x, int y, uint8_t alpha) {
        uint8_t* o = &px[(static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)) * 4];
        o[0] = o[1] = o[2] = 255;
        o[3] = alpha;
    };
    auto rows = [&](int first, int last) {
        for (int y = first; y < last; ++y)
            for (int x = 0; x < quarter; ++x) {
                const float d = RoundedBoxDistance({x + 0.5f, y + 0.5f}, c, half, radius);
                float a;
                if (blur <= 0.f) a = std::clamp(0.5f - d, 0.f, 1.f);  // one pixel of antialiasing
                else a = 0.5f * std::erfc(d / (blur * 0.5f));         // gaussian edge
                const uint8_t alpha = static_cast<uint8_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255.f));
                put(x, y, alpha);
                put(n - 1 - x, y, alpha);
                put(x, n - 1 - y, alpha);
                put(n - 1 - x, n - 1 - y, alpha);
            }
    };
    // Large ones (a big bubble's corners, a wide soft shadow) in bands of rows, the first here
    // and the others on the worker pool; every pixel is worked out the same way wherever it
    // is done.
    constexpr int kRowsPerBand = 48;
    WorkerPool& pool = WorkerPool::Shared();
    const int bands = std::clamp(quarter / kRowsPerBand, 1, std::min(8, pool.Threads() + 1));
    std::vector<Job<void>> workers;
    for (int b = 1; b < bands; ++b)
        workers.push_back(pool.Submit([&rows, b, bands, quarter] { rows(quarter * b / bands, quarter * (b + 1) / bands); }));
    rows(0, quarter / bands);
    for (auto& w : workers) w.Get();
    return device.CreateTexture(n, n, px.data());
}
}  // namespace

NineSliceTexture ShapeTextures::RoundedCorner(RenderDevice& device, int radius) {
    radius = std::clamp(radius, 1, kMaxRadius);
    auto it = corners_.find(radius);
    if (it != corners_.end()) {
        it->second.lastDrawn = frame_;
        return it->second.shape;
    }
    NineSliceTexture t;
    t.padding = 1;
    t.border = radius + t.padding;
    t.size = 2 * t.border + 2;
    t.texture = Make(device, t.size, static_cast<float>(t.size) * 0.5f - static_cast<float>(t.padding),
                     static_cast<float>(radius), 0.f);
    corners_[radius] = {t, frame_};
    return t;
}

NineSliceTexture ShapeTextures::SoftShadow(RenderDevice& device, int radius, int blur) {
    radius = std::clamp(radius, 0, kMaxRadius);
    blur = std::clamp(blur, 1, kMaxRadius);
    auto key = std::make_pair(radius, blur);
    auto it = shadows_.find(key);
    if (it != shadows_.end()) {
        it->second.lastDrawn = frame_;
        return it->second.shape;
    }
    NineSliceTexture t;
    t.padding = blur;
    t.border = radius + 2 * blur;
    t.size = 2 * t.border + 2;
    // The shape's edge sits `blur` inside the border band, so the fade has room on both sides.
    const float half = static_cast<float>(t.size) * 0.5f - static_cast<float>(blur);
    t.texture = Make(device, t.size, half, static_cast<float>(radius), static_cast<float>(blur));
    shadows_[key] = {t, frame_};
    return t;
}

void ShapeTextures::Release(RenderDevice& device) {
    for (auto& [r, t] : corners_) device.DestroyTexture(t.shape.texture);
    for (auto& [k, t] : shadows_) device.DestroyTexture(t.shape.texture);
    corners_.clear();
    shadows_.clear();
}

size_t ShapeTextures::Bytes() const {
    size_t bytes = 0;
    for (const auto& [r, t] : corners_) bytes += static_cast<size_t>(t.shape.size) * static_cast<size_t>(t.shape.size) * 4;
    for (const auto& [k, t] : shadows_) bytes += static_cast<size_t>(t.shape.size) * static_cast<size_t>(t.shape.size) * 4;
    return bytes;
}

void ShapeTextures::BeginFrame(RenderDevice& device) {
    ++frame_;
    if (!loadPending_ || frame_ <= loadFrame_ + kSceneSettleFrames) return;
    loadPending_ = false;
    // Not drawn since the load: the scene left behind's (drawn since it was entered: it and
    // this scene's earlier runs) or older ones'.
    auto bytesOf = [](const Held& h) { return static_cast<size_t>(h.shape.size) * static_cast<size_t>(h.shape.size) * 4; };
    std::vector<std::pair<size_t, TextureHandle>> lastScene;  // bytes and texture, kept within the budget
    size_t kept = 0;
    auto sweep = [&](auto& held) {
        for (auto it = held.begin(); it != held.end();) {
            const Held& h = it->second;
            if (h.lastDrawn > loadFrame_) {
                ++it;
                continue;
            }
            if (h.lastDrawn > previousEntryFrame_) {
                lastScene.emplace_back(bytesOf(h), h.shape.texture);
                kept += bytesOf(h);
                ++it;
                continue;
            }
            device.DestroyTexture(h.shape.texture);
            it = held.erase(it);
        }
    };
    sweep(corners_);
    sweep(shadows_);
    if (kept <= kKeptUnusedBytes) return;
    // Past the budget the largest go first, so the most shapes stay made.
    std::sort(lastScene.begin(), lastScene.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    auto drop = [&](auto& held, TextureHandle texture) {
        for (auto it = held.begin(); it != held.end(); ++it)
            if (it->second.shape.texture == texture) {
                device.DestroyTexture(texture);
                held.erase(it);
                return true;
            }
        return false;
    };
    for (const auto& [bytes, texture] : lastScene) {
        if (kept <= kKeptUnusedBytes) break;
        if (!drop(corners_, texture)) drop(shadows_, texture);
        kept -= bytes;
    }
}

}  // namespace pel
