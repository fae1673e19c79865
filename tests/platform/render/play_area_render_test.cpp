// The world on a screen wider than the play area, through the real software renderer: the
// game is drawn in the centred column only, the backdrop over the whole screen, carried on in
// mirrored copies to the edges, and a floor marked to reach past the column does.
#include <gtest/gtest.h>

#include "platform/backend/sdl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/play_area.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/frame_probe.h"
#include "tests/support/sdl_backends.h"

namespace pel::test {
namespace {

// 8 x 1 texels: the left half red, the right half green.
Sprite Halves() {
    std::vector<uint8_t> px;
    for (int x = 0; x < 8; ++x) px.insert(px.end(), {uint8_t(x < 4 ? 255 : 0), uint8_t(x < 4 ? 0 : 255), 0, 255});
    return Sprite::FromPixels(8, 1, std::move(px), 1.f);
}

class PlayAreaRender : public ::testing::Test {
protected:
    Frame Draw(glm::ivec2 size) {
        Log::SetStderr(false);
        std::string error;
        backend = OpenHeadless(size.x, size.y, error);
        EXPECT_TRUE(backend) << error;
        // 100 pixels a unit at a height of 900.
        const float half = static_cast<float>(size.y) / 200.f;
        const ScreenArea area = PlayArea(size);
        const float playWidth = area.width / 100.f;
        BuildList list;
        list.Add({0, "Wide", "scenes/Wide", [=](SceneBuilder& s) {
                      Entity& cam = s.Create("Camera");
                      cam.Transform().SetLocalPosition({0.f, 0.f, -10.f});
                      cam.Add<Camera>([&](Camera& c) {
                          c.orthographicSize = half;
                          c.backgroundColor = {0.f, 0.f, 0.f, 1.f};
                      });
                      // A backdrop exactly as wide as the play area.
                      s.Create("Backdrop").Add<SpriteRenderer>([&](SpriteRenderer& r) {
                          r.sprite = Halves();
                          r.size = {playWidth, 2.f * half};
                          r.sortingOrder = -10;
                      });
                      // The game: far larger than the screen.
                      s.Create("Game").Add<SpriteRenderer>([&](SpriteRenderer& r) {
                          r.sprite = Sprite::Square();
                          r.size = {100.f, 2.f * half - 2.f};
                          r.color = {0.f, 0.f, 1.f, 1.f};
                      });
                      // A floor strip along the bottom that reaches past the play area.
                      Entity& floor = s.Create("Floor");
                      floor.Transform().SetLocalPosition({0.f, -half + 0.5f, 0.f});
                      floor.Add<SpriteRenderer>([&](SpriteRenderer& r) {
                          r.sprite = Sprite::Square();
                          r.size = {100.f, 1.f};
                          r.color = {1.f, 1.f, 0.f, 1.f};
                          r.sortingOrder = 5;
                          r.beyondPlayArea = true;
                      });
                  }});
        EngineOptions eo;
        eo.fixedDt = 1.0 / 60.0;
        engine = std::make_unique<Engine>(*backend, std::move(list), eo);
        engine->System<RenderSystem>();
        engine->System<PresentSystem>();
        engine->LoadSceneNow(0);
        engine->RunFrame();
        Frame f;
        EXPECT_TRUE(f.Read(*backend->Renderer()));
        return f;
    }
    void TearDown() override {
        engine.reset();
        backend.reset();
        Log::SetStderr(true);
    }
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
};

TEST_F(PlayAreaRender, OnAWideScreenTheGameStaysInTheColumnAndTheBackdropReachesTheEdges) {
    const Frame f = Draw({1600, 900});
    const ScreenArea area = PlayArea(glm::ivec2(1600, 900));  // x 462 .. 1138
    const float mid = 450.f;
    // The game fills the column, right to its edges, and nothing beyond.
    EXPECT_TRUE(Near(f.At({area.x + 1.5f, mid}), 0x0000ff, 4)) << Describe(f.At({area.x + 1.5f, mid}));
    EXPECT_TRUE(Near(f.At({area.Max().x - 1.5f, mid}), 0x0000ff, 4));
    EXPECT_TRUE(Near(f.At({800.f, mid}), 0x0000ff, 4));
    // Beside it the backdrop, mirrored at its edges: red next to its red left edge, green a
    // little further out (the far side of the mirrored copy); the other way round on the right.
    EXPECT_TRUE(Near(f.At({area.x - 10.5f, mid}), 0xff0000, 8)) << Describe(f.At({area.x - 10.5f, mid}));
    EXPECT_TRUE(Near(f.At({50.5f, mid}), 0x00ff00, 8)) << Describe(f.At({50.5f, mid}));
    EXPECT_TRUE(Near(f.At({area.Max().x + 10.5f, mid}), 0x00ff00, 8)) << Describe(f.At({area.Max().x + 10.5f, mid}));
    EXPECT_TRUE(Near(f.At({1549.5f, mid}), 0xff0000, 8)) << Describe(f.At({1549.5f, mid}));
    // No column of the black background colour anywhere across the middle row.
    int black = 0;
    for (int x = 0; x < f.width; ++x) black += Near(f.At({x + 0.5f, mid}), 0x000000, 24);
    EXPECT_EQ(black, 0);
    // The floor runs across the whole screen.
    EXPECT_TRUE(Near(f.At({10.5f, 50.f}), 0xffff00, 4)) << Describe(f.At({10.5f, 50.f}));
    EXPECT_TRUE(Near(f.At({1590.5f, 50.f}), 0xffff00, 4));
}

TEST_F(PlayAreaRender, OnAPortraitScreenNothingIsCut) {
    const Frame f = Draw({900, 1600});
    EXPECT_TRUE(Near(f.At({2.5f, 800.f}), 0x0000ff, 4)) << Describe(f.At({2.5f, 800.f}));
    EXPECT_TRUE(Near(f.At({897.5f, 800.f}), 0x0000ff, 4));
}

}  // namespace
}  // namespace pel::test
