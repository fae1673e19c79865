/*
 * Assembles the game's scene in one pass: court and side borders, the hoop and sound templates,
 * the panels and HUD, and last the ball, whose component receives references to the rest and runs
 * the game from then on. The hoop exists here only as a template that the ball clones during play.
 * Several numbers are tied to BasketballBall: the borders are laid out for a 3:4 view and scaled
 * by it, and the backboard's reach has to match its constant. Sorting orders place the ball
 * between the back and the front of the rim.
 */
#include "games/basketball/basketball_scene.h"

#include "games/basketball/basketball_ball.h"
#include "games/basketball/basketball_board.h"
#include "games/basketball/basketball_net_lines.h"
#include "games/basketball/basketball_shadow.h"
#include "platform/anim/anim_targets.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/cloth.h"
#include "platform/physics3d/sphere_collider3d.h"
#include "platform/render/camera.h"
#include "platform/render/playfield_part.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_rect.h"
#include "shell/game_kit.h"
#include "shell/game_panels.h"
#include "shell/play_click_sound.h"
#include "shell/scene_camera.h"
#include "shell/sound_fx.h"
#include "shell/ui_kit.h"

namespace pel {

namespace {

// The world as the camera shows it: 13 units from y = -5.3 to 7.7, 9.75 units wide on the
// 3:4 reference screen and narrower on taller ones (the borders follow the screen factor).
constexpr float kCameraY = 1.2f;
constexpr float kCameraHalfHeight = 6.5f;
// Follows from the half height: 6.5 * 3 / 4 = 4.875.
constexpr float kReferenceHalfWidth = 4.875f;   // half the view's width at 3:4
constexpr float kFloorY = -4.6f;                // where the ball meets the court
constexpr float kBallRadius = 0.42f;
constexpr float kHoopX = 3.0f;                  // the template's side (right), at 3:4

// Orders used in this scene, back to front: court -100, shadow -5, glow 1, board 2, rim back 3,
// ball 5, net 7, rim front 8, drag marks 20 and 21. The returned reference lets a caller adjust
// the sprite, as the glow does with its alpha.
SpriteRenderer& AddSprite(Entity& e, const char* path, glm::vec2 size, int order, glm::vec2 pivot = {0.5f, 0.5f}) {
    return e.Add<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = Sprite::Load(r.GetEngine(), path);
        r.size = size;
        r.sortingOrder = order;
        r.pivot = pivot;
    });
}

Entity& Piece(SceneBuilder& scene, Entity& parent, const char* name, glm::vec3 at, bool isTemplate) {
    Entity& e = isTemplate ? scene.Template(name, &parent) : scene.Create(name, &parent);
    e.Transform().SetLocalPosition(at);
    return e;
}

void BuildCourt(SceneBuilder& scene) {
    OrthographicMainCamera(scene, kCameraHalfHeight, glm::vec4{0.14f, 0.15f, 0.42f, 1.f},
                           glm::vec3{0.f, kCameraY, -10.f});
    auto& court = scene.Create("Court");
    court.Transform().SetLocalPosition({0.f, 1.4f, 0.f});
    AddSprite(court, "basketball/court.svg", {11.f, 14.f}, -100);

    // The floor the ball bounces on and a ceiling just above the view.
    auto& floor = scene.Create("Floor");
    // Half of the box's height below kFloorY, which puts its top at -4.6. The width of 40 reaches
    // well past the side borders, so the ball has ground under it until it is wrapped.
    floor.Transform().SetLocalPosition({0.f, kFloorY - 1.f, 0.f});
    floor.Add<BoxCollider2D>([](BoxCollider2D& b) {
        b.SetSize({40.f, 2.f});
        b.SetBounciness(0.55f);
        b.SetFriction(0.6f);
    });
    auto& ceiling = scene.Create("Ceiling");
    ceiling.Transform().SetLocalPosition({0.f, kCameraY + kCameraHalfHeight + 1.4f, 0.f});
    ceiling.Add<BoxCollider2D>([](BoxCollider2D& b) {
        b.SetSize({40.f, 2.f});
        b.SetBounciness(0.4f);
    });
}

