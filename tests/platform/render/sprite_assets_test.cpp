// Sprite files and their textures: SVG sizes, missing files, rasterising at the size a
// sprite covers on screen, few textures for animated sizes, freeing unused pixel textures.
#include <fstream>

#include "tests/support/headless.h"
#include "tests/support/render_scene.h"

#include "platform/render/render_assets.h"
#include "platform/render/sprite_renderer.h"

namespace pel::test {
namespace {

// Each case is written to its own file and read back. Width and height win where they are plain
// numbers or px; the viewBox stands in for percentages and missing sides. With only width="60" and
// a 30 x 15 viewBox, the height follows the aspect: 60 * 15 / 30 = 30. Text that yields no size,
// like an absent file, gives 0 x 0.
TEST(SvgSize, FromWidthHeightOrViewBox) {
    TempDir dir;
    struct Case {
        const char* svg;
        glm::ivec2 size;
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80"></svg>)", {120, 80}},
        {R"(<svg width='64px' height='32px' viewBox='0 0 10 10'/>)", {64, 32}},
        {R"(<svg viewBox="0 0 240 120"><rect/></svg>)", {240, 120}},
        {R"(<svg viewBox="-5 -5, 30, 15" width="60"/>)", {60, 30}},
        {R"(<svg width="100%" height="100%" viewBox="0 0 50 25"/>)", {50, 25}},
        {R"(<?xml version="1.0"?><!-- art --><svg
             viewBox="0 0 7 9"/>)", {7, 9}},
        {R"(<svg width="abc"/>)", {0, 0}},
        {"not svg at all", {0, 0}},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::string path = dir.Path() + "/s" + std::to_string(i++) + ".svg";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before ReadSvgSize opens it.
        std::ofstream(path) << c.svg;
        EXPECT_EQ(ReadSvgSize(path), c.size) << c.svg;
    }
    EXPECT_EQ(ReadSvgSize(dir.Path() + "/absent.svg"), glm::ivec2(0, 0));
}

TEST(SizeSteps, CoverTheNeedWithinAboutOnePointFourTimes) {
    int previous = 0;
    // Keep these in ascending order: the check against previous relies on it to show that a larger
    // need never gets a smaller step.
    for (float px : {1.f, 8.f, 9.f, 50.f, 100.f, 180.f, 480.f, 481.f, 1000.f, 1920.f, 4000.f}) {
        int step = RenderAssets::SizeStep(px);
        EXPECT_GE(step, px);
        // 1.4143 is just over the square root of 2, so 100 px may get at most 141. Below 8 px the
        // floor of 8 applies instead, which lets 1 px have a step of 8.
        EXPECT_LE(step, std::max(8.f, px * 1.4143f)) << px;
        EXPECT_GE(step, previous);
        previous = step;
    }
    EXPECT_EQ(RenderAssets::SizeStep(100000.f), 4096);  // capped at the largest texture
}

class SpriteAssets : public RenderScene {};

TEST_F(SpriteAssets, MissingFilesLogOnceAndDrawNothing) {
    Start([](SceneBuilder& s) {
        AddCamera2D(s);
        // Three renderers ask for the same path, so the single log line expected below shows that
        // the report is made per file, not per load.
        for (int i = 0; i < 3; ++i)
            s.Create("Ghost").Add<SpriteRenderer>([](SpriteRenderer& r) { r.sprite = Sprite::Load(r.GetEngine(), "gallery/nope.svg"); });
    });
    Frame();
    EXPECT_FALSE(Find("Ghost").Get<SpriteRenderer>()->sprite.Valid());
    EXPECT_TRUE(Device().triangles.empty());
    int lines = 0;
    for (auto& l : Log::Captured()) lines += l.find("gallery/nope.svg") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Log::CapturedContains("[error] sprite gallery/nope.svg not found"));
}

