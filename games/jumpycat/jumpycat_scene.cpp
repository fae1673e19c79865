#include "games/jumpycat/jumpycat_scene.h"

#include "games/jumpycat/jumpy_cat.h"
#include "games/jumpycat/jumpycat_hint.h"
#include "games/jumpycat/level_generator.h"
#include "games/jumpycat/platform.h"
#include "games/jumpycat/platform_crack.h"
#include "games/jumpycat/sky_scroll.h"
#include "platform/anim/anim_targets.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/playfield_part.h"
#include "platform/render/gradient.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "shell/camera_follow.h"
#include "shell/game_kit.h"
#include "shell/game_panels.h"
#include "shell/scene_camera.h"
#include "shell/ui_kit.h"

namespace pel {

namespace {

// The view: 20 units high, centred 4 units above the cat while it climbs, so the cat rides in
// the lower part of the screen and sees the platforms ahead.
constexpr float kViewHalfHeight = 10.f;
constexpr float kViewAboveCat = 4.f;

// The cat: a bounce at 24 units per second against 2.24 g and air drag rises about 6.2 units
// (0.66 s); a rocket (100 units per second) about 44, and the cat falls at most 13.3 units a
// second, a little slower than a broken plank. The drag keeps a rocket's climb short enough
// for the column to be recycled and topped up before the cat comes down, even at double pace.
constexpr float kJumpForce = 24.f;
constexpr float kCatGravityScale = 2.243f;
constexpr float kCatDrag = 1.6f;
constexpr glm::vec3 kCatStart{0.f, -5.6f, 0.f};

// Platforms are drawn and collided at a fifth of their template size, so a pickup 7.6 units
// above its platform in the platform's space floats 1.5 world units over it.
constexpr float kPlatformScale = 0.2f;
constexpr glm::vec2 kPlatformArt{11.f, 0.f};  // 2.2 x 0.59 world units

constexpr float kGroundTop = -7.f;

SpriteRenderer& AddSprite(Entity& e, const char* path, glm::vec2 size, int order, glm::vec2 pivot = {0.5f, 0.5f}) {
    return e.Add<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = Sprite::Load(r.GetEngine(), path);
        r.size = size;
        r.sortingOrder = order;
        r.pivot = pivot;
    });
}

struct Sounds {
    AudioSource* bounce = nullptr;
    AudioSource* crack = nullptr;
    AudioSource* rocket = nullptr;
    AudioSource* clock = nullptr;
    AudioSource* gameOver = nullptr;
    AudioSource* music = nullptr;
};

Sounds BuildSounds(SceneBuilder& scene) {
    auto& root = scene.Create("Sounds");
    Sounds s;
    s.bounce = &AddSound(scene, &root, "BounceSound", "bounce", 0.55f);
    s.crack = &AddSound(scene, &root, "BreakSound", "break", 0.8f);
    s.rocket = &AddSound(scene, &root, "RocketSound", "whoosh", 1.f);
    s.clock = &AddSound(scene, &root, "ClockSound", "pickup", 0.9f);
    s.gameOver = &AddSound(scene, &root, "GameOverSound", "lose", 1.f);
    // The game's music; game over stops it and the next start of the scene plays it again.
    s.music = &AddSceneMusic(scene, "JumpyCatMusic", "music_jumpycat", 0.45f);
    return s;
}

// The camera and the backdrop hanging on it: the sky with its moon and stars (mirrored on every
// second start) and a layer of clouds that drifts down as the camera climbs.
//
// The sky is a small gradient texture stretched over the view. The pictures on it are kept
// small and within the narrowest screen (9:20): SDL's software renderer (headless runs, tests)
// computes texel positions in 32-bit fixed point and overflows on triangles that are both large
// on screen and textured from a large, partly transparent picture.
Entity& BuildView(SceneBuilder& scene, Entity*& background) {
    Entity& cam = OrthographicMainCamera(scene, kViewHalfHeight, glm::vec4{0.45f, 0.55f, 0.98f, 1.f});
    cam.Add<CameraFollow>();

    auto& sky = scene.Create("Background", &cam);
    sky.Transform().SetLocalPosition({0.f, 0.f, 10.f});
    Gradient evening({{palette::Rgb(0xffd8e8), 0.f},
                      {palette::Rgb(0xd0bfff), 0.2f},
                      {palette::Rgb(0x748ffc), 0.55f},
                      {palette::Rgb(0x4263eb), 1.f}},
                     {});
    sky.Add<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = MakeGradientSprite(evening, 4, 128, GradientDirection::Vertical);
        r.size = {16.f, 2.f * kViewHalfHeight + 1.f};
        r.sortingOrder = -100;
    });
    auto& moon = scene.Create("Moon", &sky);
    moon.Transform().SetLocalPosition({-2.2f, 5.4f, 0.f});
    AddSprite(moon, "jumpycat/moon.svg", {4.4f, 4.4f}, -98);
    for (glm::vec3 at : {glm::vec3{2.1f, 7.4f, 0.f}, glm::vec3{1.3f, 2.6f, 0.f}, glm::vec3{-2.6f, 0.2f, 0.f}}) {
        auto& stars = scene.Create("Stars", &sky);
        stars.Transform().SetLocalPosition(at);
        AddSprite(stars, "jumpycat/stars.svg", {4.f, 4.f}, -99);
    }

    // The clouds slide down and wrap every kCloudPeriod units; each has a twin one period up.
    constexpr float kCloudPeriod = 27.f;
    auto& clouds = scene.Create("Clouds", &sky);
    clouds.Add<SkyScroll>([&](SkyScroll& s) {
        s.view = cam;
        s.factor = 0.3f;
        s.pictureHeight = kCloudPeriod;
    });
    const glm::vec3 spots[] = {{-2.4f, 9.f, 0.f}, {2.5f, 2.2f, 0.f}, {-1.9f, -4.6f, 0.f}, {2.3f, -11.f, 0.f}};
    const float widths[] = {3.4f, 4.f, 2.8f, 2.4f};
    for (int twin = 0; twin < 2; ++twin)
        for (size_t i = 0; i < 4; ++i) {
            auto& cloud = scene.Create("Cloud", &clouds);
            cloud.Transform().SetLocalPosition(spots[i] + glm::vec3(0.f, kCloudPeriod * static_cast<float>(twin), 0.f));
            AddSprite(cloud, "jumpycat/cloud.svg", {widths[i], 0.f}, -90);
        }
    background = &sky;
    return cam;
}

