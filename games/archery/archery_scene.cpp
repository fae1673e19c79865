#include "games/archery/archery_scene.h"

#include <string>

#include "games/archery/archery_arrow_flight.h"
#include "games/archery/archery_controller.h"
#include "games/archery/archery_feedback.h"
#include "games/archery/archery_trigger.h"
#include "shell/sprite_entity.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/gradient.h"
#include "platform/render/playfield_part.h"
#include "platform/ui/ui_rect.h"
#include "shell/animated_background.h"
#include "shell/game_kit.h"
#include "shell/game_panels.h"
#include "shell/palette.h"
#include "shell/scene_camera.h"
#include "shell/ui_kit.h"

namespace pel::archery {

namespace {

constexpr float kGroundTop = -6.5f;
// Always in view: the target on its easel at the left (x -5.4), the bow at the right with the
// grip pulled back as far as it goes (x 6.4), from the soil up to the sky over the hint.
constexpr WorldRect kPlayfield{{-6.5f, -11.f}, {6.5f, 11.f}};
// The rig: the bow turns about its grip; the string, and with it the rest point of a pull,
// sits kStringX behind the grip. The grip circle moves within 0.5 of the pull area's origin,
// which is scaled by kReach, so a pull reaches kReach / 2 units from the rest point.
constexpr glm::vec3 kRig{4.1f, -2.6f, 0.f};
constexpr glm::vec2 kBowSize{1.3f, 2.6f};
constexpr float kGripX = 0.2f;                        // the grip, as a fraction of the bow's width
constexpr float kStringX = kBowSize.x * (0.5f - kGripX);
constexpr float kReach = 3.f;
constexpr float kZoneRadius = 2.2f;
constexpr glm::vec2 kArrowSize{2.1f, 0.29f};
constexpr float kArrowMass = 2.5f;
// The target on its easel, standing on the grass at the left.
constexpr glm::vec3 kTarget{-4.1f, kGroundTop, 0.f};
constexpr glm::vec2 kTargetSize{2.6f, 4.16f};

void Backdrop(SceneBuilder& scene) {
    // Above the sky the camera's background carries its top colour on.
    PlayfieldCamera(scene, kPlayfield, palette::Rgb(0x4dabf7));
    const WorldRect reach = PlayfieldReach(kPlayfield);
    Gradient sky({{glm::vec3(palette::Rgb(0xfff4e6)), 0.f}, {glm::vec3(palette::Rgb(0xa5d8ff)), 0.4f},
                  {glm::vec3(palette::Rgb(0x4dabf7)), 1.f}},
                 {{1.f, 0.f}});
    SpriteEntity(scene, nullptr, "Sky", MakeGradientSprite(sky, 8, 256, GradientDirection::Vertical),
                 {0.f, (kGroundTop + reach.max.y) * 0.5f, 0.f}, {44.f, reach.max.y - kGroundTop + 1.f}, -100);
    int n = 0;
    // Over the playfield, then a few for the sky a wide screen shows beside it.
    for (glm::vec3 c : {glm::vec3{-3.f, 7.6f, 3.6f}, glm::vec3{3.5f, 5.4f, 2.8f}, glm::vec3{-0.4f, 2.4f, 2.f},
                        glm::vec3{-10.5f, 5.8f, 2.6f}, glm::vec3{-17.f, 8.4f, 3.2f}, glm::vec3{10.f, 8.f, 3.f},
                        glm::vec3{16.5f, 4.6f, 2.2f}, glm::vec3{22.f, 7.2f, 2.8f}, glm::vec3{-23.f, 3.8f, 2.4f}}) {
        Entity& e = SpriteEntity(scene, nullptr, "Cloud" + std::to_string(n), "other/cloud.svg", {c.x, c.y, 0.f},
                                 {c.z, 0.f}, -90);
        e.Add<AnimatedBackground>([&](AnimatedBackground& a) {
            a.maxUpAndDown = 0.25f;
            a.speed = 28.f + 10.f * static_cast<float>(n);
            a.angle = 100.f * static_cast<float>(n);
        });
        ++n;
    }
    SpriteEntity(scene, nullptr, "HillsFar", "other/hills_far.svg", {0.f, kGroundTop + 3.4f, 0.f}, {26.f, 6.5f}, -80);
    SpriteEntity(scene, nullptr, "HillsNear", "other/hills_near.svg", {-2.f, kGroundTop + 2.1f, 0.f}, {24.f, 5.f},
                 -70);
    SpriteEntity(scene, nullptr, "TreeA", "other/tree.svg", {-1.2f, kGroundTop + 1.5f, 0.f}, {1.9f, 2.66f}, -60);
    SpriteEntity(scene, nullptr, "TreeB", "other/tree.svg", {1.1f, kGroundTop + 1.2f, 0.f}, {1.4f, 1.96f}, -60);
}

// A trigger zone of the range, with its flags.
Entity& Zone(SceneBuilder& scene, const char* name, glm::vec3 at, glm::vec2 size, bool range, bool ground) {
    Entity& e = scene.Create(name);
    e.Transform().SetLocalPosition(at);
    e.Add<BoxCollider2D>([&](BoxCollider2D& c) {
        c.SetSize(size);
        c.SetTrigger(true);
    });
    e.Add<ArcheryTrigger>([&](ArcheryTrigger& t) {
        t.isRange = range;
        t.isGround = ground;
    });
    return e;
}

}  // namespace

void BuildArcheryScene(SceneBuilder& scene) {
    Backdrop(scene);

    AddGameMusic(scene, "ArcheryMusic", "music_archery", 0.4f);

    // The ground: grass over soil, and the zone that takes arrows that fall short.
    Entity& grass = SpriteEntity(scene, nullptr, "Grass", "other/grass_strip.svg", {0.f, kGroundTop - 2.5f, 0.f},
                                 {32.f, 5.f}, 2);
    grass.Get<SpriteRenderer>()->tiling = {8.f, 1.f};
    grass.Get<SpriteRenderer>()->beyondPlayArea = true;  // the floor runs on to the screen's edges
    // The soil under the strip, for a tall screen: the strip's own soil colour.
    const float soilTop = kGroundTop - 4.9f, soilBottom = PlayfieldReach(kPlayfield).min.y - 1.f;
    Entity& soil = SpriteEntity(scene, nullptr, "Soil", Sprite::Square(), {0.f, (soilTop + soilBottom) * 0.5f, 0.f},
                                {32.f, soilTop - soilBottom}, 1);
    soil.Get<SpriteRenderer>()->color = palette::Rgb(0x8d5a2b);
    soil.Get<SpriteRenderer>()->beyondPlayArea = true;
    Zone(scene, "GroundZone", {0.f, kGroundTop - 2.4f, 0.f}, {64.f, 4.8f}, false, true);  // the widest screen's grass

    // The target: its face is the range zone.
    SpriteEntity(scene, nullptr, "Target", "other/archery_target.svg",
                 {kTarget.x, kTarget.y + kTargetSize.y * 0.5f - 0.15f, 0.f}, kTargetSize, 1)
        .Add<PlayfieldPart>();
    const float faceRadius = kTargetSize.x * 0.48f;
    const float faceY = kTarget.y + kTargetSize.y - 0.15f - kTargetSize.x * 0.5f;
    Entity& targetZone =
        Zone(scene, "TargetZone", {kTarget.x + 0.2f, faceY, 0.f}, {0.7f, 2.f * faceRadius * 0.92f}, true, false);

    // The bow rig.
    Entity& rig = scene.Create("BowRig");
    rig.Add<PlayfieldPart>();
    rig.Transform().SetLocalPosition(kRig);
    Entity& bow = SpriteEntity(scene, &rig, "Bow", "other/archery_bow.svg", {0.f, 0.f, 0.f}, kBowSize, 10);
    bow.Get<SpriteRenderer>()->pivot = {kGripX, 0.5f};
    // The hidden arrow the rig copies, nocked on the string with its tip forward (local -x).
    Entity& prefab = SpriteEntity(scene, &bow, "ArrowPrefab", "other/archery_arrow.svg",
                                  {kStringX - kArrowSize.x * 0.5f, 0.f, 0.f}, kArrowSize, 11);
    auto& arrowBody = prefab.Add<Rigidbody2D>([](Rigidbody2D& b) {
        b.SetKinematic(true);
        b.SetSimulated(false);
        b.SetMass(kArrowMass);
        b.SetBullet(true);
    });
    prefab.Add<CircleCollider2D>([](CircleCollider2D& c) {
        c.SetRadius(0.09f);
        c.SetOffset({-kArrowSize.x * 0.5f + 0.12f, 0.f});
    });
    prefab.Add<ArcheryArrowFlight>().body = arrowBody;

    // The pull: the rest point on the string, the grip within reach of it, the touch zone around.
    Entity& rest = SpriteEntity(scene, &rig, "CircleCenter", "other/archery_rest.svg", {kStringX, 0.f, 0.f},
                                {0.45f, 0.45f}, 12);
    Entity& reach = scene.Create("PullArea", &rig);
    reach.Transform().SetLocalPosition({kStringX, 0.f, 0.f});
    reach.Transform().SetLocalScale({kReach, kReach, 1.f});
    Entity& grip = SpriteEntity(scene, &reach, "Circle", "other/archery_grip.svg", {0.f, 0.f, 0.f},
                                {0.8f / kReach, 0.8f / kReach}, 13);
    Entity& zone = scene.Create("TouchZone", &rig);
    zone.Transform().SetLocalPosition({kStringX, 0.f, 0.f});
    auto& zoneCollider = zone.Add<CircleCollider2D>([](CircleCollider2D& c) {
        c.SetRadius(kZoneRadius);
        c.SetTrigger(true);
        c.SetCollisionMask(0u);
    });

    auto& fly = AddSound(scene, nullptr, "ArrowFlySound", "whoosh", 0.9f);
    auto& hitRange = AddSound(scene, nullptr, "HitRangeSound", "hit", 1.f);
    auto& hitGround = AddSound(scene, nullptr, "HitGroundSound", "land", 0.9f);
    auto& stretch = AddSound(scene, nullptr, "StretchSound", "stretch", 0.8f);

    GamePanelsSetup setup;
    setup.title = "Archery";
    setup.accent = palette::Red;
    setup.runningScore = false;
    GamePanels ui = BuildGamePanels(scene, setup);
    auto& hint = ui::AddLabel(scene, *ui.topBar, "Hint", "Touch the bow, pull back\nand let go!", 62.f,
                              palette::White, {760.f, 170.f}, {0.f, 0.f});
    hint.shadow = true;
    hint.shadowColor = palette::TextShadow;
    hint.GetEntity().Get<UiRect>()->SetAnchored({0.5f, 1.f}, {0.5f, 1.f}, {40.f, -40.f}, {760.f, 170.f});

    rig.Add<Archery>([&](Archery& a) {
        a.circle = grip;
        a.circleCenter = rest;
        a.colliderZone = zoneCollider;
        a.bow = bow;
        a.arrowPrefab = arrowBody;
        a.arrowFlySound = fly;
        a.hitRangeSound = hitRange;
        a.hitGroundSound = hitGround;
        a.stretchSound = stretch;
    });

    // Where each arrow hit, in points by ring, and the hint until the first arrow flies.
    Label& points = ui::AddLabel(scene, *ui.canvas, "HitPoints", "+10", 120.f, palette::White, {320.f, 150.f});
    points.outline = true;
    points.outlineColor = palette::Rgb(0x212529, 0.7f);
    points.outlineWidth = 6.f;
    points.raycastTarget = false;
    points.GetEntity().SetActive(false);
    ArcheryFeedback& feedback = ui.canvas->Add<ArcheryFeedback>();
    feedback.archery = *rig.Get<Archery>();
    feedback.hint = hint.GetEntity();
    feedback.popup = points;
    // The target picture's face: a circle of 192 of its 400 units across, centred 200 down.
    feedback.faceCentre = {kTarget.x, faceY};
    feedback.faceRadius = kTargetSize.x * 192.f / 400.f;
    targetZone.Get<ArcheryTrigger>()->feedback = feedback;
}

}  // namespace pel::archery
