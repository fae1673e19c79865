// What the sprite cache holds stays bounded however art is drawn: a sprite drawn ever larger
// (a camera gliding in) keeps a texture or two no bigger than about the screen, the bytes of
// SVG textures stay under the budget with the least recently drawn going first, a texture is
// never freed in a frame that draws it, and a scene's art goes soon after the next scene is in.
#include <algorithm>

#include "tests/support/headless.h"
#include "tests/support/render_scene.h"

#include "platform/render/render_assets.h"
#include "platform/render/sprite_renderer.h"

namespace pel::test {
namespace {

TEST(RasterSize, FollowsTheSizeOnScreenUpToAboutTheScreen) {
    const glm::ivec2 screen{1080, 1920};
    struct Case {
        glm::ivec2 natural;
        glm::vec2 covered;
        glm::ivec2 expected;
    } cases[] = {
        {{200, 200}, {480, 480}, {512, 512}},         // normal sizes: the step above the need
        {{200, 200}, {100, 100}, {128, 128}},
        {{200, 100}, {1000, 200}, {1024, 512}},       // the wider need decides
        {{1152, 2048}, {1080, 1920}, {1152, 2048}},   // a full-screen backdrop: sharp
        {{200, 200}, {1920, 1920}, {2048, 2048}},     // as tall as the screen: still sharp
        {{200, 200}, {8000, 8000}, {2048, 2048}},     // far larger than the screen: capped
        {{400, 100}, {16000, 4000}, {2048, 512}},     // wide art: capped by its width
        {{100, 400}, {1000, 40000}, {512, 2048}},     // tall art: capped by its height
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenderAssets::RasterSize(c.natural, c.covered, screen), c.expected)
            << c.natural.x << "x" << c.natural.y << " over " << c.covered.x << "x" << c.covered.y;
    // The cap follows the screen.
    EXPECT_EQ(RenderAssets::RasterSize({200, 200}, {8000, 8000}, {540, 960}), glm::ivec2(1024, 1024));
}

class SpriteCacheBounds : public RenderScene {
protected:
    // Every texture the last frame drew is still alive at its end (none freed while in use).
    void ExpectDrawnTexturesAlive() {
        for (const DrawnTriangle& t : Device().triangles) {
            if (t.texture) {
                ASSERT_NE(Device().TextureSize(t.texture), glm::ivec2(0)) << "texture " << t.texture;
            }
        }
    }
    // The largest texture alive on the device, by its longer side.
    int LargestSide() {
        int largest = 0;
        for (TextureHandle h = 1; h <= Device().TexturesCreated(); ++h) {
            const glm::ivec2 s = Device().TextureSize(h);
            largest = std::max({largest, s.x, s.y});
        }
        return largest;
    }
};

TEST_F(SpriteCacheBounds, ASpriteDrawnEverLargerKeepsFewTexturesNoBiggerThanAboutTheScreen) {
    // The board of a camera zooming in: 2 units tall (384 px) up to 60 times that.
    Start([](SceneBuilder& s) {
        AddCamera2D(s);
        s.Create("Board").Add<SpriteRenderer>([](SpriteRenderer& r) {
            r.sprite = Sprite::Load(r.GetEngine(), "gallery/badge.svg");
            r.size = {2.f, 2.f};
        });
    });
    Entity& board = Find("Board");
    RenderAssets& assets = Render().Assets();
    size_t mostBytes = 0;
    size_t mostLive = 0;
    for (int i = 0; i <= 300; ++i) {
        board.Transform().SetLocalScale(glm::vec3(1.f + 0.2f * i));
        Frame();
        ExpectDrawnTexturesAlive();
        ASSERT_EQ(Device().triangles.size(), 2u) << "frame " << i;
        mostBytes = std::max(mostBytes, assets.SvgBytes());
        mostLive = std::max(mostLive, Device().LiveTextures());
        EXPECT_LE(LargestSide(), 2048) << "frame " << i;
    }
    // A texture of the capped size is 16 MB; the old steps went as the new ones came.
    EXPECT_LE(mostBytes, size_t{2048} * 2048 * 4 * 2);
    EXPECT_LE(mostLive, 3u);
    EXPECT_LE(Device().TexturesCreated(), 12u) << "each size step made once";
    // Held at the largest size, it ends with one texture.
    Frame(int(RenderAssets::kReplacedFrames) + 2);
    EXPECT_EQ(Device().LiveTextures(), 1u);
    EXPECT_EQ(assets.SvgBytes(), size_t{2048} * 2048 * 4);
}

TEST_F(SpriteCacheBounds, ASizeSwingingAcrossAStepKeepsBothStepsAndMakesNoMore) {
    Start([](SceneBuilder& s) {
        AddCamera2D(s);
        s.Create("Pulse").Add<SpriteRenderer>([](SpriteRenderer& r) {
            r.sprite = Sprite::Load(r.GetEngine(), "gallery/star.svg");
            r.size = {0.f, 2.5f};  // 480 px, the step of 512
        });
    });
    Entity& pulse = Find("Pulse");
    for (int i = 0; i < 40; ++i) {
        pulse.Transform().SetLocalScale(glm::vec3(i % 2 ? 1.f : 1.2f));  // 480 / 576 px
        Frame();
    }
    EXPECT_EQ(Device().TexturesCreated(), 2u);
    EXPECT_EQ(Device().LiveTextures(), 2u);
    // Settled on one size, the other step goes a few frames later.
    pulse.Transform().SetLocalScale(glm::vec3(1.f));
    Frame(int(RenderAssets::kReplacedFrames) + 2);
    EXPECT_EQ(Device().LiveTextures(), 1u);
}

TEST_F(SpriteCacheBounds, PastTheBudgetTheLeastRecentlyDrawnGoButNeverOneDrawnThisFrame) {
    // Six large sprites (16 MB each at the screen's height) against a budget of four screens
    // (about 32 MB at 1080x1920): all six drawn together stay for that frame.
    Start([](SceneBuilder& s) {
        AddCamera2D(s);
        for (int i = 0; i < 6; ++i) {
            const char* art = i % 3 == 0 ? "gallery/star.svg" : i % 3 == 1 ? "gallery/badge.svg" : "gallery/cloud.svg";
            s.Create("Big" + std::to_string(i)).Add<SpriteRenderer>([art, i](SpriteRenderer& r) {
                r.sprite = Sprite::Load(r.GetEngine(), art, 100.f + float(i));  // a sprite of its own each
                r.size = {10.f, 10.f};
                r.color.a = 0.5f;
            });
        }
    });
    RenderAssets& assets = Render().Assets();
    Frame();
    ExpectDrawnTexturesAlive();
    EXPECT_EQ(Device().triangles.size(), 12u);
    EXPECT_EQ(Device().LiveTextures(), 6u);
    EXPECT_GT(assets.SvgBytes(), assets.BudgetBytes());

    // From now on one at a time, in turn: the cache comes back under the budget and stays
    // there, and whatever is drawn is alive.
    auto show = [&](int only) {
        for (int i = 0; i < 6; ++i) Find("Big" + std::to_string(i)).SetActive(i == only);
    };
    for (int frame = 0; frame < 24; ++frame) {
        show(frame % 6);
        Frame();
        ExpectDrawnTexturesAlive();
        ASSERT_EQ(Device().triangles.size(), 2u);
        EXPECT_LE(assets.SvgBytes(), assets.BudgetBytes()) << "frame " << frame;
    }
    EXPECT_EQ(Device().LiveTextures(), assets.TextureCount()) << "what the cache frees, it frees on the device";
    EXPECT_LE(Device().LiveTextures(), 2u);
}

TEST_F(SpriteCacheBounds, AFrameWhosePicturesArePastTheBudgetKeepsThemInsteadOfMakingOneEveryFrame) {
    // Three large sprites (16 MB each) drawn in every frame, together past the budget of four
    // screens: each is made once, and the next frames draw them as they are.
    Start([](SceneBuilder& s) {
        AddCamera2D(s);
        for (int i = 0; i < 3; ++i)
            s.Create("Big" + std::to_string(i)).Add<SpriteRenderer>([i](SpriteRenderer& r) {
                r.sprite = Sprite::Load(r.GetEngine(), "gallery/badge.svg", 100.f + float(i));
                r.size = {10.f, 10.f};
            });
    });
    Frame();
    RenderAssets& assets = Render().Assets();
    ASSERT_GT(assets.SvgBytes(), assets.BudgetBytes());
    const uint64_t made = Device().TexturesCreated();
    const size_t three = assets.SvgBytes();
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
        ExpectDrawnTexturesAlive();
    }
    EXPECT_EQ(Device().TexturesCreated(), made) << "no picture made again";
    // One of them hidden: it goes at the end of that frame; the two drawn stay, past the
    // budget as they are. A second hidden: the last one alone is under it.
    Find("Big1").SetActive(false);
    Frame();
    EXPECT_EQ(Device().LiveTextures(), 2u);
    EXPECT_EQ(assets.SvgBytes(), three / 3 * 2);
    Find("Big2").SetActive(false);
    Frame();
    EXPECT_EQ(Device().LiveTextures(), 1u);
    EXPECT_LE(assets.SvgBytes(), assets.BudgetBytes());
}

TEST_F(SpriteCacheBounds, TheArtOfASceneLeftBehindGoesOnceTheNextSceneIsIn) {
    auto withStar = [](SceneBuilder& s) {
        AddCamera2D(s);
        s.Create("Star").Add<SpriteRenderer>([](SpriteRenderer& r) {
            r.sprite = Sprite::Load(r.GetEngine(), "gallery/star.svg");
            r.size = {0.f, 1.f};  // small art (256 px): it waits for the new scene to settle
        });
    };
    Start(withStar, {1080, 1920}, [](SceneBuilder& s) {
        AddCamera2D(s);
        s.Create("Badge").Add<SpriteRenderer>([](SpriteRenderer& r) {
            r.sprite = Sprite::Load(r.GetEngine(), "gallery/badge.svg");
            r.size = {0.f, 1.f};  // small art (256 px): it waits for the new scene to settle
        });
    });
    Frame(3);
    EXPECT_EQ(Device().LiveTextures(), 1u);
    engine->LoadScene(1);
    Frame(int(RenderAssets::kSceneSettleFrames));
    EXPECT_EQ(Device().LiveTextures(), 2u) << "kept through the new scene's first frames";
    Frame();
    EXPECT_EQ(Device().LiveTextures(), 1u) << "the star of the scene left behind is gone";
    ExpectDrawnTexturesAlive();
    ASSERT_EQ(Device().triangles.size(), 2u);
}

TEST_F(SpriteCacheBounds, ArtSharedByTwoScenesIsKeptAcrossTheSwitch) {
    auto withStar = [](SceneBuilder& s) {
        AddCamera2D(s);
        s.Create("Star").Add<SpriteRenderer>([](SpriteRenderer& r) {
            r.sprite = Sprite::Load(r.GetEngine(), "gallery/star.svg");
            r.size = {0.f, 1.f};  // small art (256 px): it waits for the new scene to settle
        });
    };
    Start(withStar, {1080, 1920}, withStar);
    Frame(3);
    engine->LoadScene(1);
    Frame(6);
    engine->LoadScene(0);
    Frame(6);
    EXPECT_EQ(Device().TexturesCreated(), 1u);
    EXPECT_EQ(Device().LiveTextures(), 1u);
}

// Pictures of w x h pixels: a vertical gradient over `levels` steps of brightness, or the
// same with a hard-edged bar across the middle.
std::vector<uint8_t> Picture(int w, int h, int levels, bool bar) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            const uint8_t v = static_cast<uint8_t>(40 + levels * y / std::max(1, h - 1));
            const bool inBar = bar && y >= h / 2 && y < h / 2 + std::max(1, h / 10);
            p[0] = inBar ? 250 : v, p[1] = v, p[2] = 90, p[3] = 255;
        }
    return px;
}

