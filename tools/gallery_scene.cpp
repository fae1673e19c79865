/*
 * Builds a showcase world in code: sky, clouds, vector art, computed textures, boxes, gradients,
 * sparks, a net of lines and a moving strip of ground. Colours start as hex numbers and become
 * floats, which the two texture painters turn back into bytes. Sprites go through one helper that
 * creates the entity and sets its renderer, while the other entities are set up in place. Two
 * small components animate the result on each frame tick. The full scene is this world first, then
 * the interface added by a separate function.
 */
#include "tools/gallery_scene.h"

#include <cmath>

#include "tools/ui_gallery.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gradient.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/sprite_renderer.h"

namespace pel {

namespace {

// Scrolls the ground's texture to the left.
class GalleryScroller : public Component {
public:
    float speed = 0.6f;  // tiles per second
    void FrameTick() override {
        // The texture repeats, so only the fraction of the offset matters, and fmod keeps the
        // number small enough to stay precise over a long run. At 0.8 with a frame of 0.5 s it
        // goes to 1.1 and wraps to 0.1. Without a SpriteRenderer on the entity nothing happens.
        if (auto* r = GetEntity().Get<SpriteRenderer>())
            r->textureOffset.x = std::fmod(r->textureOffset.x + speed * GetTime().FrameTime(), 1.f);
    }
};

// Turns the boxes slowly.
class GallerySpinner : public Component {
public:
    // A full turn takes 14.4 seconds.
    float degreesPerSecond = 25.f;
    void FrameTick() override { Transform().Rotate({0.f, degreesPerSecond * GetTime().FrameTime(), 0.f}); }
};

// Splits 0xRRGGBB into channels from 0 to 1: 0xff8c42 gives 1, 0.549 and 0.259. Alpha is separate
// and not part of the number.
glm::vec4 Hex(uint32_t rgb, float a = 1.f) {
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a};
}

// Writes four bytes, RGBA. The cast cuts off decimals, so adding 0.5 rounds to nearest and a byte
// that went through Hex comes back unchanged. Channels must lie within 0 to 1.
void Put(uint8_t* p, glm::vec4 c) {
    p[0] = static_cast<uint8_t>(c.r * 255.f + 0.5f);
    p[1] = static_cast<uint8_t>(c.g * 255.f + 0.5f);
    p[2] = static_cast<uint8_t>(c.b * 255.f + 0.5f);
    p[3] = static_cast<uint8_t>(c.a * 255.f + 0.5f);
}

Sprite Checker() {
    // Cells of 8 pixels make an 8 by 8 board. Pixel (8, 0) has cell sum 1, which is odd, and gets
    // the darker colour.
    constexpr int n = 64, cell = 8;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            Put(&px[(y * n + x) * 4], ((x / cell + y / cell) % 2) ? Hex(0x7b5cd6) : Hex(0xc9b8ff));
    return Sprite::FromPixels(n, n, std::move(px), 64.f);
}

// One tile of ground: grass with a wavy edge over striped soil; it repeats seamlessly.
Sprite GroundTile() {
    constexpr int w = 64, h = 32;
    std::vector<uint8_t> px(w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Two whole sine periods fit the width, so the edge meets itself where tiles join. The
            // soil stripes repeat every 16 pixels, and 64 is a multiple of that; a new width has
            // to keep both true.
            float edge = 9.f + 2.5f * std::sin(x * 6.2831853f / w * 2.f);
            glm::vec4 c;
            // At x 0 the edge is 9: rows 0 to 5 are light grass, 6 to 8 dark grass, and soil
            // starts at row 9.
            if (y < edge - 3.f) c = Hex(0x58c44f);
            else if (y < edge) c = Hex(0x3f9f3c);
            else c = ((x + y) / 8) % 2 ? Hex(0xb8763e) : Hex(0xa8672f);
            Put(&px[(y * w + x) * 4], c);
        }
    return Sprite::FromPixels(w, h, std::move(px), 20.f);
}

Entity& SpriteAt(SceneBuilder& scene, const char* name, const Sprite& s, glm::vec2 at, glm::vec2 size, int order,
                 glm::vec4 color = glm::vec4(1.f)) {
    Entity& e = scene.Create(name);
    // Every sprite made here has z 0, so `order` and not depth has to settle which one is in
    // front.
    e.Transform().SetLocalPosition({at, 0.f});
    e.Add<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = s;
        r.size = size;
        r.sortingOrder = order;
        r.color = color;
    });
    return e;
}

