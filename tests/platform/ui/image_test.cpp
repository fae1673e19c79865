// Images with pictures: sprites made from pixels and SVG art become textures once, at the
// size they are laid out, not at every scale step of an animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/platform/ui/ui_fixture.h"

namespace pel::test {
namespace {

class ImagePictures : public UiFixture {};

TEST_F(ImagePictures, APixelSpriteIsUploadedOnceAndFollowsItsPixels) {
    StartScene([](SceneBuilder& b) {
        Entity& e = CreateImage(CreateCanvas(b.GetEngine(), "Canvas"), "Picture", {1.f, 1.f, 1.f, 1.f});
        e.Get<UiRect>()->SetCentered({200.f, 200.f});
        e.Get<Image>()->sprite = Sprite::FromPixels(2, 2, std::vector<uint8_t>(16, 255));
    });
    const uint64_t before = Device().TexturesCreated();
    Step(5);
    EXPECT_EQ(Device().TexturesCreated() - before, 1u);
    Find("Picture")->Get<Image>()->sprite.SetPixels(std::vector<uint8_t>(16, 128));
    Step(2);
    EXPECT_EQ(Device().TexturesCreated() - before, 1u) << "new pixels update the same texture";
}

TEST_F(ImagePictures, SvgArtIsRasterisedAtItsLaidOutSizeNotPerAnimationStep) {
    StartScene([](SceneBuilder& b) {
        Entity& e = CreateImage(CreateCanvas(b.GetEngine(), "Canvas"), "Star", {1.f, 1.f, 1.f, 1.f});
        e.Get<UiRect>()->SetCentered({300.f, 300.f});
        e.Get<Image>()->svg = "gallery/star.svg";
    });
    Step();
    const uint64_t first = Device().TexturesCreated();
    ASSERT_GE(first, 1u);
    Entity* star = Find("Star");
    for (int i = 0; i < 30; ++i) {  // a pulse, as a reward animation would play it
        const float k = 1.f + 0.3f * std::sin(static_cast<float>(i) * 0.4f);
        star->Transform().SetLocalScale({k, k, 1.f});
        Step();
    }
    EXPECT_EQ(Device().TexturesCreated(), first);
    star->Get<UiRect>()->SetSize({600.f, 600.f});
    Step();
    EXPECT_GT(Device().TexturesCreated(), first) << "a much larger layout gets a sharper picture";
}

// Sizes of the textures alive on the null device (its handles count up from 1).
std::vector<glm::ivec2> LiveSizes(NullRenderDevice& device) {
    std::vector<glm::ivec2> sizes;
    for (TextureHandle t = 1; t <= device.TexturesCreated(); ++t)
        if (device.TextureSize(t).x > 0) sizes.push_back(device.TextureSize(t));
    return sizes;
}

bool Has(const std::vector<glm::ivec2>& sizes, glm::ivec2 size) {
    return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

TEST_F(ImagePictures, SvgArtIsMadeAtExactlyThePixelsItCovers) {
    // A square star stretched over 400 x 100, the same fitted (100 x 100), and one under a
    // parent at half scale: each rasterised at the pixels it covers, never scaled when drawn.
    StartScene([](SceneBuilder& b) {
        Entity& canvas = CreateCanvas(b.GetEngine(), "Canvas");
        for (bool fitted : {false, true}) {
            Entity& e = PlaceImage(canvas, fitted ? "Fitted" : "Stretched", {540.f, fitted ? 300.f : 600.f}, {400.f, 100.f});
            e.Get<Image>()->svg = "gallery/star.svg";
            e.Get<Image>()->preserveAspect = fitted;
        }
        Entity& half = PlaceImage(canvas, "Half", {540.f, 1200.f}, {600.f, 600.f});
        half.Get<Image>()->color = {1.f, 1.f, 1.f, 0.f};
        half.Transform().SetLocalScale({0.5f, 0.5f, 1.f});
        Entity& small = CreateImage(half, "Small", {1.f, 1.f, 1.f, 1.f});
        small.Get<UiRect>()->SetCentered({300.f, 300.f});
        small.Get<Image>()->svg = "gallery/star.svg";
    });
    Step();
    auto sizes = LiveSizes(Device());
    EXPECT_TRUE(Has(sizes, {400, 100}));
    EXPECT_TRUE(Has(sizes, {100, 100}));
    EXPECT_TRUE(Has(sizes, {150, 150}));

    // A new size held still for a moment is made again at that size; while it keeps
    // changing, the texture made stays.
    const uint64_t before = Device().TexturesCreated();
    Find("Half")->Transform().SetLocalScale({0.4f, 0.4f, 1.f});
    Step(RenderAssets::kSettleDraws - 1);
    EXPECT_EQ(Device().TexturesCreated(), before);
    Step(2);
    EXPECT_EQ(Device().TexturesCreated(), before + 1);
    EXPECT_TRUE(Has(LiveSizes(Device()), {120, 120}));
}

TEST_F(ImagePictures, AShadowsMiddleUnderAnOpaqueShapeIsNotDrawn) {
    // A raised tile: its lip covers the middle of its soft shadow, which is left out; through
    // a translucent tile the whole shadow shows.
    struct Case {
        float alpha;
        float border;
        uint64_t shadowPieces;
    } cases[] = {{1.f, 0.f, 8}, {0.6f, 0.f, 9}, {0.6f, 6.f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        StartScene([c](SceneBuilder& b) {
            Entity& e = PlaceImage(CreateCanvas(b.GetEngine(), "Canvas"), "Tile", {540.f, 960.f}, {300.f, 360.f});
            Image& i = *e.Get<Image>();
            i.shape = Image::Shape::RoundedRect;
            i.cornerRadius = 40.f;
            i.color = {1.f, 1.f, 1.f, c.alpha};
            i.borderWidth = c.border;
            i.borderColor = {0.f, 0.f, 0.f, 1.f};
            i.shadow = true;
            i.shadowBlur = 24.f;
            i.shadowOffset = {0.f, -12.f};
        });
        Step();
        const uint64_t before = Device().trianglesDrawn;
        Step();
        const uint64_t shapes = c.border > 0.f ? 2 : 1;  // nine pieces each
        EXPECT_EQ(Device().trianglesDrawn - before, 2 * (c.shadowPieces + 9 * shapes));
    }
}

TEST_F(ImagePictures, AMissingSvgLogsAndDrawsNothing) {
    StartScene([](SceneBuilder& b) {
        Entity& e = CreateImage(CreateCanvas(b.GetEngine(), "Canvas"), "Broken", {1.f, 1.f, 1.f, 1.f});
        e.Get<Image>()->svg = "no/such/file.svg";
    });
    const uint64_t triangles = Device().trianglesDrawn;
    Step(3);
    EXPECT_TRUE(Logged("no/such/file.svg"));
    EXPECT_EQ(Device().trianglesDrawn, triangles);
}

}  // namespace
}  // namespace pel::test
