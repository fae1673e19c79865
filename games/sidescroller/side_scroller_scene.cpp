#include "games/sidescroller/side_scroller_scene.h"

#include <string>

#include "shell/sprite_entity.h"
#include "games/sidescroller/side_scroller_book_worm.h"
#include "games/sidescroller/side_scroller_facing.h"
#include "games/sidescroller/side_scroller_flag.h"
#include "games/sidescroller/side_scroller_hint.h"
#include "games/sidescroller/side_scroller_jump.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/gradient.h"
#include "platform/render/playfield_part.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "shell/animated_background.h"
#include "shell/game_kit.h"
#include "shell/game_panels.h"
#include "shell/palette.h"
#include "shell/scene_camera.h"
#include "shell/touch_control.h"
#include "shell/ui_kit.h"

namespace pel::sidescroller {

namespace {

constexpr float kGroundTop = -7.5f;
// Always in view: the ledges between the walls (x -5.6 to 5.6) up to the flag, and under the
// ground the soil where the thumbs rest on the run and jump controls.
constexpr WorldRect kPlayfield{{-5.8f, -12.5f}, {5.8f, 10.f}};
constexpr glm::vec2 kBlock{2.f, 1.f};        // one block.svg
constexpr glm::vec2 kHeroSize{1.3f, 1.43f};
constexpr glm::vec2 kHeroBox{1.1f, 1.3f};
// The character: 55 kg, so one jump force gives 18 m/s up; gravity x2.5 and drag 2.5 make
// that a jump of about 3 units and hold the run to a brisk pace.
constexpr float kHeroMass = 55.f;
constexpr float kHeroGravity = 2.5f;
constexpr float kHeroDrag = 2.5f;

// A row of blocks with its top at `top`, from x `left` to `right`, solid.
Entity& Platform(SceneBuilder& scene, const std::string& name, float left, float right, float top, float depth) {
    const float width = right - left;
    Entity& e = SpriteEntity(scene, nullptr, name, "other/block.svg",
                             {(left + right) * 0.5f, top - depth * 0.5f, 0.f}, {width, depth}, 0);
    auto& r = *e.Get<SpriteRenderer>();
    r.tiling = {width / kBlock.x, depth / kBlock.y};
    e.Add<BoxCollider2D>().SetSize({width, depth});
    return e;
}

void Backdrop(SceneBuilder& scene) {
    // Above the sky the camera's background carries its top colour on.
    PlayfieldCamera(scene, kPlayfield, palette::Rgb(0x4dabf7));
    // t = 0 at the bottom: the sky is pale near the hills and deep above.
    Gradient skyUp({{glm::vec3(palette::Rgb(0xe7f5ff)), 0.f}, {glm::vec3(palette::Rgb(0xa5d8ff)), 0.45f},
                    {glm::vec3(palette::Rgb(0x4dabf7)), 1.f}},
                   {{1.f, 0.f}});
    SpriteEntity(scene, nullptr, "Sky", MakeGradientSprite(skyUp, 8, 256, GradientDirection::Vertical),
                 {0.f, (kGroundTop + kPlayfield.max.y) * 0.5f, 0.f}, {40.f, kPlayfield.max.y - kGroundTop}, -100);
    struct Cloud {
        glm::vec2 at;
        float width;
    };
    int n = 0;
    // Over the playfield, then a few for the sky a wide screen shows beside it.
    for (const Cloud& c : {Cloud{{-0.2f, 7.6f}, 3.f}, Cloud{{3.6f, 5.6f}, 2.4f}, Cloud{{-2.6f, 3.2f}, 2.0f},
                           Cloud{{3.8f, 0.4f}, 1.7f}, Cloud{{-9.5f, 6.4f}, 2.6f}, Cloud{{-15.5f, 3.f}, 2.2f},
                           Cloud{{-21.f, 7.8f}, 3.f}, Cloud{{10.5f, 7.9f}, 2.8f}, Cloud{{16.f, 4.2f}, 2.f},
                           Cloud{{22.f, 6.8f}, 2.6f}}) {
        Entity& e = SpriteEntity(scene, nullptr, "Cloud" + std::to_string(n), "other/cloud.svg", {c.at, 0.f},
                                 {c.width, 0.f}, -90);
        e.Get<SpriteRenderer>()->color = {1.f, 1.f, 1.f, 0.9f};
        e.Add<AnimatedBackground>([&](AnimatedBackground& a) {
            a.maxUpAndDown = 0.2f;
            a.speed = 30.f + 12.f * static_cast<float>(n);
            a.angle = 80.f * static_cast<float>(n);
        });
        ++n;
    }
    SpriteEntity(scene, nullptr, "HillsFar", "other/hills_far.svg", {0.f, kGroundTop + 3.2f, 0.f}, {24.f, 6.f}, -80);
    SpriteEntity(scene, nullptr, "HillsNear", "other/hills_near.svg", {1.5f, kGroundTop + 2.f, 0.f}, {22.f, 5.f},
                 -70);
    SpriteEntity(scene, nullptr, "TreeA", "other/tree.svg", {-4.1f, kGroundTop + 1.4f, 0.f}, {2.f, 2.8f}, -60);
    SpriteEntity(scene, nullptr, "TreeB", "other/tree.svg", {4.5f, kGroundTop + 1.1f, 0.f}, {1.6f, 2.24f}, -60);
}

Animator& HeroAnimator(Entity& hero) {
    using K3 = Keyframe<glm::vec3>;
    AnimationClip idle("Idle", true);
    idle.Length(1.2f).Scale("Body", {K3{0.f, {1.f, 1.f, 1.f}, Ease::EaseInOut},
                                     K3{0.6f, {1.04f, 0.96f, 1.f}, Ease::EaseInOut}, K3{1.2f, {1.f, 1.f, 1.f}}});
    AnimationClip jump("Jump");
    jump.Scale("Body", {K3{0.f, {1.25f, 0.75f, 1.f}, Ease::EaseOut}, K3{0.1f, {0.8f, 1.22f, 1.f}, Ease::EaseInOut},
                        K3{0.45f, {1.f, 1.f, 1.f}}})
        .Event(0.45f, "BackToIdle", [](Animator& a) { a.Play("Idle"); });
    auto& animator = hero.Add<Animator>();
    animator.defaultState = "Idle";
    animator.AddState(std::move(idle)).AddState(std::move(jump));
    return animator;
}

void AddQuestions(SceneBuilder& scene) {
    scene.Create("BookWorm").Add<BookWorm>([](BookWorm& b) {
        b.bookWorkQuestions = {
            {"How many legs does a spider have?", {"Six", "Eight", "Ten"}, 1},
            {"Which planet is closest to the Sun?", {"Mercury", "Venus", "Mars"}, 0},
            {"What do bees make?", {"Milk", "Silk", "Honey"}, 2},
        };
    });
}

}  // namespace

void BuildSideScrollerScene(SceneBuilder& scene) {
    Backdrop(scene);

    AddGameMusic(scene, "SideScrollerMusic", "music_sidescroller", 0.4f);

    // The level: the ground, five ledges rising in turns to the flag, and walls just outside the
    // view that keep the character on the screen.
    // The ground runs on to the widest screen's edges; the soil under it to the tallest one's.
    Entity& ground = Platform(scene, "Ground", -30.f, 30.f, kGroundTop, 1.f);
    ground.Get<SpriteRenderer>()->beyondPlayArea = true;
    const float soilTop = kGroundTop - 0.98f, soilBottom = PlayfieldReach(kPlayfield).min.y - 1.f;
    Entity& soil = SpriteEntity(scene, nullptr, "Soil", Sprite::Square(), {0.f, (soilTop + soilBottom) * 0.5f, 0.f},
                                {60.f, soilTop - soilBottom}, -1);
    soil.Get<SpriteRenderer>()->color = palette::Rgb(0x9c5518);
    Platform(scene, "LedgeA", -5.6f, -1.6f, -4.8f, 1.f).Add<PlayfieldPart>();
    Platform(scene, "LedgeB", 1.6f, 5.6f, -2.1f, 1.f).Add<PlayfieldPart>();
    Platform(scene, "LedgeC", -4.f, 0.f, 0.6f, 1.f).Add<PlayfieldPart>();
    Platform(scene, "LedgeD", 1.6f, 5.6f, 3.3f, 1.f).Add<PlayfieldPart>();
    Platform(scene, "LedgeE", -5.6f, -1.6f, 6.f, 1.f).Add<PlayfieldPart>();
    for (float side : {-1.f, 1.f}) {
        Entity& wall = scene.Create(side < 0.f ? "WallLeft" : "WallRight");
        wall.Transform().SetLocalPosition({side * 6.6f, 0.f, 0.f});
        wall.Add<BoxCollider2D>().SetSize({2.f, 40.f});
    }
    Entity& flag = SpriteEntity(scene, nullptr, "Flag", "other/flag.svg", {-3.4f, 6.f + 0.88f, 0.f}, {1.08f, 1.8f}, 1);
    flag.Add<PlayfieldPart>();
    flag.Add<BoxCollider2D>([](BoxCollider2D& c) {
        c.SetSize({0.6f, 1.8f});
        c.SetTrigger(true);
    });

    // The character, on the "Player" layer so its own ground ray passes through it.
    Entity& hero = scene.Create("Hero");
    hero.Add<PlayfieldPart>();
    hero.SetLayer(Layers::NameToLayer("Player"));
    hero.Transform().SetLocalPosition({0.5f, kGroundTop + kHeroBox.y * 0.5f + 0.02f, 0.f});
    auto& body = hero.Add<Rigidbody2D>([](Rigidbody2D& b) {
        b.SetMass(kHeroMass);
        b.SetGravityScale(kHeroGravity);
        b.SetLinearDrag(kHeroDrag);
        b.SetFixedRotation(true);
    });
    auto& box = hero.Add<BoxCollider2D>([](BoxCollider2D& c) {
        c.SetSize(kHeroBox);
        c.SetFriction(0.3f);
    });
    Entity& picture = SpriteEntity(scene, &hero, "Body", "other/hero.svg", {0.f, -kHeroBox.y * 0.5f, 0.f}, kHeroSize, 5);
    picture.Get<SpriteRenderer>()->pivot = {0.5f, 0.f};
    picture.SetLayer(Layers::NameToLayer("Player"));
    Animator& animator = HeroAnimator(hero);
    hero.Add<Jump>([&](Jump& j) {
        j.rigidbody2d = body;
        j.boxCollider2d = box;
        j.animator = animator;
    });
    hero.Add<SideScrollerFacing>([&](SideScrollerFacing& f) {
        f.body = body;
        f.sprite = *picture.Get<SpriteRenderer>();
    });

    AddQuestions(scene);

    GamePanelsSetup setup;
    setup.title = "Side Scroller";
    setup.accent = palette::Green;
    setup.runningScore = false;
    setup.youWin = true;
    setup.youWinTitle = "Flag Reached!";
    setup.youWinNextText = "AGAIN";
    GamePanels ui = BuildGamePanels(scene, setup);
    ui.youWinScoreLine->text = "You climbed every ledge";
    ui.youWinBestLine->text = "Up for another go?";
    flag.Add<FlagGoal>([&](FlagGoal& f) {
        f.hero = hero;
        f.panelMenu = *ui.panelMenu;
        f.winSound = AddSound(scene, nullptr, "WinSound", "win");
    });
    auto& hint = ui::AddLabel(scene, *ui.topBar, "Hint", ControlsHint::kTouchText, 58.f, palette::White,
                              {760.f, 170.f}, {0.f, 0.f});
    hint.shadow = true;
    hint.shadowColor = palette::TextShadow;
    // An outline keeps the white text and its arrows readable where a cloud drifts behind them.
    hint.outline = true;
    hint.outlineColor = palette::Rgb(0x212529, 0.55f);
    hint.GetEntity().Get<UiRect>()->SetAnchored({0.5f, 1.f}, {0.5f, 1.f}, {40.f, -40.f}, {760.f, 170.f});
    hint.GetEntity().Add<ControlsHint>().label = hint;

    // The thumbs' controls in the screen's bottom corners (on a turned phone too, where the
    // game's interface keeps to the middle): run left and right, jump. Each stands for its key,
    // so the keyboard and the touches drive the character the same way. Under the game's
    // canvas, whose panels dim and block them.
    Entity& pad = ui::AddCanvas(scene, "ControlsCanvas", 9);
    pad.Get<Canvas>()->fullScreen = true;
    auto control = [&](const char* name, Key key, const char* icon, glm::vec2 anchor, glm::vec2 at) {
        AddTouchControl(scene, pad, name, key, icon, anchor, at).panelMenu = *ui.panelMenu;
    };
    control("RunLeft", Key::Left, "shell/arrow_left.svg", {0.f, 0.f}, {50.f, 50.f});
    control("RunRight", Key::Right, "shell/arrow_right.svg", {0.f, 0.f}, {320.f, 50.f});
    control("JumpButton", Key::Space, "shell/arrow_up.svg", {1.f, 0.f}, {-50.f, 50.f});
}

}  // namespace pel::sidescroller
