// The seeded planet layout: the level index alone decides where the planets are; they lie on
// opposite sides of the view's centre, inside the view, below the top bar and clear of each
// other, on every screen shape, inside the playfield that every shape shows whole. The ship
// starts on the source planet.
#include <cmath>
#include <string>

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "tests/games/aliens/aliens_fixture.h"

namespace pel::test {
namespace {

class AliensLayout : public AliensFixture {
protected:
    struct Layout {
        glm::vec2 source, target;
    };
    Layout Now() { return {PlanetPosition(Game().sourcePlanet), PlanetPosition(Game().targetPlanet)}; }
};

void ExpectSame(glm::vec2 a, glm::vec2 b, const std::string& what) {
    EXPECT_FLOAT_EQ(a.x, b.x) << what;
    EXPECT_FLOAT_EQ(a.y, b.y) << what;
}

TEST_F(AliensLayout, ALevelAlwaysHasTheSamePlanetsWhateverCameBefore) {
    Load(5);
    const Layout first = Now();
    // Other levels and a fresh first level in between use the generator too.
    Load(6);
    const Layout other = Now();
    LoadFresh();
    Step(30);
    Load(5);
    ExpectSame(Now().source, first.source, "source");
    ExpectSame(Now().target, first.target, "target");
    EXPECT_NE(other.source, first.source) << "the level index is the seed";
    // A new program run deals the same level the same way.
    Restart(kScene);
    Load(5);
    ExpectSame(Now().source, first.source, "source after a program restart");
    ExpectSame(Now().target, first.target, "target after a program restart");
}

TEST_F(AliensLayout, AShipLossRestartsTheSameLevelWithTheSamePlanets) {
    Aliens& g = Load(3, true, 3);
    const Layout before = Now();
    // Down past the bottom border.
    Ship().Transform().SetWorldPosition({0.f, g.gameOverBottomBorder->Transform().WorldPosition().y - 1.f, 0.f});
    Step();
    ASSERT_TRUE(Shown(Game().panelShipLost));
    StepSeconds(3.2);
    ASSERT_FALSE(Shown(Game().panelShipLost)) << "a new scene";
    EXPECT_EQ(StoredLevel(), 3);
    ExpectSame(Now().source, before.source, "source");
    ExpectSame(Now().target, before.target, "target");
}

struct Screen {
    int width, height;
};

class AliensLayoutOnScreens : public AliensLayout, public ::testing::WithParamInterface<Screen> {};

TEST_P(AliensLayoutOnScreens, PlanetsStayInTheViewBelowTheTopBarAndApart) {
    const Screen s = GetParam();
    backend.SetScreenSize({s.width, s.height});
    Start(kScene);
    bool anyUpward = false, anyDownward = false;
    for (int32_t level = 0; level < 40; ++level) {
        Aliens& g = Load(level);
        Camera& cam = *Camera::Main(*engine);
        const float h = cam.HalfHeight();
        const float w = h * static_cast<float>(s.width) / static_cast<float>(s.height);
        const WorldRect field = cam.PlayfieldWorldRect();
        // The bar's lower edge from its on-screen rectangle, in world units.
        const UiBox bar = g.topScreen->ScreenRect();
        ASSERT_NEAR(bar.y + bar.height, static_cast<float>(s.height), 0.5f) << "the bar hangs from the top";
        const float barBottom = (bar.y / static_cast<float>(s.height) - 0.5f) * 2.f * h;
        const float eps = 1e-3f;
        for (const auto* planet : {&g.sourcePlanet, &g.targetPlanet}) {
            const glm::vec2 p = PlanetPosition(*planet);
            const float clear = 1.2f * (*planet)->WorldRadius();
            const std::string at = "level " + std::to_string(level) + " screen " + std::to_string(s.width) + "x" +
                                   std::to_string(s.height);
            EXPECT_LE(std::abs(p.x), w - clear + eps) << at;
            EXPECT_GE(p.y, -h + clear - eps) << at;
            EXPECT_LE(std::abs(p.x), field.max.x - clear + eps) << at;
            EXPECT_GE(p.y, field.min.y + clear - eps) << at;
            EXPECT_LE(p.y, barBottom - clear + eps) << at;
            EXPECT_FLOAT_EQ((*planet)->Transform().WorldPosition().z, 0.f);
        }
        const Layout l = Now();
        EXPECT_LE(glm::dot(l.source, l.target), 1e-4f) << "opposite sides of the centre, level " << level;
        EXPECT_GE(glm::length(l.source - l.target),
                  1.2f * (g.sourcePlanet->WorldRadius() + g.targetPlanet->WorldRadius()) - 1e-3f);
        anyUpward |= l.source.y > 0.f;
        anyDownward |= l.source.y < 0.f;
        // The ship stands on its planet, wherever that went.
        EXPECT_NEAR(ShipPosition().x, l.source.x, 1e-4f);
        EXPECT_GT(ShipPosition().y, l.source.y + g.sourcePlanet->WorldRadius());
    }
    EXPECT_TRUE(anyUpward && anyDownward) << "the direction turns all the way round";
}

INSTANTIATE_TEST_SUITE_P(Shapes, AliensLayoutOnScreens,
                         ::testing::Values(Screen{1080, 1920}, Screen{960, 1280}, Screen{864, 1920}, Screen{540, 960},
                                           Screen{1080, 2520}, Screen{2400, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(AliensLayout, AnElementsRectangleIsItsSizeTimesItsWorldScaleAroundItsPosition) {
    backend.SetScreenSize({960, 1280});  // canvas scale 2/3
    Aliens& g = Load(1);
    Entity& canvas = *g.topScreen->GetEntity().Parent();
    Entity& e = engine->CreateEntity("Probe", &canvas);
    auto& rect = e.Add<UiRect>();
    rect.SetCentered({300.f, 120.f}, {60.f, -90.f});
    e.Transform().SetLocalScale({2.f, 0.5f, 1.f});
    const WorldRect r = Aliens::RectTransformToScreenSpace(rect);
    const float k = canvas.Get<Canvas>()->ScaleFactor();
    ASSERT_NEAR(k, 2.f / 3.f, 1e-5f);
    const glm::vec2 centre{480.f + 60.f * k, 640.f - 90.f * k};
    EXPECT_NEAR(r.Size().x, 300.f * 2.f * k, 1e-3f);
    EXPECT_NEAR(r.Size().y, 120.f * 0.5f * k, 1e-3f);
    EXPECT_NEAR(r.Center().x, centre.x, 1e-3f);
    EXPECT_NEAR(r.Center().y, centre.y, 1e-3f);
    // The scene's top bar: 460 units across the top.
    const WorldRect bar = Aliens::RectTransformToScreenSpace(*g.topScreen);
    EXPECT_NEAR(bar.min.y, 1280.f - 460.f * k, 1e-2f);
    EXPECT_NEAR(bar.max.y, 1280.f, 1e-2f);
}

}  // namespace
}  // namespace pel::test
