#include "platform/render/render_assets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/core/memory_release.h"
#include "platform/files/asset_files.h"

namespace pel {

namespace {
constexpr int kMinStep = 8;
constexpr int kMaxTexture = 4096;

int StepIndex(float pixels) {
    // Written as a negation so that NaN also lands on step 0.
    if (!(pixels > kMinStep)) return 0;
    // Each step is a factor of the square root of 2, rounded up: 100 pixels give index 8, which is
    // 128 pixels. The small subtraction keeps rounding noise from pushing an exact size such as 16
    // up a step.
    return static_cast<int>(std::ceil(std::log2(pixels / kMinStep) * 2.f - 1e-4f));
}
int StepPixels(int index) {
    // Index 3 gives 23 pixels and index 8 gives 128; from index 18 on the result stays at 4096.
    return std::min(kMaxTexture, static_cast<int>(std::ceil(kMinStep * std::exp2(index * 0.5f) - 1e-3f)));
}

// The step index for a need of `needed` pixels of height, capped so that the texture's
// longer side stays within a step of the output's longer side.
int CappedStep(float aspect, float needed, glm::ivec2 output) {
    const int longest = std::max(output.x, output.y);
    // The limit is on height, so a wide sprite's limit is divided by its aspect. For a 1080 by
    // 1920 output and an aspect of 2 the height is held to 960, which steps up to 1024 with a
    // width of 2048. An output without a size sets no limit.
    if (longest > 0) needed = std::min(needed, static_cast<float>(longest) / std::max(1.f, aspect));
    return StepIndex(needed);
}

glm::ivec2 StepSize(float aspect, int step) {
    int h = StepPixels(step);
    int w = std::max(1, static_cast<int>(std::lround(h * aspect)));
    // A width over the limit shrinks both sides to keep the proportions: aspect 3 at height 2048
    // would be 6144 wide and becomes 4096 by 1365.
    if (w > kMaxTexture) {
        h = std::max(1, static_cast<int>(h * static_cast<float>(kMaxTexture) / w));
        w = kMaxTexture;
    }
    return {w, h};
}

float AspectOf(glm::ivec2 natural) { return static_cast<float>(natural.x) / static_cast<float>(natural.y); }

// The height at which the raster covers both dimensions: 300 by 100 pixels at aspect 2 need 150,
// not 100.
float NeededHeight(float aspect, glm::vec2 screenPixels) { return std::max(screenPixels.y, screenPixels.x / aspect); }
}  // namespace

int RenderAssets::SizeStep(float pixels) { return StepPixels(StepIndex(pixels)); }

glm::ivec2 RenderAssets::RasterSize(glm::ivec2 natural, glm::vec2 screenPixels, glm::ivec2 output) {
    if (natural.x <= 0 || natural.y <= 0) return glm::ivec2(0);
    const float aspect = AspectOf(natural);
    return StepSize(aspect, CappedStep(aspect, NeededHeight(aspect, screenPixels), output));
}

// Does not return null: a missing or unreadable file is logged and still yields an object.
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
    // The scale is part of the key because it is stored in the sprite data, so the same file at
    // two scales becomes two sprites with separate textures. A failed read is cached too, and its
    // error is not logged again for that key.
    std::string key = assetPath + '@' + std::to_string(pixelsPerUnit);
    auto it = svgs_.find(key);
    if (it != svgs_.end()) return it->second;
    auto d = ReadSvg(assetPath, pixelsPerUnit);
    svgs_.emplace(std::move(key), d);
    return d;
}

// Compares each pixel with its right and lower neighbours, alpha included, which covers each
// adjacent pair once. Only local steps count: with maxStep 4 the row 0, 4, 8 passes, however far a
// long gradient goes, while 0, 5 fails.
bool RenderAssets::IsSmooth(const uint8_t* rgba, int width, int height, int maxStep) {
    if (!rgba || width <= 0 || height <= 0) return false;
    const size_t stride = static_cast<size_t>(width) * 4;
    auto close = [maxStep](const uint8_t* a, const uint8_t* b) {
        for (int c = 0; c < 4; ++c)
            if (std::abs(int(a[c]) - int(b[c])) > maxStep) return false;
        return true;
    };
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * 4;
            if (x + 1 < width && !close(p, p + 4)) return false;
            if (y + 1 < height && !close(p, p + stride)) return false;
        }
    }
    return true;
}