// A grid of points joined by index pairs, narrowing from 2.8 wide at the top to 1.7 at the bottom,
// with a rim as its child.
void Net(SceneBuilder& scene, glm::vec2 at) {
    constexpr int cols = 7, rows = 5;
    Entity& e = scene.Create("Net");
    e.Transform().SetLocalPosition({at, 0.f});
    auto& net = e.Add<LineRenderer>([](LineRenderer& l) {
        l.useWorldSpace = false;
        l.width = 0.06f;
        l.color = Hex(0xffffff, 0.95f);
    });
    for (int r = 0; r < rows; ++r) {
        float t = static_cast<float>(r) / (rows - 1);
        float half = 1.4f - 0.55f * t;
        for (int c = 0; c < cols; ++c) {
            // Runs from -1 at the left column to 1 at the right; column 3 of 7 is 0.
            float u = static_cast<float>(c) / (cols - 1) * 2.f - 1.f;
            // The sideways sway is multiplied by t, so the top row stays straight under the rim
            // and the bottom row bends most.
            net.points.push_back({u * half + 0.12f * std::sin(u * 3.f + t * 4.f) * t, 1.1f - 2.4f * t, 0.f});
        }
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Must match the row by row order in which the points were pushed. Point 9 (row 1,
            // column 2) links to 10 beside it and to 17 and 15 diagonally below. Linking only
            // right and down adds each segment once.
            int i = r * cols + c;
            if (c + 1 < cols) net.segments.insert(net.segments.end(), {i, i + 1});
            if (r + 1 < rows) {
                if (c + 1 < cols) net.segments.insert(net.segments.end(), {i, i + cols + 1});
                if (c > 0) net.segments.insert(net.segments.end(), {i, i + cols - 1});
            }
        }
    // As a child using local coordinates, the rim follows the net when that is moved.
    Entity& rim = scene.Create("Rim", &e);
    rim.Add<LineRenderer>([](LineRenderer& l) {
        l.useWorldSpace = false;
        l.width = 0.18f;
        l.color = Hex(0xff6b35);
        l.sortingOrder = 1;
        l.points = {{-1.5f, 1.1f, 0.f}, {1.5f, 1.1f, 0.f}};
    });
}

}  // namespace

