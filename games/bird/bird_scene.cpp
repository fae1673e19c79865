#include "games/bird/bird_scene.h"

#include <string>

#include "games/bird/bird.h"
#include "games/bird/bird_collider.h"
#include "platform/anim/anim_targets.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/gradient.h"
#include "platform/render/playfield_part.h"
#include "platform/render/sprite_renderer.h"
#include "shell/animated_background.h"
#include "shell/game_kit.h"
#include "shell/game_panels.h"
#include "shell/palette.h"
#include "shell/scene_camera.h"
#include "shell/sprite_entity.h"

namespace pel {

namespace {

// The world: the bird flies at x 0. The playfield, always in view, is the bird with a pipe's
// spacing ahead of it, from the ground's bottom (y -9.5) to the top of the sky (y 10.5); the
// camera is centred on it, a little ahead of the bird. A wide screen shows more of the pipes
// coming and going, a tall one more sky and soil.
constexpr WorldRect kPlayfield{{-2.5f, -9.5f}, {7.f, 10.5f}};
constexpr float kWorldWidth = 40.f;        // the backdrop repeats on beyond it
constexpr float kGroundTop = -7.f;
constexpr float kGroundHeight = 2.5f;
constexpr float kGroundTileWidth = 2.f;    // one ground.svg per 2 units: the texture moves with the pipes
constexpr float kLeftBorderX = -9.f;

// A pipe pair's gap is centred kGapCentre above the pair's origin, so the pair's local y range
// (-14.6 .. -4.3) puts the gap between y -3.65 and 6.65.
constexpr float kGapCentre = 10.95f;
constexpr float kGapHeight = 4.6f;
constexpr float kPipeWidth = 1.9f;
constexpr float kPipeLength = 40.f;
constexpr glm::vec2 kCapSize{2.3f, 0.9f};

constexpr float kBirdRadius = 0.55f;
constexpr float kBirdGravityScale = 8.f;   // 20 units/s up, apex 2.5 units above in 0.25 s

void BuildBackdrop(SceneBuilder& scene) {
    // Above the sky the camera's background carries its top colour on.
    PlayfieldCamera(scene, kPlayfield, palette::Rgb(0x4dabf7));
    const float cx = kPlayfield.Center().x;
    Gradient sky({{glm::vec3(palette::Rgb(0xd0ebff)), 0.f},
                  {glm::vec3(palette::Rgb(0x8fd0ff)), 0.45f},
                  {glm::vec3(palette::Rgb(0x4dabf7)), 1.f}},
                 {{1.f, 0.f}});
    SpriteEntity(scene, nullptr, "Sky", MakeGradientSprite(sky, 64, 512, GradientDirection::Vertical),
                 {cx, kPlayfield.Center().y, 0.f}, {kWorldWidth, kPlayfield.Size().y}, -100);

    // A skyline with bushes standing on the ground, repeated along the strip.
    Entity& city = SpriteEntity(scene, nullptr, "City", Sprite::Load(scene.GetEngine(), "bird/city.svg"),
                                {cx, kGroundTop + 2.f - 0.05f, 0.f}, {kWorldWidth, 4.f}, -60);
    city.Get<SpriteRenderer>()->tiling = {kWorldWidth / 8.f, 1.f};

    const Sprite cloud = Sprite::Load(scene.GetEngine(), "bird/cloud.svg");
    struct CloudSpot {
        glm::vec2 at;
        float width;
        float bob;
        float alpha;
    };
    // Over the playfield, then a few more for what a wide screen shows beside it.
    const CloudSpot clouds[] = {{{-2.2f, 8.2f}, 3.6f, 0.25f, 0.95f},  {{4.6f, 6.4f}, 2.6f, 0.2f, 0.85f},
                                {{8.8f, 8.9f}, 3.0f, 0.3f, 0.9f},    {{0.8f, 3.9f}, 2.0f, 0.15f, 0.7f},
                                {{-8.5f, 6.9f}, 2.8f, 0.2f, 0.85f},  {{-14.5f, 8.6f}, 3.4f, 0.25f, 0.9f},
                                {{-19.f, 4.6f}, 2.2f, 0.15f, 0.7f},  {{13.5f, 5.2f}, 2.4f, 0.2f, 0.8f},
                                {{18.5f, 8.4f}, 3.2f, 0.3f, 0.9f},   {{23.5f, 6.2f}, 2.6f, 0.2f, 0.85f}};
    int n = 0;
    for (const CloudSpot& c : clouds) {
        Entity& e = SpriteEntity(scene, nullptr, "Cloud" + std::to_string(n), cloud, {c.at, 0.f}, {c.width, 0.f}, -80);
        e.Get<SpriteRenderer>()->color = {1.f, 1.f, 1.f, c.alpha};
        e.Add<AnimatedBackground>([&](AnimatedBackground& a) {
            a.maxUpAndDown = c.bob;
            a.speed = 40.f + 15.f * static_cast<float>(n);
            a.angle = 70.f * static_cast<float>(n);
        });
        ++n;
    }
}

// The ground: the solid floor named "Square" whose texture scrolls.
SpriteRenderer& BuildGround(SceneBuilder& scene) {
    Entity& ground = SpriteEntity(scene, nullptr, Bird::kGroundName, Sprite::Load(scene.GetEngine(), "bird/ground.svg"),
                                  {kPlayfield.Center().x, kGroundTop - kGroundHeight * 0.5f, 0.f},
                                  {kWorldWidth, kGroundHeight}, 10);
    auto& renderer = *ground.Get<SpriteRenderer>();
    renderer.tiling = {kWorldWidth / kGroundTileWidth, 1.f};
    renderer.beyondPlayArea = true;  // the floor runs on to the screen's edges
    ground.Add<BoxCollider2D>().SetSize({kWorldWidth, kGroundHeight});
    // Under the ground, for the soil a tall screen shows: the ground picture's bottom colour.
    const WorldRect reach = PlayfieldReach(kPlayfield);
    const float soilTop = kGroundTop - kGroundHeight + 0.02f, soilHeight = soilTop - reach.min.y + 1.f;
    Entity& soil = SpriteEntity(scene, nullptr, "Soil", Sprite::Square(), {kPlayfield.Center().x, soilTop - soilHeight * 0.5f, 0.f},
                                {kWorldWidth, soilHeight}, 9);
    soil.Get<SpriteRenderer>()->color = palette::Rgb(0xe9c46a);
    soil.Get<SpriteRenderer>()->beyondPlayArea = true;
    return renderer;
}

// A pipe's colours across its width: a dark rim, a bright highlight left of the middle, shade
// on the right. Drawn from a few pixels stretched along the pipe, so any length stays crisp.
struct PipeColours {
    std::string cap;  // the cap's SVG
    int rim, dark, light, mid, shade, deep;
};
const PipeColours kGreenPipe{"bird/cap_green.svg", 0x1f5f2c, 0x2b8a3e, 0x8ce99a, 0x51cf66, 0x2f9e44, 0x237032};
const PipeColours kBluePipe{"bird/cap_blue.svg", 0x0a3d6b, 0x1864ab, 0xa5d8ff, 0x4dabf7, 0x1c7ed6, 0x0b4f8a};

Sprite PipeSprite(const PipeColours& c) {
    auto rgb = [](int hex) { return glm::vec3(palette::Rgb(hex)); };
    Gradient across({{rgb(c.rim), 0.f},
                     {rgb(c.rim), 0.035f},
                     {rgb(c.dark), 0.06f},
                     {rgb(c.light), 0.24f},
                     {rgb(c.mid), 0.45f},
                     {rgb(c.shade), 0.84f},
                     {rgb(c.deep), 0.94f},
                     {rgb(c.rim), 0.965f},
                     {rgb(c.rim), 1.f}},
                    {{1.f, 0.f}});
    return MakeGradientSprite(across, 96, 64, GradientDirection::Horizontal);
}

// One pipe (body and cap, each solid) reaching to the gap's edge; `up` is +1 for the lower
// pipe (it rises to the gap) and -1 for the upper one.
void PipeHalf(SceneBuilder& scene, Entity& pair, const std::string& name, const PipeColours& colours,
              const Sprite& bodySprite, float up) {
    const float edge = kGapCentre - up * kGapHeight * 0.5f;
    Entity& body = SpriteEntity(scene, &pair, name, bodySprite, {0.f, edge - up * kPipeLength * 0.5f, 0.f},
                                {kPipeWidth, kPipeLength}, 0, true);
    body.Add<BoxCollider2D>().SetSize({kPipeWidth, kPipeLength});
    Entity& cap = SpriteEntity(scene, &body, "Cap", Sprite::Load(scene.GetEngine(), colours.cap),
                               {0.f, up * (kPipeLength - kCapSize.y) * 0.5f, 0.f}, kCapSize, 1, true);
    cap.Add<BoxCollider2D>().SetSize(kCapSize);
}

Entity& PipeTemplate(SceneBuilder& scene, const std::string& name, const PipeColours& colours) {
    Entity& pair = scene.Template(name);
    pair.SetActive(false);  // the game places a clone, then switches it on
    const Sprite body = PipeSprite(colours);
    PipeHalf(scene, pair, "PipeBottom", colours, body, 1.f);
    PipeHalf(scene, pair, "PipeTop", colours, body, -1.f);
    return pair;
}

AnimationClip FlyClip() {
    AnimationClip fly("Bird Fly", true);
    fly.AngleZ("Wing", {{0.f, -32.f, Ease::EaseInOut}, {0.13f, 34.f, Ease::EaseInOut}, {0.26f, -32.f}});
    return fly;
}

AnimationClip IdleClip() {
    AnimationClip idle("Bird Idle");
    idle.AngleZ("Wing", {{0.f, 12.f}})
        .Sprite("Body", {{0.f, "bird/body_hit.svg"}}, SpriteSwap());
    return idle;
}

Entity& BuildBirdEntity(SceneBuilder& scene) {
    Entity& bird = scene.Create("Bird");
    bird.Add<PlayfieldPart>();
    bird.Add<Rigidbody2D>([](Rigidbody2D& b) {
        b.SetGravityScale(kBirdGravityScale);
        b.SetFixedRotation(true);
        b.SetBullet(true);
    });
    bird.Add<CircleCollider2D>().SetRadius(kBirdRadius);
    SpriteEntity(scene, &bird, "Body", Sprite::Load(scene.GetEngine(), "bird/body.svg"), {0.f, 0.f, 0.f}, {1.7f, 0.f}, 20);
    Entity& wing = SpriteEntity(scene, &bird, "Wing", Sprite::Load(scene.GetEngine(), "bird/wing.svg"), {0.f, -0.02f, 0.f},
                                {0.9f, 0.f}, 21);
    wing.Get<SpriteRenderer>()->pivot = {0.82f, 0.58f};
    auto& animator = bird.Add<Animator>([](Animator& a) { a.defaultState = "Bird Fly"; });
    animator.AddState(FlyClip()).AddState(IdleClip());
    return bird;
}

}  // namespace

void BuildBirdScene(SceneBuilder& scene) {
    BuildBackdrop(scene);

    AddGameMusic(scene, "BirdMusic", "music_bird", 0.45f);

    Entity& elements = scene.Create("ElementsContainer");
    Entity& leftBorder = scene.Create("LeftBorder");
    leftBorder.Transform().SetLocalPosition({kLeftBorderX, 0.f, 0.f});
    Entity& green = PipeTemplate(scene, "PipeGreen", kGreenPipe);
    Entity& blue = PipeTemplate(scene, "PipeBlue", kBluePipe);

    SpriteRenderer& ground = BuildGround(scene);
    Entity& birdEntity = BuildBirdEntity(scene);

    GamePanelsSetup setup;
    setup.title = "Duduz Odid";
    setup.accent = palette::Orange;
    setup.tutorial.enabled = true;
    setup.tutorial.text =
        "Tap anywhere to flap.\nFly between the pipes.\nEach second in the air scores a point.";
    GamePanels ui = BuildGamePanels(scene, setup);

    auto& game = scene.Create("BirdGame").Add<Bird>();
    game.pipePrefabs = {green, blue};
    game.birdRigidbody = *birdEntity.Get<Rigidbody2D>();
    game.birdCollider = *birdEntity.Get<CircleCollider2D>();
    game.elementsContainer = elements;
    game.leftBorder = leftBorder;
    game.panelMenu = *ui.panelMenu;
    game.score = *ui.scoreText;
    game.gameOverScore = *ui.scoreLine;
    game.gameOverHiScore = *ui.bestLine;
    game.flySound = AddSound(scene, &birdEntity, "FlySound", "flap");
    game.hitSound = AddSound(scene, &birdEntity, "HitSound", "hit");
    game.ground = ground;

    birdEntity.Add<BirdCollider>().bird = game;
}

}  // namespace pel