// "Jump": the cat stretches into its leap pose and settles back into the landing pose.
AnimationClip CatJumpClip() {
    using K3 = Keyframe<glm::vec3>;
    using KS = Keyframe<std::string>;
    AnimationClip jump("Jump");
    jump.Scale("Body", {K3{0.f, {1.25f, 0.75f, 1.f}, Ease::EaseOut}, K3{0.1f, {0.88f, 1.18f, 1.f}, Ease::EaseInOut},
                        K3{0.35f, {1.f, 1.f, 1.f}}})
        .Sprite("Body", {KS{0.f, "jumpycat/cat_jump.svg"}, KS{0.55f, "jumpycat/cat.svg"}}, SpriteSwap());
    return jump;
}

Entity& BuildCat(SceneBuilder& scene, Animator*& animator) {
    auto& cat = scene.Create("Cat");
    cat.Add<PlayfieldPart>();
    cat.Transform().SetLocalPosition(kCatStart);
    cat.Add<Rigidbody2D>([](Rigidbody2D& b) {
        b.SetGravityScale(kCatGravityScale);
        b.SetLinearDrag(kCatDrag);
        b.SetFixedRotation(true);
        b.SetSleepingAllowed(false);
    });
    cat.Add<BoxCollider2D>([](BoxCollider2D& c) {
        c.SetSize({0.9f, 1.05f});
        c.SetOffset({0.f, -0.05f});
        c.SetFriction(0.f);
    });
    auto& body = scene.Create("Body", &cat);
    AddSprite(body, "jumpycat/cat.svg", {1.6f, 0.f}, 20, {0.5f, 0.42f});
    // The point the camera follows: the cat rides below the middle of the screen.
    scene.Create("ViewPoint", &cat).Transform().SetLocalPosition({0.f, kViewAboveCat, 0.f});
    animator = &cat.Add<Animator>();
    animator->AddState(CatJumpClip());
    return cat;
}

// A platform kind: art, a one-way collider whose top is the art's walking surface, and the
// bounce. `surface` is the walking surface's height above the art's centre, template units.
Platform& PlatformTemplate(SceneBuilder& scene, const char* name, const char* art, float surface, bool solid) {
    auto& t = scene.Template(name);
    t.SetActive(false);
    t.Transform().SetLocalScale({kPlatformScale, kPlatformScale, 1.f});
    AddSprite(t, art, kPlatformArt, 5);
    t.Add<BoxCollider2D>([&](BoxCollider2D& c) {
        c.SetSize({kPlatformArt.x - 0.4f, 1.6f});
        c.SetOffset({0.f, surface - 0.8f});
        c.SetOneWay(true);
        c.SetFriction(0.f);
    });
    return t.Add<Platform>([&](Platform& p) {
        p.jumpForce = kJumpForce;
        p.doNotDestroy = solid;
    });
}

// A pickup template; its name says what it is ("Rocket" or "Clock"). It floats gently above
// its platform. Sizes are in the platform's space (a fifth of world units).
Entity& PickupTemplate(SceneBuilder& scene, const char* name, const char* art, float height, float tilt) {
    auto& t = scene.Template(name);
    t.SetActive(false);
    t.Add<CircleCollider2D>([](CircleCollider2D& c) {
        c.SetRadius(3.6f);
        c.SetTrigger(true);
    });
    auto& icon = scene.Template("Icon", &t);
    AddSprite(icon, art, {0.f, height}, 8);
    using K1 = Keyframe<float>;
    using K3 = Keyframe<glm::vec3>;
    AnimationClip hover("Hover", true);
    hover.Position("Icon", {K3{0.f, {0.f, -0.5f, 0.f}, Ease::EaseInOut}, K3{0.8f, {0.f, 0.5f, 0.f}, Ease::EaseInOut},
                            K3{1.6f, {0.f, -0.5f, 0.f}}})
        .AngleZ("Icon", {K1{0.f, -tilt, Ease::EaseInOut}, K1{0.8f, tilt, Ease::EaseInOut}, K1{1.6f, -tilt}});
    auto& a = t.Add<Animator>();
    a.AddState(std::move(hover));
    a.defaultState = "Hover";
    return t;
}

}  // namespace