glm::ivec2 RenderAssets::ProbeSize(glm::ivec2 size, int factor) {
    // Lowers the factor until the shorter side keeps at least kMinProbeTexels. Below 2 there is
    // nothing to gain, and the unchanged size tells the caller to skip the probe.
    factor = std::min(factor, std::min(size.x, size.y) / kMinProbeTexels);
    if (factor < 2) return size;
    // Rounds up, so 100 texels at factor 8 become 13.
    return {std::max(1, (size.x + factor - 1) / factor), std::max(1, (size.y + factor - 1) / factor)};
}

TextureHandle RenderAssets::MakeSvgTexture(RenderDevice& device, const SpriteData& s, glm::ivec2 size, size_t& bytes,
                                           bool& provisional) {
    const glm::ivec2 probe = ProbeSize(size, kSmoothFactor);
    provisional = false;
    if (bytes >= kProbeBytes && probe != size && device.ProbesSmoothArt()) {
        // Probed beside the rasterising, off this thread: the bytes are known once it is made.
        provisional = true;
        return device.LoadSvgUnlessSmooth(s.file, size, probe, kSmoothStep);
    }
    if (bytes >= kProbeBytes && probe != size) {
        std::vector<uint8_t> pixels;
        bool probed = false;
        if (probe_.sprite == s.id && probe_.size == probe) {
            // Probed already (NotSmooth), just before.
            pixels = std::move(probe_.pixels);
            probed = true;
        }
        probe_ = {};
        if ((probed || device.RasterizeSvg(s.file, probe.x, probe.y, pixels)) &&
            IsSmooth(pixels.data(), probe.x, probe.y, kSmoothStep)) {
            if (TextureHandle t = device.CreateTexture(probe.x, probe.y, pixels.data())) {
                bytes = static_cast<size_t>(probe.x) * static_cast<size_t>(probe.y) * 4;
                return t;
            }
        }
    }
    return device.LoadSvg(s.file, size.x, size.y);
}

TextureHandle RenderAssets::MakeSvgPart(RenderDevice& device, const SpriteData& s, glm::ivec2 size, glm::ivec4 region,
                                        size_t& bytes, bool& provisional) {
    // Probed whole before a part was asked for (NotSmooth): not smooth.
    (void)bytes;
    provisional = false;
    return device.LoadSvgRegion(s.file, size, region, glm::ivec2(0), 0);
}

bool RenderAssets::NotSmooth(RenderDevice& device, SpriteData& s, glm::ivec2 size) {
    if (s.smoothArt >= 0) return s.smoothArt == 0;
    const glm::ivec2 probe = ProbeSize(size, kSmoothFactor);
    std::vector<uint8_t> pixels;
    if (probe == size || !device.RasterizeSvg(s.file, probe.x, probe.y, pixels)) return false;  // not known
    s.smoothArt = IsSmooth(pixels.data(), probe.x, probe.y, kSmoothStep) ? 1 : 0;
    // Made whole when smooth: from this very probe.
    probe_ = {s.id, probe, std::move(pixels)};
    return s.smoothArt == 0;
}

