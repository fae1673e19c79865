// The interface's shape textures (rounded corners, soft shadows) are kept while a scene draws
// them: once another scene is in, those it does not draw go; a restart keeps its own.
#include "platform/ui/shape_textures.h"
#include "tests/platform/ui/ui_fixture.h"

namespace pel::test {
namespace {

// A rounded card with a soft shadow; each scene's card has its own corner radius and blur.
void Card(SceneBuilder& b, float radius, float blur) {
    Entity& e = CreateImage(CreateCanvas(b.GetEngine(), "Canvas"), "Card", {1.f, 1.f, 1.f, 1.f});
    e.Get<UiRect>()->SetCentered({600.f, 400.f});
    Image& i = *e.Get<Image>();
    i.shape = Image::Shape::RoundedRect;
    i.cornerRadius = radius;
    i.shadow = true;
    i.shadowBlur = blur;
}

class ShapeTexturesSweep : public UiFixture {
protected:
    void StartTwoScenes() {
        backend.SetScreenSize({1080, 1920});
        BuildList list;
        list.Add({0, "Big", "scenes/Big", [](SceneBuilder& b) { Card(b, 120.f, 40.f); }});
        list.Add({1, "Small", "scenes/Small", [](SceneBuilder& b) { Card(b, 20.f, 12.f); }});
        Start(std::move(list), 0);
    }
    ShapeTextures& Shapes() { return engine->System<UiSystem>().Shapes(); }
};

TEST_F(ShapeTexturesSweep, ASceneLeftBehindTakesItsShapesWithItAndARestartKeepsThem) {
    StartTwoScenes();
    Step(3);
    ASSERT_EQ(Shapes().Count(), 2u) << "a corner and a shadow";
    const size_t big = Shapes().Bytes();
    const size_t liveBig = Device().LiveTextures();

    engine->LoadScene(1);
    Step(1 + static_cast<int>(ShapeTextures::kSceneSettleFrames) + 1);
    EXPECT_EQ(Shapes().Count(), 2u) << "only the new scene's corner and shadow";
    EXPECT_LT(Shapes().Bytes(), big / 4);
    EXPECT_EQ(Device().LiveTextures(), liveBig) << "the old scene's two textures freed on the device as the new two came";

    // A restart draws the same shapes at once: none made again, none freed.
    const uint64_t made = Device().TexturesCreated();
    const size_t small = Shapes().Bytes();
    engine->LoadScene(1);
    Step(6);
    EXPECT_EQ(Device().TexturesCreated(), made);
    EXPECT_EQ(Shapes().Bytes(), small);

    // Coming back makes the first scene's shapes again.
    engine->LoadScene(0);
    Step(6);
    EXPECT_EQ(Shapes().Bytes(), big);
    EXPECT_EQ(Device().TexturesCreated(), made + 2);
}

}  // namespace
}  // namespace pel::test