void BuildJumpyCatScene(SceneBuilder& scene) {
    Entity* background = nullptr;
    Entity& cam = BuildView(scene, background);
    Sounds sounds = BuildSounds(scene);

    Animator* catAnimator = nullptr;
    Entity& catEntity = BuildCat(scene, catAnimator);
    cam.Get<CameraFollow>()->target = catEntity.FindChild("ViewPoint");

    GamePanelsSetup setup;
    setup.gameOverSound = "";  // the cat plays its own game-over sound
    setup.title = "Rirov Evo";
    setup.accent = palette::Purple;
    GamePanels ui = BuildGamePanels(scene, setup);

    auto& cat = catEntity.Add<JumpyCat>();
    cat.panelMenu = *ui.panelMenu;
    cat.scoreText = *ui.scoreText;
    cat.gameOverScore = *ui.scoreLine;
    cat.gameOverHiScore = *ui.bestLine;
    cat.gameOverSound = *sounds.gameOver;
    cat.gameMusic = *sounds.music;
    cat.background = *background;
    cat.animator = *catAnimator;
    cat.rocketCollectedSound = *sounds.rocket;
    cat.clockCollectedSound = *sounds.clock;
    ui.scoreLine->SetText("Your Score 0");
    ui.bestLine->SetText("Your Hi Score 0");

    // How to play, over the game on the first start of the run; the first touch fades it.
    // Above the middle: the cat starts low on the screen and must stay in view.
    Entity& hint = ui::AddElement(scene, *ui.canvas, "HowToPlay", {900.f, 330.f}, {0.f, 380.f});
    Image& plate = hint.Add<Image>([](Image& i) {
        i.shape = Image::Shape::RoundedRect;
        i.cornerRadius = 60.f;
        i.color = palette::Rgb(0x212529, 0.55f);
        i.raycastTarget = false;
    });
    Label& title = ui::AddLabel(scene, hint, "Title", "How to Play", 76.f, palette::Yellow, {800.f, 100.f}, {0.f, 90.f});
    Label& text = ui::AddLabel(scene, hint, "Text", "Hold the left or right side\nto steer the cat up the platforms",
                               56.f, palette::White, {820.f, 160.f}, {0.f, -50.f}, false);
    title.raycastTarget = false;
    text.raycastTarget = false;
    hint.Add<JumpyCatHint>().parts = {plate, title, text};

    // The platform kinds: a solid grass ledge that bounces the cat every time, and a cracked
    // plank that bounces it once and breaks.
    Platform& solid = PlatformTemplate(scene, "PlatformSolid", "jumpycat/platform_grass.svg", 1.2f, true);
    solid.jumpSounds = {*sounds.bounce};
    Platform& breakable = PlatformTemplate(scene, "PlatformBreakable", "jumpycat/platform_wood.svg", 0.83f, false);
    breakable.sounds = {*sounds.crack};
    breakable.GetEntity().Add<PlatformCrack>().brokenSprite = Sprite::Load(scene.GetEngine(), "jumpycat/platform_wood_broken.svg");
    for (Platform* p : {&solid, &breakable}) {
        p->animator = *catAnimator;
        p->player = cat;
    }

    Entity& rocket = PickupTemplate(scene, "Rocket", "jumpycat/rocket.svg", 6.5f, 6.f);
    Entity& clock = PickupTemplate(scene, "Clock", "jumpycat/clock.svg", 5.5f, 10.f);

    // The meadow the cat starts from: the first platform, wide and solid.
    auto& ground = scene.Create("Ground");
    ground.Transform().SetLocalPosition({0.f, kGroundTop, 0.f});
    AddSprite(ground, "jumpycat/ground.svg", {16.f, 0.f}, 4, {0.5f, 1.f - 40.f / 420.f});
    ground.Add<BoxCollider2D>([](BoxCollider2D& c) {
        c.SetSize({16.f, 1.f});
        c.SetOffset({0.f, -0.5f});
        c.SetOneWay(true);
        c.SetFriction(0.f);
    });
    auto& first = ground.Add<Platform>([&](Platform& p) {
        p.jumpForce = kJumpForce;
        p.doNotDestroy = true;
        p.animator = *catAnimator;
        p.player = cat;
        p.jumpSounds = {*sounds.bounce};
    });

    auto& generatorEntity = scene.Create("LevelGenerator");
    generatorEntity.Transform().SetLocalPosition({0.f, kGroundTop + 0.6f, 0.f});
    auto& generator = generatorEntity.Add<LevelGenerator>();
    generator.platformPrefab = {solid, breakable};
    generator.initialPlatform = first;
    generator.player = cat;
    generator.boosts = {rocket, clock};
}

}  // namespace pel
