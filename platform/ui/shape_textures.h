#pragma once
// Procedural textures the interface draws its shapes with, made once per size: a rounded
// square for nine-slicing rounded rectangles and circles, and a soft (blurred) rounded square
// for drop shadows. White with coverage in alpha; tint with vertex colours. They are kept
// while drawn: after a scene load, once the new scene has drawn kSceneSettleFrames frames, the
// shapes of the scene left behind that the new one has not drawn are kept up to
// kKeptUnusedBytes (a return to it finds them made; the largest go first past that), and
// those of the scenes before it go (a scene coming back from further, or a panel opened later,
// makes them again). A restart draws its own at once and keeps them.

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/render/render_device.h"

namespace pel {

struct NineSliceTexture {
    TextureHandle texture = 0;
    int size = 0;       // the texture is size x size pixels
    int border = 0;     // pixels of each edge that hold the corner (padding included)
    int padding = 0;    // transparent pixels around the shape, room for its soft edge
    float UvBorder() const { return size > 0 ? static_cast<float>(border) / static_cast<float>(size) : 0.f; }
};

class ShapeTextures {
public:
    static constexpr int kMaxRadius = 256;

    ShapeTextures() = default;
    ShapeTextures(const ShapeTextures&) = delete;
    ShapeTextures& operator=(const ShapeTextures&) = delete;

    // Corner radius in pixels (clamped to 1..kMaxRadius); the shape's antialiased edge lies
    // `padding` pixels inside the texture's border.
    NineSliceTexture RoundedCorner(RenderDevice& device, int radius);
    // A rounded square of corner `radius` blurred over `blur` pixels on every side.
    NineSliceTexture SoftShadow(RenderDevice& device, int radius, int blur);
    // Frees every texture (the device must be the one they were made on).
    void Release(RenderDevice& device);
    size_t Count() const { return corners_.size() + shadows_.size(); }
    // Bytes of the textures held (RGBA8).
    size_t Bytes() const;

    // Drawn frames of a new scene after which the shapes it did not draw are swept.
    static constexpr uint64_t kSceneSettleFrames = 2;
    // Bytes of the scene left behind's shapes kept for a return to it.
    static constexpr size_t kKeptUnusedBytes = size_t{4} << 20;
    // Scene `scene` was loaded: the shapes drawn so far are the old scene's until drawn again.
    // A restart (the same scene again) leaves the scene before it as the one left behind.
    void SceneLoaded(int scene) {
        if (scene != scene_) {
            previousEntryFrame_ = entryFrame_;
            entryFrame_ = frame_;
            scene_ = scene;
        }
        loadFrame_ = frame_;
        loadPending_ = true;
    }
    // Starts a drawn frame: frees the old scene's shapes once the new one is in.
    void BeginFrame(RenderDevice& device);

private:
    struct Held {
        NineSliceTexture shape;
        uint64_t lastDrawn = 0;
    };
    std::map<int, Held> corners_;
    std::map<std::pair<int, int>, Held> shadows_;
    uint64_t frame_ = 0;
    uint64_t loadFrame_ = 0;
    uint64_t entryFrame_ = 0;          // the first load of this scene (restarts not counted)
    uint64_t previousEntryFrame_ = 0;  // the same for the scene left behind
    int scene_ = -1;
    bool loadPending_ = false;
};

}  // namespace pel