glm::ivec2 RenderAssets::PartCandidate(RenderDevice& device, const std::shared_ptr<SpriteData>& sprite,
                                       glm::vec2 screenPixels) {
    if (!sprite || !sprite->vector || sprite->file.empty() || sprite->pixelSize.x <= 0 || sprite->pixelSize.y <= 0)
        return glm::ivec2(0);
    // Devices that probe smooth art beside the rasterising (GPU renderers, where art made ahead
    // is whole anyway) draw pictures whole.
    if (device.ProbesSmoothArt()) return glm::ivec2(0);
    if (sprite->smoothArt == 1) return glm::ivec2(0);  // made small whole: smaller than any part
    if (output_.x <= 0) UpdateOutput(device);
    const float aspect = AspectOf(sprite->pixelSize);
    const int step = CappedStep(aspect, NeededHeight(aspect, screenPixels), output_);
    const glm::ivec2 size = StepSize(aspect, step);
    if (static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4 < kLargeBytes) return glm::ivec2(0);
    // Held whole (made ahead, or the part kept moving): drawn from that.
    if (svgTextures_.count(Key(sprite->id, step))) return glm::ivec2(0);
    if (keptSteps_ && KeptLargerStep(sprite->id, step) != svgTextures_.end()) return glm::ivec2(0);
    auto made = partsMade_.find(sprite->id);
    if (made != partsMade_.end() && made->second >= kMaxPartsPerScene) return glm::ivec2(0);
    return size;
}

TextureHandle RenderAssets::PartTexture(RenderDevice& device, const std::shared_ptr<SpriteData>& sprite,
                                        glm::vec2 screenPixels, glm::ivec4 need, glm::ivec4& region) {
    const glm::ivec2 full = PartCandidate(device, sprite, screenPixels);
    if (full.x <= 0) return 0;
    const float aspect = AspectOf(sprite->pixelSize);
    const int step = CappedStep(aspect, NeededHeight(aspect, screenPixels), output_);
    const glm::ivec4 all{0, 0, full.x, full.y};
    need = glm::clamp(need, glm::ivec4(0), glm::ivec4(full.x, full.y, full.x, full.y));
    if (need.z <= need.x || need.w <= need.y) return 0;
    auto share = [&](glm::ivec4 b) {
        return static_cast<float>(b.z - b.x) * static_cast<float>(b.w - b.y) /
               (static_cast<float>(all.z) * static_cast<float>(all.w));
    };
    if (share(need) > kMaxPartShare) return 0;
    // A part made already that holds it, the newest (keys of one step come in the order they
    // were made): an older one is left undrawn and goes as a replaced step.
    auto found = svgTextures_.end(), drawnNow = svgTextures_.end();
    for (auto it = svgTextures_.lower_bound(Key(sprite->id, 0)); it != svgTextures_.end() && SpriteOf(it->first) == sprite->id;
         ++it) {
        const SvgTexture& t = it->second;
        if (!IsPartKey(it->first) || t.step != step || t.failed) continue;
        const glm::ivec4 r = t.region;
        if (r.x <= need.x && r.y <= need.y && r.x + r.z >= need.z && r.y + r.w >= need.w) found = it;
        if (t.lastDrawn == frame_) drawnNow = it;
    }
    if (found != svgTextures_.end()) {
        found->second.lastDrawn = frame_;
        found->second.drawn = true;
        region = found->second.region;
        return found->second.texture;
    }
    glm::ivec4 box{need.x - kPartMargin, need.y - kPartMargin, need.z + kPartMargin, need.w + kPartMargin};
    if (drawnNow != svgTextures_.end()) {
        // Another part of it drawn in this frame (a backdrop carried on past its edges): one part
        // holding both, from the next frame on.
        const glm::ivec4 r = drawnNow->second.region;
        box = {std::min(box.x, r.x), std::min(box.y, r.y), std::max(box.z, r.x + r.z), std::max(box.w, r.y + r.w)};
    }
    box = glm::clamp(box, glm::ivec4(0), glm::ivec4(full.x, full.y, full.x, full.y));
    if (share(box) > kMaxPartShare) return 0;
    // Smooth art is made small whole instead (the probe at an eighth of the size, once per
    // picture; its raster is the texture then).
    if (!NotSmooth(device, *sprite, full)) return 0;
    ++partsMade_[sprite->id];
    region = {box.x, box.y, box.z - box.x, box.w - box.y};
    auto it = Make(device, sprite, PartKey(sprite->id, step, ++partSerial_), full, step, region);
    ++madeWhenDrawn_;
    it->second.lastDrawn = frame_;
    it->second.drawn = true;
    return it->second.texture;
}

