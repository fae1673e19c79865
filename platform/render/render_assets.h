#pragma once
// The sprite cache of one engine: SVG sprites by path (read once), and the device textures
// of every sprite, made lazily at the first draw so frames that are never drawn cost nothing.
//
// SVG textures are kept per size step (each step about 1.41x the last), so a sprite drawn at
// a steady size is rasterised once and an animated one only a few times. What the cache holds
// stays bounded however the art is drawn:
// - no texture is rasterised much larger than the screen (a sprite drawn larger than that is
//   stretched by the device instead: only part of it shows anyway);
// - a step that another step of the same art has replaced for a few drawn frames is freed
//   (a sprite growing or shrinking keeps one or two textures, not every step it went through);
// - the bytes of SVG textures are held under a budget of a few screens: past it the least
//   recently drawn go first, at the end of a frame, of those the frame did not draw;
// - after a scene load, the textures the new scene did not draw in its first frames go;
// - a large picture of which only part shows (drawn past the screen's edges) is made only
//   there: its texels in that part of the step's raster (PartTexture), made again, larger,
//   when more of it shows.
// A texture drawn in the current frame is never freed before the frame ends (the draw batch
// may still hold it).
// Interface pictures are made at exactly the pixels they cover instead (ExactTexture), drawn
// texel for pixel; those textures are held and bounded with the size steps.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/scene_plan.h"
#include "platform/render/render_device.h"
#include "platform/render/sprite.h"

namespace pel {

class RenderAssets {
public:
    // Drawn frames a replaced size step is kept (an art crossing a step boundary back and
    // forth keeps both steps).
    static constexpr uint64_t kReplacedFrames = 4;
    // Drawn frames of a new scene after which the art it did not draw is freed.
    static constexpr uint64_t kSceneSettleFrames = 2;
    // The SVG texture budget in screens' worth of RGBA8 pixels, and its floor in bytes.
    static constexpr float kBudgetScreens = 4.f;
    static constexpr size_t kMinBudgetBytes = size_t{16} << 20;
    // Large SVG art (kProbeBytes and up) is first rasterised at 1/kSmoothFactor of its size
    // (keeping at least kMinProbeTexels a side). When no two neighbouring texels of that
    // differ by more than kSmoothStep (of 255) in any channel, the picture is a smooth one
    // (gradients, glows) and that small raster is the texture: stretched by the device it
    // looks the same. Anything with an edge is made at full size.
    static constexpr int kSmoothFactor = 8;
    static constexpr int kSmoothStep = 3;
    static constexpr size_t kProbeBytes = size_t{1} << 20;
    static constexpr int kMinProbeTexels = 32;
    // SVG textures of this size and up are freed as soon as another scene is loaded.
    static constexpr size_t kLargeBytes = size_t{1} << 20;

    RenderAssets() = default;
    RenderAssets(const RenderAssets&) = delete;
    RenderAssets& operator=(const RenderAssets&) = delete;

    // The shared data of an SVG sprite (cached by path and scale).
    std::shared_ptr<SpriteData> LoadSvg(const std::string& assetPath, float pixelsPerUnit);
    // Reads an SVG sprite without a cache (no engine running).
    static std::shared_ptr<SpriteData> ReadSvg(const std::string& assetPath, float pixelsPerUnit);

    // Starts a drawn frame: frees replaced size steps, the art of the scene left behind once
    // the new one has drawn a few frames, and reads the output size for the size cap.
    void BeginFrame(RenderDevice& device);
    // Ends a drawn frame, once everything in it is drawn: past the budget, the least recently
    // drawn of the textures this frame did not draw go. A frame whose own pictures are past
    // the budget keeps them all (freeing one would only make it again in the next frame).
    void EndFrame(RenderDevice& device);