TEST(SmoothArt, NeighbouringTexelsDecide) {
    struct Case {
        const char* what;
        std::vector<uint8_t> pixels;
        int w, h;
        bool smooth;
    } cases[] = {
        {"a gentle gradient", Picture(32, 64, 100, false), 32, 64, true},
        {"a steep gradient", Picture(32, 16, 200, false), 32, 16, false},
        {"a gradient with a hard bar", Picture(32, 64, 100, true), 32, 64, false},
        {"a flat colour", Picture(8, 8, 0, false), 8, 8, true},
        {"one texel", Picture(1, 1, 0, false), 1, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenderAssets::IsSmooth(c.pixels.data(), c.w, c.h, RenderAssets::kSmoothStep), c.smooth) << c.what;
    // An edge in alpha alone counts too (a shape on a clear ground).
    std::vector<uint8_t> shape = Picture(16, 16, 0, false);
    for (int x = 0; x < 16; ++x) shape[(8 * 16 + x) * 4 + 3] = 0;
    EXPECT_FALSE(RenderAssets::IsSmooth(shape.data(), 16, 16, RenderAssets::kSmoothStep));
    // The probe is an eighth of the size, never below a few dozen texels a side.
    EXPECT_EQ(RenderAssets::ProbeSize({1152, 2048}, 8), glm::ivec2(144, 256));
    EXPECT_EQ(RenderAssets::ProbeSize({128, 2048}, 8), glm::ivec2(32, 512));
    EXPECT_EQ(RenderAssets::ProbeSize({40, 40}, 8), glm::ivec2(40, 40));
}

TEST_F(SpriteCacheBounds, ASmoothBackdropIsKeptAsItsSmallRasterAndArtWithEdgesAtFullSize) {
    // A full-screen backdrop (1920 px tall: a 2048 texture, 16 MB at full size).
    auto backdrop = [](SceneBuilder& s) {
        AddCamera2D(s);
        s.Create("Sky").Add<SpriteRenderer>([](SpriteRenderer& r) {
            r.sprite = Sprite::Load(r.GetEngine(), "gallery/badge.svg");
            r.size = {10.f, 10.f};
            r.sortingOrder = -10;
        });
    };
    for (bool withEdge : {false, true}) {
        SCOPED_TRACE(withEdge ? "with an edge" : "smooth");
        Start(backdrop);
        Device().rasterize = [withEdge](const std::string&, int w, int h, std::vector<uint8_t>& rgba) {
            rgba = Picture(w, h, 60, withEdge);
            return true;
        };
        Frame(2);
        ASSERT_EQ(Device().triangles.size(), 2u);
        const glm::ivec2 tex = Device().TextureSize(Device().triangles[0].texture);
        EXPECT_EQ(Device().rasterizedProbes, 1) << "one probe, at the first draw only";
        if (withEdge) {
            // At full size where it shows: the screen shows 1080 of its 1920 pixels across, so
            // it is made as that part of its 2048 x 2048 raster (picture_parts_test.cpp).
            EXPECT_EQ(tex.y, 2048);
            EXPECT_GT(tex.x, 2048 * 1080 / 1920);
            EXPECT_LT(tex.x, 2048 * 1200 / 1920);
            EXPECT_EQ(Render().Assets().SvgBytes(), size_t(tex.x) * tex.y * 4);
        } else {
            EXPECT_EQ(tex, glm::ivec2(256, 256));
            EXPECT_EQ(Render().Assets().SvgBytes(), size_t{256} * 256 * 4);
        }
    }
    // Small art is never probed: it is made at its size.
    Start([](SceneBuilder& s) {
        AddCamera2D(s);
        s.Create("Icon").Add<SpriteRenderer>([](SpriteRenderer& r) {
            r.sprite = Sprite::Load(r.GetEngine(), "gallery/star.svg");
            r.size = {1.f, 1.f};
        });
    });
    Device().rasterize = [](const std::string&, int w, int h, std::vector<uint8_t>& rgba) {
        rgba = Picture(w, h, 0, false);
        return true;
    };
    Frame();
    EXPECT_EQ(Device().rasterizedProbes, 0);
    EXPECT_EQ(Device().TextureSize(Device().triangles[0].texture), glm::ivec2(256, 256));
}

TEST_F(SpriteCacheBounds, LargeArtGoesAtASwitchToAnotherSceneButStaysOverARestart) {
    auto scene = [](SceneBuilder& s) {
        AddCamera2D(s);
        s.Create("Backdrop").Add<SpriteRenderer>([](SpriteRenderer& r) {
            r.sprite = Sprite::Load(r.GetEngine(), "gallery/badge.svg");
            r.size = {10.f, 10.f};  // 16 MB
        });
        s.Create("Icon").Add<SpriteRenderer>([](SpriteRenderer& r) {
            r.sprite = Sprite::Load(r.GetEngine(), "gallery/star.svg");
            r.size = {1.f, 1.f};    // small
        });
    };
    Start(scene, {1080, 1920}, [](SceneBuilder& s) { AddCamera2D(s); });
    Frame(3);
    EXPECT_EQ(Device().LiveTextures(), 2u);
    engine->LoadScene(0);  // the same scene again
    Frame(4);
    EXPECT_EQ(Device().TexturesCreated(), 2u) << "a restart rasterises nothing again";
    engine->LoadScene(1);
    Frame();
    EXPECT_EQ(Device().LiveTextures(), 1u) << "the backdrop went at the switch, the icon waits";
    EXPECT_EQ(Device().TextureSize(1), glm::ivec2(0)) << "the backdrop was the first texture";
    Frame(int(RenderAssets::kSceneSettleFrames));
    EXPECT_EQ(Device().LiveTextures(), 0u);
}

}  // namespace
}  // namespace pel::test
