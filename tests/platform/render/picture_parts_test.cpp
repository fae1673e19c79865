// A large picture drawn past the screen's edges is made only where it shows, on SDL's software
// renderer: a part of its size step's raster, kept while what shows stays inside it, made again
// larger when more shows, and whole when it keeps moving, most of it shows or it is smooth art
// (made small whole). The pixels of a part are checked in sdl_render_device_test.cpp.
#include "test_paths.h"
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/backend/sdl_render_device.h"
#include "platform/render/render_assets.h"
#include "tests/support/sdl_backends.h"

namespace pel::test {
namespace {

std::string Write(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + "/" + name;
    std::ofstream(path) << text;
    return path;
}

class PictureParts : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        backend = OpenHeadless(1080, 1920, error);
        ASSERT_TRUE(backend) << error;
        dev = &backend->Device();
        wall = Sprite(R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
            <rect width="400" height="300" fill="#334455"/><rect x="50" y="50" width="300" height="20" fill="#ffcc00"/></svg>)",
                      "wall.svg");
        assets.BeginFrame(*dev);
    }
    std::shared_ptr<SpriteData> Sprite(const std::string& svg, const std::string& name) {
        auto s = std::make_shared<SpriteData>();
        s->id = SpriteData::NextId();
        s->path = name;
        s->vector = true;
        s->file = Write(name, svg);
        s->pixelSize = {400, 300};
        return s;
    }
    void NextFrame() {
        assets.EndFrame(*dev);
        assets.BeginFrame(*dev);
    }
    std::unique_ptr<SdlBackend> backend;
    SdlRenderDevice* dev = nullptr;
    RenderAssets assets;
    std::shared_ptr<SpriteData> wall;
    // Drawn three screens wide: capped, the step's raster is about the screen's size.
    const glm::vec2 drawn{3240.f, 2430.f};
};

TEST_F(PictureParts, APictureDrawnPastTheScreenIsMadeWhereItShowsAndKeptWhileThatStaysInside) {
    const glm::ivec2 full = assets.PartCandidate(*dev, wall, drawn);
    ASSERT_GT(full.x, 0) << "a large opaque picture drawn unrepeated may be made in parts";
    ASSERT_GE(size_t(full.x) * full.y * 4, RenderAssets::kLargeBytes);
    const glm::ivec4 need{full.x / 3, 10, 2 * full.x / 3, full.y - 10};
    glm::ivec4 region(0);
    TextureHandle part = assets.PartTexture(*dev, wall, drawn, need, region);
    ASSERT_NE(part, 0u);
    const int m = RenderAssets::kPartMargin;
    EXPECT_EQ(region, glm::ivec4(need.x - m, need.y - m, need.z - need.x + 2 * m, need.w - need.y + 2 * m));
    EXPECT_EQ(dev->TextureSize(part), glm::ivec2(region.z, region.w));
    EXPECT_EQ(assets.SvgBytes(), size_t(region.z) * region.w * 4) << "no whole raster made beside it";

    // What shows moves a little inside the part: the same texture.
    NextFrame();
    glm::ivec4 again(0);
    EXPECT_EQ(assets.PartTexture(*dev, wall, drawn, need + glm::ivec4(1, 0, 1, 0), again), part);
    EXPECT_EQ(again, region);
    EXPECT_EQ(assets.MadeWhenDrawn(), 1u);

    // More of it shows: a part that holds it is made, and the first goes once it is left undrawn.
    NextFrame();
    glm::ivec4 wider(0);
    TextureHandle second = assets.PartTexture(*dev, wall, drawn, need + glm::ivec4(-100, 0, 0, 0), wider);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, part);
    EXPECT_EQ(wider.x, need.x - 100 - m);
    for (uint64_t f = 0; f <= RenderAssets::kReplacedFrames + 1; ++f) {
        NextFrame();
        EXPECT_EQ(assets.PartTexture(*dev, wall, drawn, need + glm::ivec4(-100, 0, 0, 0), wider), second);
    }
    EXPECT_EQ(assets.SvgBytes(), size_t(wider.z) * wider.w * 4) << "the first part freed";
}

TEST_F(PictureParts, MostOfAPictureSmoothArtOrOneThatKeepsMovingIsMadeWhole) {
    const glm::ivec2 full = assets.PartCandidate(*dev, wall, drawn);
    ASSERT_GT(full.x, 0);
    glm::ivec4 region(0);
    // Four fifths of it show: whole.
    EXPECT_EQ(assets.PartTexture(*dev, wall, drawn, {0, 0, full.x * 9 / 10, full.y * 9 / 10}, region), 0u);

    // Smooth art (Sort It's gradient sky): whole (it is made small), and no longer a candidate
    // once probed.
    auto sky = std::make_shared<SpriteData>();
    sky->id = SpriteData::NextId();
    sky->vector = true;
    sky->file = PELMORIX_SOURCE_DIR "/assets/sortit/background.svg";
    sky->pixelSize = {540, 960};
    const glm::vec2 tall{3 * 1080.f, 3 * 1920.f};
    ASSERT_GT(assets.PartCandidate(*dev, sky, tall).x, 0) << "not probed yet";
    EXPECT_EQ(assets.PartTexture(*dev, sky, tall, {100, 100, 500, 900}, region), 0u);
    EXPECT_EQ(sky->smoothArt, 1);
    EXPECT_EQ(assets.PartCandidate(*dev, sky, tall), glm::ivec2(0));
    // A picture with transparent texels is made in parts like any other (a ring).
    auto ring = Sprite(R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
        <circle cx="200" cy="150" r="140" fill="none" stroke="#ffffff" stroke-width="20"/></svg>)", "ring.svg");
    EXPECT_NE(assets.PartTexture(*dev, ring, drawn, {100, 100, 400, 400}, region), 0u);

    // What shows jumps outside the part again and again: after a few parts, whole.
    int parts = 0;
    for (int i = 0; i < RenderAssets::kMaxPartsPerScene + 2; ++i) {
        NextFrame();
        const int x = i * full.x / 8;
        if (assets.PartTexture(*dev, wall, drawn, {x, 0, x + full.x / 3, full.y / 2}, region)) ++parts;
    }
    EXPECT_EQ(parts, RenderAssets::kMaxPartsPerScene);
    EXPECT_EQ(assets.PartCandidate(*dev, wall, drawn), glm::ivec2(0));
    // A new scene may make parts again.
    assets.Sweep(*dev, false, 3);
    EXPECT_GT(assets.PartCandidate(*dev, wall, drawn).x, 0);
    assets.Release(*dev);
}

}  // namespace
}  // namespace pel::test
