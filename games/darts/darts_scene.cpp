#include "games/darts/darts_scene.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "games/darts/darts_board.h"
#include "games/darts/darts_dart_arrow.h"
#include "shell/sprite_entity.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics3d/box_collider3d.h"
#include "platform/physics3d/rigidbody3d.h"
#include "platform/physics3d/sphere_collider3d.h"
#include "platform/render/camera.h"
#include "platform/render/playfield_part.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/vertical_layout.h"
#include "shell/confetti_burst.h"
#include "shell/game_kit.h"
#include "shell/game_panels.h"
#include "shell/palette.h"
#include "shell/ui_kit.h"

namespace pel::darts {

namespace {

// The board's face is the z = 0 plane with its centre on the z axis; the wall stands behind it
// and the camera looks at it along +z from in front and a little below.
constexpr float kBoardRadius = 6.8f;
constexpr float kCabinetSize = 15.f;
constexpr float kWallZ = 0.7f;
constexpr glm::vec3 kCamera{0.f, -3.5f, -25.f};
constexpr glm::vec2 kPlayfield{16.f, 30.f};
constexpr glm::vec3 kDartSpawn{0.f, -6.1f, -16.2f};
constexpr float kDartPitch = 10.f;   // degrees, tip up
constexpr float kTipRadius = 0.12f;
constexpr float kMarkerRadius = 4.05f;
// The sectors clockwise from the top.
constexpr int kSectors[20] = {20, 1, 18, 4, 13, 6, 10, 15, 2, 17, 3, 19, 7, 16, 8, 11, 14, 9, 12, 5};

Entity& Room(SceneBuilder& scene) {
    Entity& cam = scene.Create("Main Camera");
    cam.Transform().SetLocalPosition(kCamera);
    cam.Add<Camera>([](Camera& c) {
        c.SetOrthographic(false);
        c.fieldOfView = 60.f;
        // At the board: the cabinet, and the dart waiting low in front of the camera (the
        // playfield is centred on the camera's axis, which looks a little below the board).
        c.playfield = kPlayfield;
        c.playfieldDepth = -kCamera.z;
        c.nearClip = 0.3f;
        c.farClip = 200.f;
        c.backgroundColor = palette::Rgb(0x364fc7);
    });
    // Repeated sideways for a wide screen (its stripes and wainscot run on without a seam).
    Entity& wall = SpriteEntity(scene, nullptr, "Wall", "other/dart_wall.svg", {0.f, 4.75f, kWallZ}, {90.f, 60.f}, -40);
    wall.Get<SpriteRenderer>()->tiling = {1.5f, 1.f};
    return wall;
}

// The square cabinet behind the board.
Entity& Cabinet(SceneBuilder& scene) {
    Entity& cabinet = SpriteEntity(scene, nullptr, "Cabinet", "other/dart_cabinet.svg", {0.f, 0.f, 0.3f},
                                   {kCabinetSize, kCabinetSize}, -30);
    cabinet.Add<PlayfieldPart>();
    return cabinet;
}

// The board: its face (the cabinet behind it also catches darts: one trigger for both), and
// one sector entity per number, named for it, holding a marker in the sector.
Entity& Board(SceneBuilder& scene) {
    Entity& board = SpriteEntity(scene, nullptr, "Board", "other/dart_board.svg", {0.f, 0.f, 0.f},
                                 {2.f * kBoardRadius, 2.f * kBoardRadius}, -20);
    board.Add<BoxCollider3D>([](BoxCollider3D& b) {
        b.size = {kCabinetSize, kCabinetSize, 0.6f};
        b.center = {0.f, 0.f, 0.25f};
        b.isTrigger = true;
    });
    for (int i = 0; i < 20; ++i) {
        const float angle = glm::radians(90.f - 18.f * static_cast<float>(i));
        Entity& sector = scene.Create(std::to_string(kSectors[i]), &board);
        Entity& marker = scene.Create("Marker", &sector);
        marker.Transform().SetLocalPosition({kMarkerRadius * std::cos(angle), kMarkerRadius * std::sin(angle), 0.f});
        // Only a place to measure from: the collider takes no part in the physics.
        marker.Add<SphereCollider3D>([](SphereCollider3D& s) {
            s.radius = 0.2f;
            s.SetEnabled(false);
        });
    }
    return board;
}

void Part(SceneBuilder& scene, Entity& dart, const char* name, Mesh mesh, glm::vec4 colour, float z, float roll = 0.f) {
    Entity& e = scene.Create(name, &dart);
    e.Transform().SetLocalPosition({0.f, 0.f, z});
    e.Transform().SetLocalAngleZ(roll);
    e.Add<MeshRenderer>([&](MeshRenderer& m) {
        m.mesh = std::move(mesh);
        m.materialColor = colour;
    });
}

// A cylinder along the dart's local z axis.
Mesh AlongZ(float radius, float length, int segments = 12) {
    Mesh m = Mesh::Cylinder(radius, length, segments);
    for (glm::vec3& v : m.vertices) v = {v.x, -v.z, v.y};
    return m;
}

// The dart: its origin is the tip; the body runs back along its local +z, which faces the
// thrower once the dart is turned toward the board.
Entity& Dart(SceneBuilder& scene) {
    Entity& dart = scene.Create("Dart");
    dart.Add<PlayfieldPart>();
    dart.Transform().SetLocalPosition(kDartSpawn);
    dart.Transform().SetLocalRotation(glm::angleAxis(glm::radians(180.f), glm::vec3(0.f, 1.f, 0.f)) *
                                      glm::angleAxis(glm::radians(kDartPitch), glm::vec3(1.f, 0.f, 0.f)));
    dart.Add<Rigidbody3D>([](Rigidbody3D& b) {
        b.mass = 1.f;
        b.useGravity = false;
        b.freezeRotation = true;
    });
    Part(scene, dart, "Point", AlongZ(0.035f, 0.6f, 8), palette::Rgb(0xdee2e6), 0.3f);
    Part(scene, dart, "Barrel", AlongZ(0.12f, 0.9f), palette::Rgb(0x495057), 1.05f);
    Part(scene, dart, "Grip", AlongZ(0.13f, 0.18f), palette::Rgb(0x868e96), 0.8f);
    Part(scene, dart, "Shaft", AlongZ(0.05f, 1.f, 8), palette::Rgb(0xfab005), 1.95f);
    Part(scene, dart, "FlightA", Mesh::Box({0.62f, 0.02f, 0.85f}), palette::Rgb(0xfa5252), 2.5f, 45.f);
    Part(scene, dart, "FlightB", Mesh::Box({0.02f, 0.62f, 0.85f}), palette::Rgb(0xff8787), 2.5f, 45.f);
    Entity& tip = scene.Create("Tip", &dart);
    tip.Add<SphereCollider3D>().radius = kTipRadius;
    return dart;
}

}  // namespace

void BuildDartsScene(SceneBuilder& scene) {
    Entity& wall = Room(scene);
    Entity& cabinet = Cabinet(scene);
    Entity& board = Board(scene);
    Entity& dart = Dart(scene);

    AddGameMusic(scene, "DartsMusic", "music_darts", 0.4f);
    AudioSource& throwSound = AddSound(scene, nullptr, "ThrowSound", "swish");
    AudioSource& hitSound = AddSound(scene, nullptr, "HitSound", "hit");

    GamePanelsSetup setup;
    setup.title = "Darts";
    setup.accent = palette::Red;
    setup.runningScore = false;
    setup.tutorial.enabled = true;
    setup.tutorial.text = "Touch the screen and let go.\nThe dart flies toward the spot where your finger leaves, seen from the dart.";
    GamePanels ui = BuildGamePanels(scene, setup);

    // The score of a throw, on a card that fits its lines, low on the screen: the camera brings
    // the stuck dart above the middle. (Hung from the heads-up bar so that the panels cover it.)
    Entity& panel = ui::AddAnchored(scene, *ui.hud, "ScorePanel", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -1250.f},
                                    {760.f, 190.f});
    panel.Add<Image>([](Image& i) {
        i.shape = Image::Shape::RoundedRect;
        i.cornerRadius = 48.f;
        i.color = palette::Card;
        i.shadow = true;
        i.shadowOffset = {0.f, -10.f};
        i.shadowBlur = 18.f;
        i.raycastTarget = false;
    });
    panel.Add<VerticalLayout>([](VerticalLayout& v) {
        v.padding = UiPadding::All(40.f);
        v.childAlignment = UiAlign::MiddleCenter;
    });
    Label& score = ui::AddLabel(scene, panel, "ScoreText", "Score: 0", 92.f, palette::Ink, {700.f, 110.f});
    score.GetEntity().SetActive(false);
    ConfettiBurst& celebration = AddConfettiBurst(scene, panel, "Celebration", {0.5f, 1.f}, {0.f, 0.f}, 28);
    panel.SetActive(false);
    AudioSource& bullSound = AddSound(scene, nullptr, "BullSound", "best");
    AudioSource& trebleSound = AddSound(scene, nullptr, "TrebleSound", "score");

    dart.Add<DartArrow>([&](DartArrow& d) {
        d.Rigidbody = *dart.Get<Rigidbody3D>();
        d.background = wall;
        d.board = board;
        d.cabinet = cabinet;
        d.sphereCollider = *dart.FindChild("Tip")->Get<SphereCollider3D>();
        d.scoreText = score;
        d.panelMenu = *ui.panelMenu;
        d.throwSound = throwSound;
        d.hitSound = hitSound;
        d.celebration = celebration;
        d.bullSound = bullSound;
        d.trebleSound = trebleSound;
    });
}

}  // namespace pel::darts