void RenderAssets::UpdateOutput(RenderDevice& device) {
    const glm::ivec2 out = device.OutputSize();
    if (out == output_) return;
    output_ = out;
    // Computed in double so that the product cannot overflow an int. One 1080 by 1920 screen is
    // 8294400 bytes.
    const double screen = static_cast<double>(std::max(0, out.x)) * std::max(0, out.y) * 4.0;
    budget_ = std::max(kMinBudgetBytes, static_cast<size_t>(screen * kBudgetScreens));
}

void RenderAssets::BeginFrame(RenderDevice& device) {
    ++frame_;
    probe_ = {};
    UpdateOutput(device);
    if (severalSteps_) FreeReplacedSteps(device);
    if (provisional_) SettleProvisional(device);
    if (loadPending_ && frame_ > loadFrame_ + kSceneSettleFrames) {
        // The new scene has drawn its first frames: what it did not draw since the load is
        // the art of the scene left behind.
        const size_t before = svgBytes_;
        if (learnPending_) Learn();
        for (auto it = svgTextures_.begin(); it != svgTextures_.end();) {
            const SvgTexture& t = it->second;
            if (t.lastDrawn <= loadFrame_ && !(t.keepInScene && t.preparedFor == scene_)) Free(it, device);
            else ++it;
        }
        loadPending_ = false;
        if (svgBytes_ != before) ReturnFreeMemory();
    }
}

void RenderAssets::EndFrame(RenderDevice& device) {
    if (svgBytes_ > budget_) KeepUnderBudget(device);
}

void RenderAssets::SettleProvisional(RenderDevice& device) {
    // A picture drawn in an earlier frame has been made: a smooth one came out small.
    bool left = false;
    for (auto& [key, t] : svgTextures_) {
        if (!t.provisional) continue;
        if (t.lastDrawn >= frame_) {
            left = true;
            continue;
        }
        const glm::ivec2 made = device.TextureSize(t.texture);
        const size_t bytes = static_cast<size_t>(made.x) * static_cast<size_t>(made.y) * 4;
        if (t.texture && t.sprite) t.sprite->smoothArt = bytes < t.bytes;
        if (t.texture && bytes < t.bytes) {
            svgBytes_ -= t.bytes - bytes;
            t.bytes = bytes;
        }
        t.provisional = false;
    }
    provisional_ = left;
}

// Leaves the iterator on the next entry, so a loop must not advance it again after a call. The
// byte count is kept in step here.
void RenderAssets::Free(SvgMap::iterator& it, RenderDevice& device) {
    if (it->second.texture) device.DestroyTexture(it->second.texture);
    svgBytes_ -= it->second.bytes;
    it = svgTextures_.erase(it);
}

void RenderAssets::FreeReplacedSteps(RenderDevice& device) {
    // Steps of one sprite are neighbours in the map. A step is replaced when another step of
    // the same sprite was drawn after it, and it has not been drawn for kReplacedFrames.
    bool several = false;
    auto it = svgTextures_.begin();
    while (it != svgTextures_.end()) {
        const uint64_t sprite = SpriteOf(it->first);
        auto end = it;
        uint64_t latest = 0;
        int count = 0;
        bool kept = false;  // a step kept for the scene: the scene goes back and forth between them
        for (; end != svgTextures_.end() && SpriteOf(end->first) == sprite; ++end, ++count) {
            latest = std::max(latest, end->second.lastDrawn);
            kept = kept || (end->second.keepInScene && end->second.preparedFor == scene_);
        }
        if (kept) {
            several = several || count > 1;
        } else if (count > 1) {
            while (it != end) {
                const SvgTexture& t = it->second;
                if (t.lastDrawn < latest && t.lastDrawn + kReplacedFrames < frame_ && !Protected(t)) {
                    Free(it, device);
                    --count;
                } else {
                    ++it;
                }
            }
            several = several || count > 1;
        }
        it = end;
    }
    severalSteps_ = several;
}

