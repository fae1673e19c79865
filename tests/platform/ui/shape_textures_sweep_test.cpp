// The interface's shape textures (rounded corners, soft shadows) are kept while a scene draws
// them: once another scene is in, the shapes of the scene left behind stay (within a budget, the
// largest going first past it) so a return to it makes none again, and those of the scenes
// before it go; a restart keeps its own.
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
    void StartScenes() {
        backend.SetScreenSize({1080, 1920});
        BuildList list;
        list.Add({0, "Big", "scenes/Big", [](SceneBuilder& b) { Card(b, 120.f, 40.f); }});
        list.Add({1, "Small", "scenes/Small", [](SceneBuilder& b) { Card(b, 20.f, 12.f); }});
        list.Add({2, "Other", "scenes/Other", [](SceneBuilder& b) { Card(b, 30.f, 6.f); }});
        // A shadow this wide is a texture of about 9 MB, past the budget kept for a return.
        list.Add({3, "Wide", "scenes/Wide", [](SceneBuilder& b) { Card(b, 200.f, 250.f); }});
        Start(std::move(list), 0);
    }
    void Settle() { Step(1 + static_cast<int>(ShapeTextures::kSceneSettleFrames) + 1); }
    ShapeTextures& Shapes() { return engine->System<UiSystem>().Shapes(); }
};

TEST_F(ShapeTexturesSweep, TheSceneLeftBehindKeepsItsShapesForAReturnAndOlderScenesLoseTheirs) {
    StartScenes();
    Step(3);
    ASSERT_EQ(Shapes().Count(), 2u) << "a corner and a shadow";
    const size_t big = Shapes().Bytes();
    ASSERT_LE(big, ShapeTextures::kKeptUnusedBytes);

    engine->LoadScene(1);
    Settle();
    EXPECT_EQ(Shapes().Count(), 4u) << "the new scene's corner and shadow beside the last scene's";
    const size_t bigAndSmall = Shapes().Bytes();
    const size_t liveBigAndSmall = Device().LiveTextures();

    // A return to the scene just left makes none of its shapes again and frees none.
    const uint64_t made = Device().TexturesCreated();
    engine->LoadScene(0);
    Settle();
    EXPECT_EQ(Device().TexturesCreated(), made);
    EXPECT_EQ(Shapes().Bytes(), bigAndSmall);

    // A restart draws the same shapes at once: none made again, none freed.
    engine->LoadScene(0);
    Settle();
    EXPECT_EQ(Device().TexturesCreated(), made);
    EXPECT_EQ(Shapes().Bytes(), bigAndSmall);

    // Two scenes on, the small card's shapes go (its scene is neither this one nor the last),
    // the big card's stay as the last scene's.
    engine->LoadScene(2);
    Settle();
    EXPECT_EQ(Shapes().Count(), 4u);
    EXPECT_EQ(Device().TexturesCreated(), made + 2);
    EXPECT_EQ(Device().LiveTextures(), liveBigAndSmall) << "two freed on the device as two came";
    engine->LoadScene(1);
    Settle();
    EXPECT_EQ(Device().TexturesCreated(), made + 4) << "the small card's shapes made again";
}

TEST_F(ShapeTexturesSweep, PastTheKeptBudgetTheLastScenesLargestShapeGoesFirst) {
    StartScenes();
    engine->LoadScene(3);
    Settle();
    ASSERT_GT(Shapes().Bytes(), ShapeTextures::kKeptUnusedBytes) << "the wide shadow alone is past the budget";
    const size_t liveWide = Device().LiveTextures();
    engine->LoadScene(1);
    Settle();
    // The wide scene's corner stays for a return, its shadow goes.
    EXPECT_EQ(Shapes().Count(), 3u);
    EXPECT_LE(Shapes().Bytes(), ShapeTextures::kKeptUnusedBytes + (size_t{1} << 20));
    EXPECT_EQ(Device().LiveTextures(), liveWide + 1) << "the wide shadow freed, the small card's two made";
    const uint64_t made = Device().TexturesCreated();
    engine->LoadScene(3);
    Settle();
    EXPECT_EQ(Device().TexturesCreated(), made + 1) << "only the wide shadow made again";
}

}  // namespace
}  // namespace pel::test