// The side borders: triggers just outside the screen's edges and the points the ball comes
// back in at, all under one entity that the ball stretches to the screen's width.
struct Borders {
    Entity* root = nullptr;
    BoxCollider2D* left = nullptr;
    BoxCollider2D* right = nullptr;
    Entity* teleportLeft = nullptr;
    Entity* teleportRight = nullptr;
};

Borders BuildBorders(SceneBuilder& scene) {
    Borders b;
    // The root stays at x = 0, so scaling it in x moves both sides evenly: at a factor of 0.8 the
    // borders go from 5.675 to 4.54 and the entry points from 4.575 to 3.66.
    b.root = &scene.Create("Borders");
    auto border = [&](const char* name, float side) {
        auto& e = scene.Create(name, b.root);
        e.Transform().SetLocalPosition({side * (kReferenceHalfWidth + 0.8f), kCameraY, 0.f});
        return &e.Add<BoxCollider2D>([](BoxCollider2D& c) {
            c.SetSize({0.6f, 40.f});
            c.SetTrigger(true);
        });
    };
    b.left = border("BorderLeft", -1.f);
    b.right = border("BorderRight", 1.f);
    b.teleportLeft = &scene.Create("TeleportPosLeft", b.root);
    // At 3:4 the ball comes back at 4.575 from the middle, 0.8 short of the border's inner edge at
    // 5.375. That is more than its radius of 0.42, so it doesn't touch the border on arrival and
    // get sent straight back.
    b.teleportLeft->Transform().SetLocalPosition({-(kReferenceHalfWidth - 0.3f), 0.f, 0.f});
    b.teleportRight = &scene.Create("TeleportPosRight", b.root);
    b.teleportRight->Transform().SetLocalPosition({kReferenceHalfWidth - 0.3f, 0.f, 0.f});
    return b;
}

// Moves the child Body and leaves the root alone, because the ball sets the root's x when the
// screen changes and a clip on the root would overwrite it. The single alpha key keeps the glow
// hidden while the hoop comes in.
AnimationClip ShowClip() {
    using K1 = Keyframe<float>;
    using K3 = Keyframe<glm::vec3>;
    AnimationClip show(BasketballBoard::showAnimationName);
    // The hoop slides in from the wall; its net trails and swings.
    show.Position("Body", {K3{0.f, {2.4f, 0.f, 0.f}, Ease::EaseOut}, K3{0.45f, {0.f, 0.f, 0.f}}})
        .Float("Body/Glow", {K1{0.f, 0.f}}, SpriteAlpha());
    return show;
}

// The flash comes first: the glow grows until 0.4 s and is gone at 0.7 s, and the rim is back to
// white at 0.8 s. Body moves out from 0.95 to 1.45 s, just inside the 1.5 s after which the hoop
// is removed; a later end would cut the slide off.
AnimationClip ScoreClip() {
    using K1 = Keyframe<float>;
    using K3 = Keyframe<glm::vec3>;
    using K4 = Keyframe<glm::vec4>;
    const glm::vec4 plain{1.f}, lit{1.f, 0.95f, 0.35f, 1.f};
    AnimationClip score(BasketballBoard::scoreAnimationName);
    score.Scale("Body/Glow", {K3{0.f, {0.3f, 0.3f, 1.f}, Ease::EaseOut}, K3{0.4f, {1.9f, 1.9f, 1.f}}})
        .AngleZ("Body/Glow", {K1{0.f, 0.f}, K1{0.7f, 45.f}})
        .Float("Body/Glow", {K1{0.f, 1.f}, K1{0.15f, 1.f, Ease::EaseIn}, K1{0.7f, 0.f}}, SpriteAlpha())
        .Color("Body/RimFront", {K4{0.f, lit}, K4{0.25f, lit, Ease::EaseInOut}, K4{0.8f, plain}}, SpriteColor())
        .Color("Body/RimBack", {K4{0.f, lit}, K4{0.25f, lit, Ease::EaseInOut}, K4{0.8f, plain}}, SpriteColor())
        // Back to the wall before the hoop goes.
        .Position("Body", {K3{0.f, {0.f, 0.f, 0.f}}, K3{0.95f, {0.f, 0.f, 0.f}, Ease::EaseIn},
                           K3{1.45f, {2.6f, 0.f, 0.f}}})
        .Length(BasketballBoard::removeDelay);
    return score;
}