void RenderAssets::KeepUnderBudget(RenderDevice& device) {
    // Least recently drawn first; never one drawn in this frame (the batch may hold it).
    while (svgBytes_ > budget_) {
        auto victim = svgTextures_.end();
        for (auto it = svgTextures_.begin(); it != svgTextures_.end(); ++it) {
            // Entries without bytes are failed rasterisations. Freeing them gains no memory and
            // would make the next draw try the file again.
            if (it->second.lastDrawn >= frame_ || it->second.bytes == 0) continue;
            if (victim == svgTextures_.end() || it->second.lastDrawn < victim->second.lastDrawn) victim = it;
        }
        // All that remains was drawn in this frame or has no bytes, so the total may stay over the
        // budget for now.
        if (victim == svgTextures_.end()) return;
        Free(victim, device);
    }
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
    // SVG: rasterise high enough to cover both dimensions at the next size step, but not
    // far beyond the output's size.
    if (output_.x <= 0) UpdateOutput(device);
    const float aspect = AspectOf(s.pixelSize);
    const int step = CappedStep(aspect, NeededHeight(aspect, screenPixels), output_);
    const SvgKey key = Key(s.id, step);
    auto it = svgTextures_.find(key);
    if (it == svgTextures_.end() && keptSteps_) it = KeptLargerStep(s.id, step);
    if (it == svgTextures_.end()) {
        it = Make(device, sprite, key, StepSize(aspect, step), step);
        ++madeWhenDrawn_;
    }
    it->second.lastDrawn = frame_;
    it->second.drawn = true;
    if (repeat && !it->second.repeat && it->second.texture) {
        device.SetTextureWrap(it->second.texture, true);
        it->second.repeat = true;
    }
    return it->second.texture;
}

RenderAssets::SvgMap::iterator RenderAssets::Make(RenderDevice& device, const std::shared_ptr<SpriteData>& sprite,
                                                  SvgKey key, glm::ivec2 size, int step, glm::ivec4 region) {
    const SpriteData& s = *sprite;
    SvgTexture t;
    t.sprite = sprite;
    t.step = step;
    t.size = size;
    t.region = region;
    const glm::ivec2 made = region.z > 0 ? glm::ivec2(region.z, region.w) : size;
    t.bytes = static_cast<size_t>(made.x) * static_cast<size_t>(made.y) * 4;
    // Make room first, so the rasteriser's working copy does not come on top of it all.
    svgBytes_ += t.bytes;
    KeepUnderBudget(device);
    svgBytes_ -= t.bytes;
    t.texture = region.z > 0 ? MakeSvgPart(device, s, size, region, t.bytes, t.provisional)
                             : MakeSvgTexture(device, s, size, t.bytes, t.provisional);
    t.failed = t.texture == 0;
    if (t.failed) t.bytes = 0;
    svgBytes_ += t.bytes;
    provisional_ = provisional_ || t.provisional;
    // Another texture of the same sprite held: one of them will be replaced.
    auto next = svgTextures_.lower_bound(Key(s.id, 0));
    if (next != svgTextures_.end() && SpriteOf(next->first) == s.id) severalSteps_ = true;
    return svgTextures_.emplace(key, t).first;
}