    // The texture to draw `sprite` with when it covers `screenPixels` on the output; 0 when
    // it cannot be made.
    TextureHandle Texture(RenderDevice& device, const std::shared_ptr<SpriteData>& sprite, glm::vec2 screenPixels,
                          bool repeat);
    // A large picture of which only a part may be made (PartTexture): on a device that does not
    // probe art beside rasterising it (SDL's software renderer), art of kLargeBytes and up at
    // its size step, not known to be smooth, not held whole, whose part has not moved more than
    // kMaxPartsPerScene times in the scene. Gives the size of that step's whole raster, else
    // zero. A part is drawn with the whole raster's texture coordinates (the device knows
    // where the part starts: RenderDevice::LoadSvgRegion).
    glm::ivec2 PartCandidate(RenderDevice& device, const std::shared_ptr<SpriteData>& sprite, glm::vec2 screenPixels);
    // The texture of a part of that raster that holds texels `need` (x0, y0, x1, y1, the ends
    // not included), a few texels more on every side; sets `region` (x, y, width, height) to
    // the texels it holds. A part drawn in the same frame as another of the same picture
    // holds both. 0 when the part would be most of the picture, or the picture is smooth (a
    // probe at an eighth of its size tells, once; it is made small whole then): draw it whole.
    TextureHandle PartTexture(RenderDevice& device, const std::shared_ptr<SpriteData>& sprite, glm::vec2 screenPixels,
                              glm::ivec4 need, glm::ivec4& region);
    // A part is made only when it is at most this share of the picture's texels.
    static constexpr float kMaxPartShare = 0.75f;
    // Texels a part holds beyond those that show, on every side (room for the filter).
    static constexpr int kPartMargin = 2;
    // Parts made of one picture in a scene after which it is made whole (it keeps moving).
    static constexpr int kMaxPartsPerScene = 4;
    // What one drawer of an exact texture remembers between its draws.
    struct ExactUse {
        glm::ivec2 made{0};   // the size of the texture it draws with
        glm::ivec2 last{0};   // the size it needed at its last draw
        int steadyDraws = 0;  // draws in a row at that size
    };
    // The texture of an SVG sprite drawn stretched over `screenPixels` (called once per draw):
    // made at exactly that size (rounded; capped near the output's size like the steps) at
    // the first draw. While the size changes (a pulse, a bar shrinking, a panel popping in)
    // the texture made is kept, unless the need grows past a size step of it (it would blur);
    // once the size has stayed put for a few draws away from the texture's, the texture is
    // made again at the new size. 0 when it cannot be made.
    TextureHandle ExactTexture(RenderDevice& device, const std::shared_ptr<SpriteData>& sprite, glm::vec2 screenPixels,
                               ExactUse& use);
    // Draws at an unchanged size after which a picture is made again at exactly that size.
    static constexpr int kSettleDraws = 10;
    // The rasterisation height used for an SVG sprite that needs `pixels` of height.
    static int SizeStep(float pixels);
    // The rasterised size of an SVG sprite of natural size `natural` covering `screenPixels`
    // on an output of `output` pixels (the size step, capped near the output's size).
    static glm::ivec2 RasterSize(glm::ivec2 natural, glm::vec2 screenPixels, glm::ivec2 output);

    // Whether no two neighbouring pixels (across or down) of an RGBA8 image differ by more
    // than `maxStep` in any channel.
    static bool IsSmooth(const uint8_t* rgba, int width, int height, int maxStep);
    // The size of a raster `factor` times smaller than `size` (at least kMinProbeTexels a
    // side, else `size` itself).
    static glm::ivec2 ProbeSize(glm::ivec2 size, int factor);

    // Starts the textures of `art` that are not held yet (largest first; the device makes them
    // on its workers), for scene `scene`'s first frames. Until they are first drawn they stay
    // through the load of that scene (large ones are not freed with the scene left behind) and
    // are not taken for replaced steps; the ones the scene does not draw in its first frames
    // are freed then, like the rest of what it leaves undrawn.
    void Prepare(RenderDevice& device, const std::vector<PlannedArt>& art, int scene);
    // Starts the size step `sprite` needs to cover `screenPixels` before it is drawn at that
    // size (a close-up the scene is about to show), and keeps it while scene `scene` lasts,
    // also through its restarts: it is not freed as a replaced step, nor as art the scene did not
    // draw (only the budget may take it).
    void PrepareForScene(RenderDevice& device, const std::shared_ptr<SpriteData>& sprite, glm::vec2 screenPixels,
                         int scene);
    // The art the scene loaded last drew in its first kSceneSettleFrames drawn frames, once
    // they are over (true once per load): what to prepare when it is entered again.
    bool TakeLearned(std::vector<PlannedArt>& art);