// The hoop, on the right as the template stands; every other one is mirrored. Its origin is
// the middle of the rim.
BasketballBoard& BuildHoopTemplate(SceneBuilder& scene) {
    auto& root = scene.Template("BasketballBoard");
    root.Add<PlayfieldPart>();
    root.Transform().SetLocalPosition({kHoopX, 0.f, 0.f});
    auto& body = scene.Template("Body", &root);

    auto& glow = Piece(scene, body, "Glow", {0.f, 0.15f, 0.f}, true);
    AddSprite(glow, "basketball/glow.svg", {1.6f, 1.6f}, 1).color.a = 0.f;

    // With its pivot in the lower left corner the board spans x 0.70 to 1.95 and y -0.32 to 1.58.
    // The 1.95 is BasketballBall::kBoardReach, which keeps the outer edge on screen, so the two
    // have to change together.
    auto& board = Piece(scene, body, "Board", {0.70f, -0.32f, 0.f}, true);
    AddSprite(board, "basketball/board.svg", {1.25f, 1.9f}, 2, {0.f, 0.f});
    auto& boardCollider = Piece(scene, body, "Backboard", {0.81f, 0.63f, 0.f}, true);
    auto& boardBox = boardCollider.Add<BoxCollider2D>([](BoxCollider2D& c) {
        c.SetSize({0.2f, 1.9f});
        c.SetBounciness(0.45f);
    });

    auto& rimBack = Piece(scene, body, "RimBack", {0.f, 0.f, 0.f}, true);
    AddSprite(rimBack, "basketball/rim_back.svg", {1.34f, 0.31f}, 3);
    auto& rimFront = Piece(scene, body, "RimFront", {0.f, 0.f, 0.f}, true);
    AddSprite(rimFront, "basketball/rim_front.svg", {1.34f, 0.31f}, 8);
    auto rimEdge = [&](const char* name, float atX) -> CircleCollider2D& {
        auto& e = Piece(scene, body, name, {atX, 0.f, 0.f}, true);
        return e.Add<CircleCollider2D>([](CircleCollider2D& c) {
            c.SetRadius(0.07f);
            c.SetBounciness(0.4f);
        });
    };
    // The open gap between the two circles is 1.24 - 0.14 = 1.10, against a ball 0.84 wide, which
    // leaves 0.26 to spare.
    auto& rimFar = rimEdge("RimEdgeFar", -0.62f);
    auto& rimNear = rimEdge("RimEdgeNear", 0.62f);

    // OverlapBegin compares the ball's height with this center. A ball dropping straight in
    // touches the trigger's top with its middle at about 0.23, above -0.34, and counts; one from
    // below touches it at about -0.91 and starts the 3 s wait.
    auto& trigger = Piece(scene, body, "NetTrigger", {0.f, -0.34f, 0.f}, true);
    auto& netTrigger = trigger.Add<BoxCollider2D>([](BoxCollider2D& c) {
        c.SetSize({0.8f, 0.3f});
        c.SetTrigger(true);
    });

    // The net: a ring of cloth pinned at the rim, tipped toward the camera so its top ring
    // reads as the rim's ellipse; shown by the hoop on start.
    auto& netEntity = Piece(scene, body, "Net", {0.f, 0.f, 0.f}, true);
    netEntity.Transform().SetLocalEulerAngles({-11.f, 0.f, 0.f});
    netEntity.SetActive(false);
    // The top radius of 0.6 fits just within the rim edges at 0.62, and the net narrows to 0.36,
    // less than the ball's 0.42, so the ball pushes it outward on its way through.
    auto& cloth = netEntity.Add<Cloth>([](Cloth& c) {
        c.layout = Cloth::Layout::Ring;
        c.columns = 14;
        c.rows = 6;
        c.height = 0.95f;
        c.topRadius = 0.6f;
        c.bottomRadius = 0.36f;
        c.pins = Cloth::Pins::TopRow;
        c.mass = 0.25f;
        c.stiffness = 0.75f;
        c.ringStiffness = 0.25f;
        c.damping = 0.06f;
        c.friction = 0.3f;
        c.iterations = 4;
    });
    netEntity.Add<LineRenderer>([](LineRenderer& l) {
        l.width = 0.032f;
        l.color = {1.f, 1.f, 1.f, 0.92f};
        l.sortingOrder = 7;
    });
    netEntity.Add<BasketballNetLines>();

    auto& animator = root.Add<Animator>();
    animator.AddState(ShowClip()).AddState(ScoreClip());
    return root.Add<BasketballBoard>([&](BasketballBoard& b) {
        b.netCollider = netTrigger;
        // These three colliders decide which hits play a board sound; a new solid part of the hoop
        // left out of the list would sound like the floor.
        b.boardColliders = {boardBox, rimFar, rimNear};
        b.net = cloth;
        b.animator = animator;
    });
}