TextureHandle RenderAssets::ExactTexture(RenderDevice& device, const std::shared_ptr<SpriteData>& sprite,
                                         glm::vec2 screenPixels, ExactUse& use) {
    if (!sprite || !sprite->vector || sprite->pixelSize.x <= 0 || sprite->pixelSize.y <= 0) return 0;
    if (!(screenPixels.x > 0.f) || !(screenPixels.y > 0.f)) return 0;
    if (output_.x <= 0) UpdateOutput(device);
    // No larger than the steps may be: a picture drawn past the screen's size is stretched.
    const float longest = static_cast<float>(std::max(output_.x, output_.y)) * 1.4143f;
    const float over = std::max(screenPixels.x, screenPixels.y) / std::max(1.f, longest);
    if (output_.x > 0 && over > 1.f) screenPixels /= over;
    const glm::ivec2 size = glm::clamp(glm::ivec2(glm::round(screenPixels)), glm::ivec2(1), glm::ivec2(kMaxTexture));
    use.steadyDraws = size == use.last ? use.steadyDraws + 1 : 0;
    use.last = size;
    const uint64_t id = sprite->id;
    if (use.made != size && use.made.x > 0 && use.made.y > 0) {
        const glm::vec2 growth = glm::vec2(size) / glm::vec2(use.made);
        constexpr float kStep = 1.4143f;
        const bool blurred = growth.x > kStep || growth.y > kStep;
        const bool settled = use.steadyDraws >= kSettleDraws;
        auto held = svgTextures_.find(ExactKey(id, use.made));
        if (!blurred && !settled && held != svgTextures_.end()) {
            held->second.lastDrawn = frame_;
            held->second.drawn = true;
            return held->second.texture;
        }
    }
    const SvgKey key = ExactKey(id, size);
    auto it = svgTextures_.find(key);
    if (it == svgTextures_.end()) {
        it = Make(device, sprite, key, size, -1);
        ++madeWhenDrawn_;
    }
    use.made = size;
    it->second.lastDrawn = frame_;
    it->second.drawn = true;
    return it->second.texture;
}

void RenderAssets::Sweep(RenderDevice& device, bool sameScene, int scene) {
    for (auto it = pixelTextures_.begin(); it != pixelTextures_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.texture) device.DestroyTexture(it->second.texture);
            it = pixelTextures_.erase(it);
        } else {
            ++it;
        }
    }
    // Failed rasterisations are tried again in the next scene (the file may be back).
    bool freedLarge = false;
    for (auto it = svgTextures_.begin(); it != svgTextures_.end();) {
        // Art made ahead for the scene coming in stays, large or not.
        const bool large = !sameScene && it->second.bytes >= kLargeBytes && !(scene >= 0 && it->second.preparedFor == scene);
        if (it->second.failed || large) {
            freedLarge = freedLarge || large;
            Free(it, device);
        } else {
            ++it;
        }
    }
    if (freedLarge) ReturnFreeMemory();
    partsMade_.clear();
    loadFrame_ = frame_;
    loadPending_ = true;
    if (scene != scene_) keptSteps_ = false;  // kept for the scene left behind: no longer kept
    scene_ = scene;
    learnPending_ = true;
    learned_ = false;
}

bool RenderAssets::Fits(glm::ivec2 size) const {
    // Made ahead only into room left under the budget: never at the cost of art in use.
    return svgBytes_ + static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4 <= budget_;
}

bool RenderAssets::Protected(const SvgTexture& t) const {
    return (t.preparedFor >= 0 && !t.drawn) || (t.keepInScene && t.preparedFor == scene_);
}

void RenderAssets::Learn() {
    learnPending_ = false;
    std::vector<std::pair<size_t, PlannedArt>> drawn;
    for (const auto& [key, t] : svgTextures_) {
        if (t.lastDrawn <= loadFrame_ || !t.drawn || t.failed || !t.sprite || t.sprite->path.empty()) continue;
        PlannedArt a;
        a.path = t.sprite->path;
        a.pixelsPerUnit = t.sprite->pixelsPerUnit;
        a.exact = t.step < 0;
        a.step = std::max(0, t.step);
        a.size = t.size;
        a.repeat = t.repeat;
        drawn.emplace_back(static_cast<size_t>(t.size.x) * static_cast<size_t>(t.size.y), std::move(a));
    }
    // Largest first: prepared in this order, the longest jobs start first.
    std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    learnedArt_.clear();
    for (auto& [bytes, a] : drawn) learnedArt_.push_back(std::move(a));
    learned_ = true;
}

bool RenderAssets::TakeLearned(std::vector<PlannedArt>& art) {
    if (!learned_) return false;
    learned_ = false;
    art = std::move(learnedArt_);
    learnedArt_.clear();
    return true;
}

