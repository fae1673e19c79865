// A camera fitted to its scene's playfield: on every screen shape the playfield is whole, and
// bound by the side that would not fit (the height on wide screens, the width on tall ones);
// a perspective camera chooses its field of view for the playfield at its depth. And what
// every drawn world entity reports as its `screenRect` in scene dumps.
#include <nlohmann/json.hpp>

#include "platform/core/dump.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/render_scene.h"

namespace pel::test {
namespace {

using json = nlohmann::json;

class PlayfieldCamera : public RenderScene {};

struct Fit {
    glm::ivec2 screen;
    float halfHeight;  // for a 10 x 20 playfield
};

TEST_F(PlayfieldCamera, ThePlayfieldIsWholeAndBoundByTheSideThatWouldNotFit) {
    const Fit fits[] = {
        {{1080, 1920}, 10.f},                   // 9:16: 20 high fits, 17.8 wide
        {{1080, 2520}, 5.f / (1080.f / 2520.f)},  // 9:21: the width binds
        {{1536, 2048}, 10.f},
        {{2400, 1080}, 10.f},
        {{500, 2000}, 20.f},
    };
    for (const Fit& f : fits) {
        SCOPED_TRACE(::testing::Message() << f.screen.x << "x" << f.screen.y);
        Start(
            [](SceneBuilder& s) {
                Entity& e = AddCamera2D(s, 3.f, {4.f, -2.f});
                e.Get<Camera>()->playfield = {10.f, 20.f};
            },
            f.screen);
        Camera& cam = *Camera::Main(*engine);
        EXPECT_NEAR(cam.HalfHeight(), f.halfHeight, 1e-3f) << "orthographicSize is not used";
        const WorldRect view = cam.VisibleWorldRect(), field = cam.PlayfieldWorldRect();
        EXPECT_LE(view.min.x, field.min.x + 1e-3f);
        EXPECT_GE(view.max.x, field.max.x - 1e-3f);
        EXPECT_LE(view.min.y, field.min.y + 1e-3f);
        EXPECT_GE(view.max.y, field.max.y - 1e-3f);
        EXPECT_NEAR(view.Center().x, 4.f, 1e-4f);
        EXPECT_NEAR(view.Center().y, -2.f, 1e-4f);
        EXPECT_NEAR(cam.PlayAreaAspect(), cam.Aspect(), 1e-5f) << "the world over the whole screen";
    }
}

TEST_F(PlayfieldCamera, APerspectiveCameraFitsThePlayfieldAtItsDepth) {
    for (glm::ivec2 screen : {glm::ivec2(1080, 2520), glm::ivec2(2400, 1080)}) {
        Start(
            [](SceneBuilder& s) {
                Entity& e = s.Create("Camera");
                e.Transform().SetLocalPosition({0.f, 0.f, -25.f});
                e.Add<Camera>([](Camera& c) {
                    c.SetOrthographic(false);
                    c.playfield = {16.f, 30.f};
                    c.playfieldDepth = 25.f;
                });
            },
            screen);
        Camera& cam = *Camera::Main(*engine);
        // The playfield's corners at the board's depth land on screen, one pair on its edges.
        const glm::vec3 corner = cam.WorldToScreenPoint({8.f, 15.f, 0.f});
        EXPECT_LE(corner.x, screen.x + 0.5f);
        EXPECT_LE(corner.y, screen.y + 0.5f);
        EXPECT_TRUE(std::abs(corner.x - screen.x) < 0.5f || std::abs(corner.y - screen.y) < 0.5f);
    }
}

TEST_F(PlayfieldCamera, DrawnWorldEntitiesReportWhatTheyCoverOnScreen) {
    // 100 pixels a unit: a half height of 9.6 on 1080 x 1920, centred on the origin.
    Start([](SceneBuilder& s) {
        AddCamera2D(s, 9.6f);
        Entity& sprite = s.Create("Sprite");
        sprite.Transform().SetLocalPosition({1.f, 2.f, 0.f});
        sprite.Add<SpriteRenderer>([](SpriteRenderer& r) {
            r.sprite = Sprite::Square();
            r.size = {2.f, 1.f};
        });
        Entity& line = s.Create("Line");
        line.Add<LineRenderer>([](LineRenderer& l) {
            l.points = {{-3.f, -1.f, 0.f}, {-1.f, -1.f, 0.f}};
            l.width = 0.2f;
        });
        Entity& box = s.Create("Box");
        box.Transform().SetLocalPosition({0.f, -5.f, 0.f});
        box.Add<MeshRenderer>([](MeshRenderer& m) { m.mesh = Mesh::Box({2.f, 2.f, 2.f}); });
        // Off screen: still reported, outside the screen.
        Entity& far = s.Create("Far");
        far.Transform().SetLocalPosition({20.f, 0.f, 0.f});
        far.Add<SpriteRenderer>([](SpriteRenderer& r) { r.sprite = Sprite::Square(); });
        Entity& hidden = s.Create("Hidden");
        hidden.Add<SpriteRenderer>([](SpriteRenderer& r) { r.sprite = Sprite::Square(); });
        hidden.SetActive(false);
    });
    Frame();
    const json dump = json::parse(DumpSceneJson(*engine));
    auto rect = [&](const char* name) -> json {
        for (const auto& e : dump["entities"])
            if (e["name"] == name) return e.contains("screenRect") ? e["screenRect"] : json();
        return json();
    };
    struct Want {
        const char* name;
        float x, y, w, h;
    };
    for (const Want& w : {Want{"Sprite", 540.f, 1110.f, 200.f, 100.f}, Want{"Line", 230.f, 850.f, 220.f, 20.f},
                          Want{"Box", 540.f - 100.f, 360.f, 200.f, 200.f}, Want{"Far", 2490.f, 910.f, 100.f, 100.f}}) {
        SCOPED_TRACE(w.name);
        const json r = rect(w.name);
        ASSERT_TRUE(r.is_object());
        EXPECT_NEAR(r["x"].get<float>(), w.x, 0.5f);
        EXPECT_NEAR(r["y"].get<float>(), w.y, 0.5f);
        EXPECT_NEAR(r["width"].get<float>(), w.w, 0.5f);
        EXPECT_NEAR(r["height"].get<float>(), w.h, 0.5f);
    }
    EXPECT_TRUE(rect("Hidden").is_null()) << "not drawn, nothing reported";
}

}  // namespace
}  // namespace pel::test