void AddGalleryWorld(SceneBuilder& scene) {
    Entity& cam = scene.Create("Main Camera");
    cam.Transform().SetLocalPosition({0.f, 0.f, -10.f});
    cam.Add<Camera>([](Camera& c) {
        c.orthographicSize = 9.6f;
        c.backgroundColor = Hex(0x9fd8ff);
    });

    // Sky: a vertical gradient wide enough for any phone shape.
    Gradient sky({{glm::vec3(Hex(0xfff4e0)), 0.f}, {glm::vec3(Hex(0xcfeeff)), 0.45f}, {glm::vec3(Hex(0x8fd0ff)), 1.f}},
                 {{1.f, 0.f}});
    // Colour changes only along the height, so 4 pixels of width are enough for 512 rows.
    SpriteAt(scene, "Sky", MakeGradientSprite(sky, 4, 512, GradientDirection::Vertical), {0.f, 0.f}, {40.f, 19.4f}, -100);
    Sprite cloud = Sprite::Load(scene.GetEngine(), "gallery/cloud.svg");
    SpriteAt(scene, "Cloud", cloud, {-3.1f, 8.4f}, {3.2f, 0.f}, -50, Hex(0xffffff, 0.9f));
    SpriteAt(scene, "Cloud", cloud, {3.4f, 7.6f}, {2.2f, 0.f}, -50, Hex(0xffffff, 0.8f));

    // Vector art.
    SpriteAt(scene, "Star", Sprite::Load(scene.GetEngine(), "gallery/star.svg"), {-2.3f, 4.9f}, {0.f, 3.2f}, 0);
    Entity& badge = SpriteAt(scene, "Badge", Sprite::Load(scene.GetEngine(), "gallery/badge.svg"), {2.3f, 4.9f}, {0.f, 3.0f}, 0);
    badge.Transform().SetLocalAngleZ(-8.f);

    // A texture made from pixels, and a tinted flat shape.
    SpriteAt(scene, "Checker", Checker(), {-2.3f, 0.7f}, {2.8f, 2.8f}, 0);
    SpriteAt(scene, "Dot", Sprite::Circle(), {-0.9f, -0.5f}, {1.1f, 1.1f}, 1, Hex(0xff5d8f));

    // 3D: two boxes, the top one coloured through a per-renderer override.
    Entity& stack = scene.Create("Boxes");
    stack.Transform().SetLocalPosition({2.3f, 0.3f, 0.f});
    stack.Transform().SetLocalEulerAngles({-28.f, 38.f, 0.f});
    // On the parent, so both boxes turn together as one stack.
    stack.Add<GallerySpinner>();
    Entity& low = scene.Create("BoxLow", &stack);
    low.Add<MeshRenderer>([](MeshRenderer& m) {
        m.mesh = Mesh::Box({2.2f, 0.8f, 2.2f});
        m.materialColor = Hex(0x2ec4b6);
    });
    Entity& high = scene.Create("BoxHigh", &stack);
    // Both boxes are 0.8 high, so a rise of 0.8 sets this one right on top of the lower.
    high.Transform().SetLocalPosition({0.25f, 0.8f, -0.1f});
    auto& top = high.Add<MeshRenderer>([](MeshRenderer& m) {
        m.mesh = Mesh::Box({1.8f, 0.8f, 1.8f});
        m.materialColor = Hex(0x2ec4b6);
    });
    // The material colour is the same as the lower box's, so the orange can come only from this
    // override.
    ColorOverride block;
    block.SetColor("_Color", Hex(0xff9f1c));
    top.SetPropertyBlock(block);

    // A horizontal gradient bar.
    Gradient rainbow({{glm::vec3(Hex(0xff5d8f)), 0.f},
                      {glm::vec3(Hex(0xffd23f)), 0.35f},
                      {glm::vec3(Hex(0x3ddc97)), 0.65f},
                      {glm::vec3(Hex(0x4c8dff)), 1.f}},
                     {{1.f, 0.f}});
    SpriteAt(scene, "Rainbow", MakeGradientSprite(rainbow, 256, 4, GradientDirection::Horizontal), {0.f, -2.6f},
             {7.6f, 0.7f}, 0);

    // A fountain of sparks and a net of lines.
    Entity& sparks = scene.Create("Sparks");
    sparks.Transform().SetLocalPosition({-2.3f, -5.2f, 0.f});
    sparks.Add<ParticleEmitter>([](ParticleEmitter& p) {
        p.loop = true;
        // Longer than the longest lifetime, 1.15, so one burst has died out before the next. With
        // a rate of 0 the burst is the only source of particles.
        p.duration = 1.2f;
        p.burstCount = 48;
        p.rate = 0.f;
        p.spreadAngle = 360.f;
        p.speedMin = 2.6f;
        p.speedMax = 3.2f;
        p.gravity = 1.2f;
        p.lifetimeMin = 1.0f;
        p.lifetimeMax = 1.15f;
        p.startSize = 0.34f;
        p.endSize = 0.1f;
        p.startColor = Hex(0xff8c42);
        p.prewarm = 0.45f;
    });
    Net(scene, {2.3f, -5.0f});

    // Ground: one tile repeated along the strip, scrolling.
    Entity& ground = SpriteAt(scene, "Ground", GroundTile(), {0.f, -8.7f}, {40.f, 1.8f}, 5);
    // A tile of 64 pixels at 20 to the unit is 3.2 wide, so the strip of 40 holds 12.5 of them.
    // Change this along with the tile's width or the strip's size.
    ground.Get<SpriteRenderer>()->tiling = {40.f / 3.2f, 1.f};
    ground.Add<GalleryScroller>();
}

void BuildGalleryScene(SceneBuilder& scene) {
    AddGalleryWorld(scene);
    AddGalleryInterface(scene);
}

}  // namespace pel