// Clones start switched off: the ball switches on the one it picks.
SoundFx& SoundTemplate(SceneBuilder& scene, const char* name, const char* clip, float volume, float pitch) {
    SoundFx& fx = AddSoundFxTemplate(scene, name, clip, volume);
    fx.GetEntity().SetActive(false);
    fx.GetEntity().Get<AudioSource>()->pitch = pitch;
    return fx;
}

}  // namespace

void BuildBasketballScene(SceneBuilder& scene) {
    BuildCourt(scene);

    AddGameMusic(scene, "BasketballMusic", "music_basketball", 0.4f);

    Borders borders = BuildBorders(scene);
    BasketballBoard& hoop = BuildHoopTemplate(scene);

    // The same clip at two pitches; the ball picks one at random per hit, which varies the sound.
    std::vector<Ref<SoundFx>> hits = {SoundTemplate(scene, "BounceSound", "bounce", 0.8f, 1.f),
                                      SoundTemplate(scene, "BounceSoundHigh", "bounce", 0.7f, 1.12f)};
    std::vector<Ref<SoundFx>> boardHits = {SoundTemplate(scene, "BoardSound", "board", 0.7f, 1.f),
                                           SoundTemplate(scene, "BoardSoundLow", "board", 0.7f, 0.9f)};
    auto& throwSound = AddSound(scene, nullptr, "ThrowSound", "swish", 0.6f);
    auto& netSound = AddSound(scene, nullptr, "NetSound", "net", 0.9f);
    auto& scoreSound = AddSound(scene, nullptr, "ScoreSound", "score", 0.8f);

    // The drag indicator: kept hidden by the ball.
    auto& drag = scene.Create("DragContainer");
    AddSprite(drag, "basketball/drag.svg", {1.2f, 1.2f}, 20);
    auto& dragCenter = scene.Create("DragCenter", &drag);
    AddSprite(dragCenter, "basketball/drag.svg", {0.3f, 0.3f}, 21);
    drag.SetActive(false);

    GamePanelsSetup setup;
    setup.title = "Basketball";
    setup.accent = palette::Orange;
    setup.scoreText = "SCORE: 0";
    setup.gameOverNewGame = true;
    setup.mode.enabled = true;
    // This order is relied on below, where button 0 starts standard mode and button 1 arcade.
    setup.mode.modes = {"STANDARD", "ARCADE"};
    setup.tutorial.enabled = true;
    setup.tutorial.text = "Tap left or right to throw.\nDrop the ball in from above!\nStandard: 10 s per basket.";
    GamePanels ui = BuildGamePanels(scene, setup);
    if (ui.scoreText) ui.scoreText->fontSize = 130.f;
    if (Entity* card = ui.modePanel ? ui.modePanel->FindChild("Card") : nullptr) {
        // Measured from the card's middle: a card 1000 tall has its bottom at -500 and the hint at
        // -350.
        const float bottom = -0.5f * card->Get<UiRect>()->sizeDelta.y;
        ui::AddLabel(scene, *card, "ModeHint", "Standard: 10 seconds per basket\nArcade: no clock, just play", 46.f,
                     palette::InkSoft, {700.f, 150.f}, {0.f, bottom + 150.f}, false);
    }

    // The timer bar under the score.
    auto& track = ui::AddImage(scene, *ui.hud, "TimerTrack", palette::Rgb(0x000000, 0.3f), {720.f, 64.f});
    track.shape = Image::Shape::RoundedRect;
    track.cornerRadius = 32.f;
    // Inset by 8 within the track on all sides. Being held at its left edge, the bar shrinks
    // toward the left as the ball scales it in x; at 5 s of 10 it is 352 wide.
    auto& fillEntity = ui::AddAnchored(scene, track.GetEntity(), "TimerBar", {0.f, 0.5f}, {0.f, 0.5f}, {8.f, 0.f},
                                       {704.f, 48.f});
    auto& bar = fillEntity.Add<Image>([](Image& i) {
        i.shape = Image::Shape::RoundedRect;
        i.cornerRadius = 24.f;
        i.color = palette::Yellow;
        i.raycastTarget = false;
    });

    // The ball-look buttons in the top right corner; each shows the look it switches to.
    const char* looks[] = {"basketball/ball_classic.svg", "basketball/ball_retro.svg"};
    std::vector<Ref<Button>> ballButtons;
    // The index is also the stored look: it picks the button's picture, the button's listener and
    // the ball's sprite, so the order of `looks` has to stay.
    for (int i = 0; i < 2; ++i) {
        Button& b = ui::AddRoundButton(scene, *ui.topBar, "BallButton" + std::to_string(i + 1), ui::styles::OverArt(),
                                       looks[i], 150.f, {1.f, 1.f}, {-115.f, -115.f});
        b.GetEntity().Add<PlayClickSound>();
        ballButtons.emplace_back(b);
    }
    for (Button* b : ui.modeButtons) b->GetEntity().Add<PlayClickSound>();

    // The ball: a 2D body for play and a 3D sphere that the nets collide with.
    auto& ballEntity = scene.Create("Ball");
    ballEntity.Add<PlayfieldPart>();
    // Starts at y = -3.58, 0.6 above its resting height, so it begins with a short drop.
    ballEntity.Transform().SetLocalPosition({0.f, kFloorY + kBallRadius + 0.6f, 0.f});
    ballEntity.Add<Rigidbody2D>([](Rigidbody2D& b) {
        b.SetMass(0.4f);
        b.SetLinearDrag(0.5f);
        b.SetAngularDrag(0.4f);
        // Continuous collision checks keep a fast ball from passing through the thin rim circles
        // between two steps.
        b.SetBullet(true);
    });
    ballEntity.Add<CircleCollider2D>([](CircleCollider2D& c) {
        c.SetRadius(kBallRadius);
        c.SetBounciness(0.35f);
        c.SetFriction(0.5f);
    });
    AddSprite(ballEntity, looks[0], {2.f * kBallRadius, 2.f * kBallRadius}, 5);
    // Same radius as the 2D circle, so the net bulges where the ball is seen.
    auto& sphere = ballEntity.Add<SphereCollider3D>([](SphereCollider3D& s) { s.radius = kBallRadius; });

    auto& shadow = scene.Create("BallShadow");
    AddSprite(shadow, "basketball/shadow.svg", {1.1f, 0.33f}, -5);
    shadow.Add<BasketballShadow>([&](BasketballShadow& s) {
        s.target = ballEntity;
        s.floorY = kFloorY;
    });

    ballEntity.Add<BasketballBall>([&](BasketballBall& ball) {
        ball.sphereCollider = sphere;
        ball.dragContainer = drag;
        ball.dragCenter = dragCenter;
        ball.netSound = netSound;
        ball.scoreSound = scoreSound;
        ball.throwSound = throwSound;
        ball.hitSounds = hits;
        ball.boardHitSounds = boardHits;
        ball.boardPrefab = hoop;
        ball.borders = *borders.root;
        ball.borderLeft = *borders.left;
        ball.borderRight = *borders.right;
        ball.teleportPosLeft = *borders.teleportLeft;
        ball.teleportPosRight = *borders.teleportRight;
        ball.scoreText = *ui.scoreText;
        ball.progressBar = bar;
        ball.standardButton = *ui.modeButtons[0];
        ball.arcadeButton = *ui.modeButtons[1];
        ball.ballButtons = ballButtons;
        ball.ballSprites = {Sprite::Load(ball.GetEngine(), looks[0]), Sprite::Load(ball.GetEngine(), looks[1])};
        ball.panelMenu = *ui.panelMenu;
        ball.gameOverScoreText = *ui.scoreLine;
        ball.gameOverHighScoreText = *ui.bestLine;
        ball.highScoreNewRecordColor = palette::Rgb(0x2f9e44);
    });
}

}  // namespace pel