    // Called at every scene load: frees textures of pixel sprites nobody holds any more, and
    // marks the SVG textures drawn so far; those the new scene does not draw in its first
    // kSceneSettleFrames drawn frames are freed then (a scene coming back rasterises its art
    // again). When another scene comes in (`sameScene` false), the large textures of the one
    // left behind (kLargeBytes and up: backdrops, big pictures) go at once, before the new
    // scene rasterises its own; a scene loaded again (a restart) keeps them.
    void Sweep(RenderDevice& device, bool sameScene = false, int scene = -1);
    // Frees every texture (the engine is ending).
    void Release(RenderDevice& device);
    size_t TextureCount() const { return svgTextures_.size() + pixelTextures_.size(); }
    // Bytes of the SVG textures held (RGBA8), and the budget they are kept under.
    size_t SvgBytes() const { return svgBytes_; }
    // SVG textures made because a draw needed one that was not made (or started) before.
    uint64_t MadeWhenDrawn() const { return madeWhenDrawn_; }
    size_t BudgetBytes() const { return budget_; }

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
        size_t bytes = 0;
        bool repeat = false;
        bool failed = false;
        uint64_t lastDrawn = 0;  // frame_ at the last draw
        bool provisional = false;  // may come out small (smooth art probed by the device)
        std::shared_ptr<SpriteData> sprite;  // what it was made of (plans name it)
        int step = -1;                       // its size step; -1 for an exact size
        glm::ivec2 size{0};                  // the size asked for
        int preparedFor = -1;      // made ahead for this scene (Prepare, PrepareForScene)
        bool drawn = false;        // drawn at least once
        bool keepInScene = false;  // PrepareForScene: kept while preparedFor is the scene
        glm::ivec4 region{0};      // a part of the step's raster (x, y, width, height); zero: whole
    };
    // By sprite, then size step; exact sizes come after a sprite's steps.
    using SvgKey = std::pair<uint64_t, uint64_t>;
    using SvgMap = std::map<SvgKey, SvgTexture>;
    static SvgKey Key(uint64_t spriteId, int step) { return {spriteId, static_cast<uint64_t>(step & 0xFF)}; }
    static SvgKey ExactKey(uint64_t spriteId, glm::ivec2 size) {
        return {spriteId, uint64_t{1} << 62 | static_cast<uint64_t>(size.x) << 24 | static_cast<uint64_t>(size.y)};
    }
    static SvgKey PartKey(uint64_t spriteId, int step, uint64_t serial) {
        return {spriteId, uint64_t{1} << 61 | static_cast<uint64_t>(step & 0xFF) << 40 | (serial & 0xFFFFFFFFFF)};
    }
    static bool IsPartKey(const SvgKey& key) { return (key.second >> 61) == 1; }
    static uint64_t SpriteOf(const SvgKey& key) { return key.first; }
    void Free(SvgMap::iterator& it, RenderDevice& device);
    // Makes the texture of `key` at `size` and keeps it, within the budget.
    SvgMap::iterator Make(RenderDevice& device, const std::shared_ptr<SpriteData>& sprite, SvgKey key, glm::ivec2 size,
                          int step, glm::ivec4 region = glm::ivec4(0));
    // Whether a probe finds `sprite`'s large art not smooth (once per sprite); false too when
    // the device cannot rasterise the probe (the null device).
    bool NotSmooth(RenderDevice& device, SpriteData& sprite, glm::ivec2 size);
    // Whether the rules that free art must leave `t` alone for now.
    bool Protected(const SvgTexture& t) const;
    // Whether a texture of `size` can be made without freeing any.
    bool Fits(glm::ivec2 size) const;
    // The step of the sprite just above `step` when it is kept for the scene (PrepareForScene).
    SvgMap::iterator KeptLargerStep(uint64_t spriteId, int step);
    void Learn();
    void FreeReplacedSteps(RenderDevice& device);
    void KeepUnderBudget(RenderDevice& device);
    void UpdateOutput(RenderDevice& device);
    // Rasterises an SVG texture of `size`, or the small raster of smooth art; sets `bytes`.
    TextureHandle MakeSvgTexture(RenderDevice& device, const SpriteData& sprite, glm::ivec2 size, size_t& bytes,
                                 bool& provisional);
    // The same for the part `region` of the raster of `size` (art found not smooth).
    TextureHandle MakeSvgPart(RenderDevice& device, const SpriteData& sprite, glm::ivec2 size, glm::ivec4 region,
                              size_t& bytes, bool& provisional);
    // Takes the real bytes of the provisional textures that have been made.
    void SettleProvisional(RenderDevice& device);

    std::unordered_map<std::string, std::shared_ptr<SpriteData>> svgs_;
    SvgMap svgTextures_;
    std::unordered_map<uint64_t, PixelTexture> pixelTextures_;
    size_t svgBytes_ = 0;
    size_t budget_ = kMinBudgetBytes;
    glm::ivec2 output_{0};
    uint64_t frame_ = 1;          // drawn frames so far (BeginFrame calls), from 1
    uint64_t loadFrame_ = 0;      // frame_ at the last scene load
    bool loadPending_ = false;    // the art left behind by that load is still to be freed
    bool severalSteps_ = false;   // some sprite may hold more than one size step
    bool provisional_ = false;    // some texture's bytes are still the full size's
    int scene_ = -1;              // the scene loaded last (Sweep)
    uint64_t madeWhenDrawn_ = 0;
    bool keptSteps_ = false;      // some step is kept for the scene (PrepareForScene)
    bool learnPending_ = false;   // that scene's first frames' art is still to be learned
    bool learned_ = false;        // ... and has been, not taken yet
    std::vector<PlannedArt> learnedArt_;
    uint64_t partSerial_ = 0;
    struct Probe {
        uint64_t sprite = 0;
        glm::ivec2 size{0};
        std::vector<uint8_t> pixels;
    };
    Probe probe_;  // the last probe SmoothArt made, until the whole picture is made from it
    std::unordered_map<uint64_t, int> partsMade_;  // by sprite, in this scene
};

}  // namespace pel
