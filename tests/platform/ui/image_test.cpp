// Images with pictures: sprites made from pixels and SVG art become textures once, at the
// size they are laid out, not at every scale step of an animation.
#include <gtest/gtest.h>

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