void RenderAssets::Prepare(RenderDevice& device, const std::vector<PlannedArt>& art, int scene) {
    if (output_.x <= 0) UpdateOutput(device);
    std::vector<const PlannedArt*> order;
    for (const PlannedArt& a : art) order.push_back(&a);
    std::stable_sort(order.begin(), order.end(), [](const PlannedArt* a, const PlannedArt* b) {
        return static_cast<long long>(a->size.x) * a->size.y > static_cast<long long>(b->size.x) * b->size.y;
    });
    for (const PlannedArt* a : order) {
        // A plan is a hint: art gone since it was written is left out without a word.
        if (!svgs_.count(a->path + '@' + std::to_string(a->pixelsPerUnit)) && ResolveAssetPath(a->path).empty())
            continue;
        std::shared_ptr<SpriteData> sprite = LoadSvg(a->path, a->pixelsPerUnit);
        if (!sprite || sprite->pixelSize.x <= 0 || sprite->pixelSize.y <= 0) continue;
        SvgKey key;
        glm::ivec2 size = a->size;
        int step = -1;
        if (a->exact) {
            key = ExactKey(sprite->id, glm::clamp(size, glm::ivec2(1), glm::ivec2(kMaxTexture)));
        } else {
            // The size follows from the step and the drawing's own shape, within the output's cap.
            const float aspect = AspectOf(sprite->pixelSize);
            step = std::min(a->step, CappedStep(aspect, 1e9f, output_));
            size = StepSize(aspect, step);
            key = Key(sprite->id, step);
        }
        auto it = svgTextures_.find(key);
        if (it == svgTextures_.end()) {
            if (!Fits(size)) continue;
            it = Make(device, sprite, key, size, step);
            it->second.lastDrawn = frame_;
        }
        if (!it->second.keepInScene) it->second.preparedFor = scene;
        if (a->repeat && !it->second.repeat && it->second.texture) {
            device.SetTextureWrap(it->second.texture, true);
            it->second.repeat = true;
        }
    }
}

RenderAssets::SvgMap::iterator RenderAssets::KeptLargerStep(uint64_t spriteId, int step) {
    // One step larger at most: drawn at least half its size, as a step is drawn at 1/1.41.
    auto it = svgTextures_.find(Key(spriteId, step + 1));
    if (it != svgTextures_.end() && it->second.keepInScene && it->second.preparedFor == scene_ && !it->second.failed)
        return it;
    return svgTextures_.end();
}

void RenderAssets::PrepareForScene(RenderDevice& device, const std::shared_ptr<SpriteData>& sprite,
                                   glm::vec2 screenPixels, int scene) {
    if (!sprite || !sprite->vector || sprite->pixelSize.x <= 0 || sprite->pixelSize.y <= 0) return;
    if (output_.x <= 0) UpdateOutput(device);
    const float aspect = AspectOf(sprite->pixelSize);
    const int step = CappedStep(aspect, NeededHeight(aspect, screenPixels), output_);
    const SvgKey key = Key(sprite->id, step);
    auto it = svgTextures_.find(key);
    if (it == svgTextures_.end()) {
        const glm::ivec2 size = StepSize(aspect, step);
        if (!Fits(size)) return;
        it = Make(device, sprite, key, size, step);
        it->second.lastDrawn = frame_;
    }
    it->second.preparedFor = scene;
    it->second.keepInScene = true;
    keptSteps_ = true;
}

// Destroys every texture but keeps the loaded sprite data, so a later draw can build its texture
// again. The counters and flags are reset with the maps, or the next BeginFrame would work from
// stale totals.
void RenderAssets::Release(RenderDevice& device) {
    for (auto& [k, t] : svgTextures_)
        if (t.texture) device.DestroyTexture(t.texture);
    for (auto& [k, t] : pixelTextures_)
        if (t.texture) device.DestroyTexture(t.texture);
    svgTextures_.clear();
    pixelTextures_.clear();
    svgBytes_ = 0;
    loadPending_ = false;
    severalSteps_ = false;
}

}  // namespace pel
