/*
 * Builds the whole gears scene in one pass and ends with the controller, which is handed the
 * templates, markers and listed gears made before it. The two groups of gears get their size in
 * different ways. A template has a collider of radius 1 and is sized by its scale, while a listed
 * gear is left unscaled here and carries its full radius in the collider. Gear::GetHalfSize
 * multiplies radius by scale, so it suits both.
 */
#include "games/gears/gears_scene.h"

#include <cmath>
#include <string>

#include "games/gears/gears_controller.h"
#include "games/gears/gears_gear.h"
#include "games/gears/gears_pin.h"
#include "shell/sprite_entity.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/playfield_part.h"
#include "shell/game_kit.h"
#include "shell/game_panels.h"
#include "shell/palette.h"
#include "shell/scene_camera.h"
#include "shell/ui_kit.h"

namespace pel::gears {

namespace {

// Always in view: the zigzag between the markers (x -5.3 to 5.3), the three listed gears above
// it and the title over them.
constexpr WorldRect kPlayfield{{-5.8f, -10.f}, {5.8f, 10.f}};
// The zigzag starts from the lower-left marker and rises row by row between the two markers.
constexpr glm::vec3 kTopLeft{-5.3f, -8.9f, 0.f};
// The layout reads only the x of this marker; the starting height comes from the left one.
constexpr glm::vec3 kTopRight{5.3f, -8.9f, 0.f};
constexpr glm::vec3 kBottomLeft{-5.3f, -10.f, 0.f};
constexpr glm::vec3 kBottomRight{5.3f, -10.f, 0.f};

struct GearLook {
    const char* name;
    const char* svg;
    float scale;    // the gear's x and y scale; its collider's radius is 1
    int colour;     // the template's metal
};
// With a collider radius of 1 the scale is also the half size, so neighbouring centres lie between
// 1.44 (two small gears) and 2.32 (two large ones) apart.
constexpr GearLook kTemplates[] = {
    {"GearSmall", "other/gear_small.svg", 0.72f, 0xced4da},
    {"GearMedium", "other/gear_medium.svg", 0.92f, 0xffd43b},
    {"GearLarge", "other/gear_large.svg", 1.16f, 0xffa94d},
};

// The art is 2 units wide and the collider's radius is 1, so both cover the same circle and the
// scale keeps them matched: the large gear is 2.32 wide with a half size of 1.16. Changing one of
// them alone would open gaps or overlaps in the layout. The axle is a child, so it is scaled along
// with its gear.
Gear& GearTemplate(SceneBuilder& scene, const GearLook& look) {
    Entity& t = SpriteEntity(scene, nullptr, look.name, look.svg, {0.f, 0.f, 0.f}, {2.f, 2.f}, 0, true);
    t.Transform().SetLocalScale({look.scale, look.scale, 1.f});
    t.Get<SpriteRenderer>()->color = palette::Rgb(look.colour);
    t.Add<PlayfieldPart>();
    auto& collider = t.Add<CircleCollider2D>([](CircleCollider2D& c) { c.SetRadius(1.f); });
    SpriteEntity(scene, &t, "Axle", "other/gears_axle.svg", {0.f, 0.f, 0.f}, {0.5f, 0.5f}, 1, true);
    return t.Add<Gear>([&](Gear& g) { g.Collider = collider; });
}

// `radius` is in world units. The types used below (0 small, 1 medium, 2 large) follow the order
// of kTemplates, but nothing here looks one up by the other.
struct Spinner {
    glm::vec2 at;
    float radius;
    const char* svg;
    int type;
};

}  // namespace

void BuildGearsScene(SceneBuilder& scene) {
    PlayfieldCamera(scene, kPlayfield, palette::Rgb(0x1971c2));
    // The blueprint grid, four units a tile, as tall as any screen shows (it repeats on sideways).
    const WorldRect reach = PlayfieldReach(kPlayfield);
    // Rounded up to whole tiles with a unit to spare: a reach 20 units tall gives ceil(21 / 4) = 6
    // tiles, 24 units.
    const float tiles = std::ceil((reach.Size().y + 1.f) / 4.f);
    Entity& grid = SpriteEntity(scene, nullptr, "Blueprint", "other/gears_grid.svg", {0.f, 0.f, 0.f},
                                {32.f, 4.f * tiles}, -100);
    // Must agree with the size above: 32 units over 8 tiles and 4 * tiles over `tiles` both make 4
    // units a tile, so the squares stay square.
    grid.Get<SpriteRenderer>()->tiling = {8.f, tiles};

    AddGameMusic(scene, "GearsMusic", "music_gears", 0.4f);

    std::vector<Ref<Gear>> templates;
    for (const GearLook& look : kTemplates) templates.emplace_back(GearTemplate(scene, look));

    auto marker = [&](const char* name, glm::vec3 at) -> Entity& {
        Entity& e = scene.Create(name);
        e.Transform().SetLocalPosition(at);
        return e;
    };
    Entity& topLeft = marker("TopLeft", kTopLeft);
    Entity& topRight = marker("TopRight", kTopRight);
    Entity& bottomLeft = marker("BottomLeft", kBottomLeft);
    Entity& bottomRight = marker("BottomRight", kBottomRight);

    // The three listed gears: a train across the upper half, each on its pin; neighbours mesh and
    // turn opposite ways.
    const Spinner spinners[] = {
        {{-1.9f, 3.6f}, 2.1f, "other/gear_large.svg", 2},
        {{0.8f, 5.49f}, 1.55f, "other/gear_medium.svg", 1},
        {{2.91f, 4.27f}, 1.15f, "other/gear_small.svg", 0},
    };
    // Centres stand closer than the radii add up to, which lets the teeth overlap: the first two
    // are about 3.30 apart against 2.1 + 1.55 = 3.65. The first and third turn the same way and so
    // must not touch; they are about 4.86 apart against 3.25.
    std::vector<Ref<Entity>> listed;
    int n = 0;
    for (const Spinner& s : spinners) {
        const std::string id = std::to_string(n++);
        // The bolt is an entity of its own, not a child of the gear, so it stays still while the
        // gear turns. Order 6 draws it over the gear's 5.
        Entity& pin = SpriteEntity(scene, nullptr, "Pin" + id, "other/gears_bolt.svg", {s.at, 0.f},
                                   {0.5f * s.radius, 0.5f * s.radius}, 6);
        Entity& gear = SpriteEntity(scene, nullptr, "Spinner" + id, s.svg, {s.at, 0.f},
                                    {2.f * s.radius, 2.f * s.radius}, 5);
        gear.Add<PlayfieldPart>();
        auto& collider = gear.Add<CircleCollider2D>([&](CircleCollider2D& c) { c.SetRadius(s.radius); });
        Gear& g = gear.Add<Gear>([&](Gear& x) { x.Collider = collider; });
        pin.Add<Pin>([&](Pin& p) {
            p.Gear = g;
            p.RequiredGearType = s.type;
        });
        // The order matters: the controller alternates the spin by place in this list, so
        // neighbours in the train must be neighbours here.
        listed.emplace_back(gear);
    }

    GamePanelsSetup setup;
    setup.title = "Gears";
    setup.accent = palette::Blue;
    setup.runningScore = false;
    GamePanels ui = BuildGamePanels(scene, setup);
    auto& title = ui::AddLabel(scene, *ui.topBar, "Title", "Gears", 110.f, palette::White, {600.f, 150.f},
                               {0.f, 0.f});
    title.shadow = true;
    title.shadowColor = palette::TextShadow;
    title.GetEntity().Get<UiRect>()->SetAnchored({0.5f, 1.f}, {0.5f, 1.f}, {0.f, -40.f}, {600.f, 150.f});

    // Gears::OnCreate reads the listed gears, the templates and the two top markers, so they must
    // be set by the time it runs.
    scene.Create("Gears").Add<Gears>([&](Gears& g) {
        g.gears = listed;
        g.gearPrefabs = templates;
        g.topLeft = topLeft;
        g.topRight = topRight;
        g.bottomLeft = bottomLeft;
        g.bottomRight = bottomRight;
    });
}

}  // namespace pel::gears
