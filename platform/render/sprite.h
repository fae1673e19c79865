#pragma once
// Sprites: an image with a size in pixels and a pixels-per-unit scale. SVG sprites come from
// files under assets/ and are rasterised at the size they cover on screen (so they stay sharp
// on any screen); pixel sprites are made from RGBA8 pixels (textures built in code, gradients).
// A Sprite is a cheap shared handle: copy it freely. Textures are made at the first draw.
//
//     Sprite star = Sprite::Load(engine, "gallery/star.svg");      // 100 px per unit
//     Sprite dots = Sprite::FromPixels(8, 8, rgba, 8.f);           // one world unit
//     Sprite sky = MakeGradientSprite(gradient, 4, 256, GradientDirection::Vertical);

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace pel {

class Engine;

struct SpriteData {
    uint64_t id = 0;
    std::string path;          // asset path ("gallery/star.svg"); empty for pixel sprites
    std::string file;          // the file read, once found
    glm::ivec2 pixelSize{0};   // natural size
    float pixelsPerUnit = 100.f;
    bool vector = false;       // rasterised from SVG at the size it covers
    std::vector<uint8_t> pixels;  // pixel sprites: RGBA8 rows from the top
    uint32_t version = 0;      // bumped when the pixels change
    bool filter = true;        // smooth (linear) or blocky sampling of pixel art
    int smoothArt = -1;        // large SVG art found smooth (1) or not (0) by a probe; -1 not probed

    static uint64_t NextId();
};

class Sprite {
public:
    Sprite() = default;
    explicit Sprite(std::shared_ptr<SpriteData> data) : data_(std::move(data)) {}

    // An SVG file under assets/ (e.g. "lumberman/trunk.svg"). Missing or unreadable files log
    // one error line and give an invalid sprite, which draws nothing.
    static Sprite Load(Engine& engine, const std::string& assetPath, float pixelsPerUnit = 100.f);
    // RGBA8 rows from the top, width * height * 4 bytes.
    static Sprite FromPixels(int width, int height, std::vector<uint8_t> rgba, float pixelsPerUnit = 100.f);
    // A white square one world unit wide, and a white disc one world unit across (tint them).
    static Sprite Square();
    static Sprite Circle();

    bool Valid() const { return data_ && data_->pixelSize.x > 0 && data_->pixelSize.y > 0; }
    explicit operator bool() const { return Valid(); }
    const std::string& Path() const;
    glm::ivec2 PixelSize() const { return data_ ? data_->pixelSize : glm::ivec2(0); }
    float PixelsPerUnit() const { return data_ ? data_->pixelsPerUnit : 100.f; }
    // SVG sprites: starts (on the workers) the texture that covers `screenPixels`, for a size
    // the scene will draw it at soon (a camera's close-up), and keeps it while the scene lasts,
    // also through its restarts. On the way there, the sprite is drawn from it where it is one
    // size step larger than the size needed, instead of making that step. Nothing for pixel sprites, or without a render device.
    void PrepareForScene(Engine& engine, glm::vec2 screenPixels) const;
    // Natural size in world units (pixel size / pixels per unit).
    glm::vec2 WorldSize() const;
    // Width / height.
    float Aspect() const;
    // Pixel sprites: new pixels of the same size (the texture is updated at the next draw).
    void SetPixels(std::vector<uint8_t> rgba);
    const std::vector<uint8_t>& Pixels() const;

    const std::shared_ptr<SpriteData>& Data() const { return data_; }
    bool operator==(const Sprite& o) const { return data_ == o.data_; }

private:
    std::shared_ptr<SpriteData> data_;
};

// Natural size of an SVG from its width/height attributes or its viewBox; {0, 0} when the
// file cannot be read or says neither (read through the file layer, platform/files/).
glm::ivec2 ReadSvgSize(const std::string& file);

}  // namespace pel