TEST_F(SpriteAssets, SvgIsRasterisedAtTheSizeItCoversOnScreen) {
    // The camera shows 10 units over 1920 pixels; a sprite 2.5 units tall covers 480.
    Start([](SceneBuilder& s) {
        AddCamera2D(s);
        s.Create("Star").Add<SpriteRenderer>([](SpriteRenderer& r) {
            r.sprite = Sprite::Load(r.GetEngine(), "gallery/star.svg");
            // A zero width is worked out from the aspect; the star is square, so it covers 480 px
            // both ways.
            r.size = {0.f, 2.5f};
        });
    });
    Sprite star = Find("Star").Get<SpriteRenderer>()->sprite;
    EXPECT_EQ(star.PixelSize(), glm::ivec2(200, 200));
    EXPECT_EQ(Sprite::Load(*engine, "gallery/star.svg"), star);  // loaded once
    EXPECT_EQ(Device().TexturesCreated(), 0u);          // nothing before the first draw
    Frame();
    ASSERT_EQ(Device().triangles.size(), 2u);
    glm::ivec2 tex = Device().TextureSize(Device().triangles[0].texture);
    EXPECT_GE(tex.y, 480);
    EXPECT_LT(tex.y, 480 * 1.42f);
    EXPECT_EQ(tex.x, tex.y);

    // On a smaller screen the same sprite is rasterised smaller.
    Start([](SceneBuilder& s) {
        AddCamera2D(s);
        s.Create("Star").Add<SpriteRenderer>([](SpriteRenderer& r) {
            r.sprite = Sprite::Load(r.GetEngine(), "gallery/star.svg");
            r.size = {0.f, 2.5f};
        });
    }, {540, 960});
    Frame();
    glm::ivec2 small = Device().TextureSize(Device().triangles[0].texture);
    // 960 pixels over 10 units is 96 a unit, and 2.5 units cover 240. The upper bound, about 341,
    // lies below the first screen's 480, so a size carried over from there would fail.
    EXPECT_GE(small.y, 240);
    EXPECT_LT(small.y, 240 * 1.42f);
}

TEST_F(SpriteAssets, AGrowingSpriteMakesOnlyAFewTextures) {
    Start([](SceneBuilder& s) {
        AddCamera2D(s);
        s.Create("Badge").Add<SpriteRenderer>([](SpriteRenderer& r) {
            r.sprite = Sprite::Load(r.GetEngine(), "gallery/badge.svg");
            r.size = {0.f, 2.f};
        });
    });
    Entity& badge = Find("Badge");
    for (int i = 0; i <= 30; ++i) {
        // The height grows from 384 px to about 499, a factor of 1.3. That is less than the
        // spacing of two steps, so at most one step border is crossed.
        badge.Transform().SetLocalScale(glm::vec3(1.f + 0.01f * i));
        Frame();
    }
    EXPECT_LE(Device().TexturesCreated(), 2u);
    EXPECT_EQ(Device().triangles.size(), 2u);
}

TEST_F(SpriteAssets, PixelTexturesFollowTheirPixelsAndGoWithTheirSprite) {
    // The second scene holds only a camera, so nothing in it refers to the pixel sprite once it is
    // loaded.
    Start(
        [](SceneBuilder& s) {
            AddCamera2D(s);
            s.Create("Dots").Add<SpriteRenderer>([](SpriteRenderer& r) {
                // 2 x 2 pixels of 4 bytes make 16; at 2 pixels per unit the sprite is 1 x 1 unit.
                r.sprite = Sprite::FromPixels(2, 2, std::vector<uint8_t>(16, 200), 2.f);
            });
        },
        {1080, 1920}, [](SceneBuilder& s) { AddCamera2D(s); });
    Frame();
    EXPECT_EQ(Device().LiveTextures(), 1u);
    Find("Dots").Get<SpriteRenderer>()->sprite.SetPixels(std::vector<uint8_t>(16, 50));
    Frame();
    // Making the texture in the first frame does not count as an update; only the new pixels do.
    EXPECT_EQ(Device().updates, 1);
    Frame();
    EXPECT_EQ(Device().updates, 1);  // only when they change
    engine->LoadScene(1);
    Frame();
    EXPECT_EQ(Device().LiveTextures(), 0u);
}

}  // namespace
}  // namespace pel::test
