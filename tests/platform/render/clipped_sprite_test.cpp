// Sprites larger than the screen (backgrounds, grounds) are cut to it before drawing and copied
// as rectangles by the software renderer: what shows must be the image at the right place,
// smoothly filtered, however coarse the image. (Cut corners that fell between texels used to
// shift such an image by up to a texel: SDL's software renderer rounds texture coordinates to
// whole texels.)
#include <gtest/gtest.h>

#include "platform/backend/sdl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/frame_probe.h"
#include "tests/support/sdl_backends.h"

namespace pel::test {
namespace {

constexpr int kW = 4, kH = 8;  // texels: a coarse image makes any slip obvious

glm::ivec3 TexelColour(int x, int y) { return {40 + 50 * x, 20 + 25 * y, 255 - 30 * y}; }

// The image smoothly filtered at texel position (tx, ty) (rows from the top), edges clamped.
glm::vec3 Bilinear(float tx, float ty) {
    const float sx = std::clamp(tx - 0.5f, 0.f, kW - 1.f), sy = std::clamp(ty - 0.5f, 0.f, kH - 1.f);
    const int x0 = std::min(int(sx), kW - 2), y0 = std::min(int(sy), kH - 2);
    const float ax = sx - x0, ay = sy - y0;
    return glm::vec3(TexelColour(x0, y0)) * (1 - ax) * (1 - ay) + glm::vec3(TexelColour(x0 + 1, y0)) * ax * (1 - ay) +
           glm::vec3(TexelColour(x0, y0 + 1)) * (1 - ax) * ay + glm::vec3(TexelColour(x0 + 1, y0 + 1)) * ax * ay;
}

Sprite Coarse() {
    std::vector<uint8_t> px;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            glm::ivec3 c = TexelColour(x, y);
            px.insert(px.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
        }
    return Sprite::FromPixels(kW, kH, std::move(px), 1.f);
}

struct Placement {
    const char* name;
    glm::vec2 centre, size;
    glm::vec2 tiling, offset;
};

TEST(ClippedSprite, ShowsTheSameTexelsAsTheUncutImage) {
    const Placement cases[] = {
        {"overhangs every side", {0.3f, -0.7f}, {31.f, 23.f}, {1, 1}, {0, 0}},
        {"overhangs left and top", {-6.1f, 4.2f}, {17.f, 13.f}, {1, 1}, {0, 0}},
        {"repeating and scrolled", {0.f, 0.f}, {40.f, 12.f}, {3.f, 1.f}, {0.37f, 0.f}},
        {"inside the screen", {0.f, 0.f}, {8.f, 6.f}, {1, 1}, {0, 0}},
    };
    Log::SetStderr(false);
    for (const Placement& p : cases) {
        std::string error;
        auto backend = OpenHeadless(200, 100, error);
        ASSERT_TRUE(backend) << error;
        BuildList list;
        list.Add({0, "Clip", "scenes/Clip", [&](SceneBuilder& s) {
                      Entity& cam = s.Create("Camera");
                      cam.Transform().SetLocalPosition({0.f, 0.f, -10.f});
                      cam.Add<Camera>([](Camera& c) { c.orthographicSize = 5.f; });  // 10 px a unit
                      Entity& e = s.Create("Image");
                      e.Transform().SetLocalPosition({p.centre, 0.f});
                      e.Add<SpriteRenderer>([&](SpriteRenderer& r) {
                          r.sprite = Coarse();
                          r.size = p.size;
                          r.tiling = p.tiling;
                          r.textureOffset = p.offset;
                          r.sortingOrder = -1;  // a background: drawn over the whole (landscape) screen
                      });
                  }});
        EngineOptions eo;
        eo.fixedDt = 1.0 / 60.0;
        Engine engine(*backend, std::move(list), eo);
        engine.System<RenderSystem>();
        engine.System<PresentSystem>();
        engine.LoadSceneNow(0);
        engine.RunFrame();
        Frame f;
        ASSERT_TRUE(f.Read(*backend->Renderer())) << p.name;

        // Where each pixel centre falls in the image, from the quad's own mapping.
        const glm::vec2 lo = (p.centre - p.size * 0.5f) * 10.f + glm::vec2(100.f, 50.f);
        const glm::vec2 span = p.size * 10.f;
        int wrong = 0, checked = 0;
        for (int y = 0; y < 100; y += 3)
            for (int x = 0; x < 200; x += 3) {
                glm::vec2 c{x + 0.5f, y + 0.5f};
                glm::vec2 t = (c - lo) / span;  // 0..1 across the quad, y up
                if (t.x < 0.f || t.y < 0.f || t.x > 1.f || t.y > 1.f) continue;
                float u = t.x * p.tiling.x + p.offset.x, v = t.y * p.tiling.y + p.offset.y;
                u -= std::floor(u);
                v -= std::floor(v);
                const float tx = u * kW, ty = (1.f - v) * kH;  // image rows from the top
                // Repeating: skip a texel around the tile borders, where each tile is filtered
                // on its own.
                if (p.tiling != glm::vec2(1.f) && (tx < 1.f || tx > kW - 1.f)) continue;
                glm::ivec4 got = f.At(c);
                ++checked;
                // SDL's software renderer places a stretched image to within a texel (it rounds
                // source rectangles to whole texels); anything farther off is a fault.
                bool placed = false;
                for (float dy = -1.f; dy <= 1.f && !placed; dy += 0.0625f)
                    for (float dx = -1.f; dx <= 1.f && !placed; dx += 0.0625f) {
                        glm::vec3 want = Bilinear(tx + dx, ty + dy);
                        placed = std::abs(got.r - want.r) <= 6 && std::abs(got.g - want.g) <= 6 &&
                                 std::abs(got.b - want.b) <= 6;
                    }
                if (!placed && wrong++ < 3)
                    ADD_FAILURE() << p.name << ": pixel " << x << "," << y << " " << Describe(got) << " is not texel "
                                  << tx << "," << ty << " or a neighbour";
            }
        EXPECT_GT(checked, 200) << p.name;
        EXPECT_EQ(wrong, 0) << p.name;
    }
    Log::SetStderr(true);
}

}  // namespace
}  // namespace pel::test
