/*
 * Assembles the Lumberman scene in code: backdrop, trunk piece templates, animated woodcutter,
 * panels with the timer bar, sounds and finally the game component. BuildLumbermanScene runs the
 * steps and keeps references to what they make, because the game component is wired from them at
 * the end. Sorting orders layer the pictures from the sky at -100 up to the axe arm at 6. The
 * animation clips address their targets by entity name, so renaming "Body" or "Arm" means changing
 * the clips too.
 */
#include "games/lumberman/lumberman_scene.h"

#include "games/lumberman/lumberman.h"
#include "games/lumberman/lumberman_chunk_spin.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/playfield_part.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_rect.h"
#include "shell/animated_background.h"
#include "shell/game_kit.h"
#include "shell/game_panels.h"
#include "shell/scene_camera.h"
#include "shell/ui_kit.h"

namespace pel {

namespace {

constexpr float kGroundY = -6.3f;       // top of the grass, world units
// Centre of the lowest trunk piece: the grass at -6.3 plus half a piece height, 1.27, gives -5.03.
// Change it together with kGroundY and kPieceSize, or the trunk floats or sinks.
constexpr glm::vec3 kFirstSpot{0.f, -5.03f, 0.f};
constexpr glm::vec2 kPieceSize{2.4f, 2.54f};
constexpr float kWoodcutterX = 2.9f;
// Always in view: the branches' leaves on both sides (x +-4.5), the woodcutter, the stump and
// the trunk up to the score. A taller screen shows more sky and ground, a wider one more forest.
constexpr WorldRect kPlayfield{{-4.9f, -10.f}, {4.9f, 10.f}};

SpriteRenderer& AddSprite(Entity& e, const char* path, glm::vec2 size, int order, glm::vec2 pivot = {0.5f, 0.5f}) {
    return e.Add<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = Sprite::Load(r.GetEngine(), path);
        r.size = size;
        r.sortingOrder = order;
        r.pivot = pivot;
    });
}

// Returns the entity so that a caller can go on to bob it, tint it or add components.
Entity& Decoration(SceneBuilder& scene, const char* name, const char* path, glm::vec3 at, glm::vec2 size, int order,
                   glm::vec2 pivot = {0.5f, 0.5f}) {
    auto& e = scene.Create(name);
    e.Transform().SetLocalPosition(at);
    AddSprite(e, path, size, order, pivot);
    return e;
}

void Bob(Entity& e, float amplitude, float speed, float phase) {
    e.Add<AnimatedBackground>([=](AnimatedBackground& b) {
        b.maxUpAndDown = amplitude;
        b.speed = speed;
        b.angle = phase;
    });
}

void BuildBackdrop(SceneBuilder& scene) {
    PlayfieldCamera(scene, kPlayfield, glm::vec4{0.30f, 0.67f, 0.97f, 1.f});
    const WorldRect reach = PlayfieldReach(kPlayfield);
    // Sized from the camera's reach rather than the playfield, with one unit of height to spare,
    // so that tall screens stay covered.
    Decoration(scene, "Sky", "lumberman/sky.svg", {0.f, 0.f, 0.f}, {26.f, reach.Size().y + 1.f}, -100);
    Bob(Decoration(scene, "Sun", "lumberman/sun.svg", {3.3f, 2.9f, 0.f}, {2.6f, 2.6f}, -98), 0.15f, 20.f, 0.f);
    Bob(Decoration(scene, "CloudA", "lumberman/cloud.svg", {-3.2f, 7.3f, 0.f}, {3.6f, 0.f}, -96), 0.3f, 30.f, 40.f);
    Bob(Decoration(scene, "CloudB", "lumberman/cloud.svg", {3.7f, 5.2f, 0.f}, {2.6f, 0.f}, -96), 0.25f, 42.f, 160.f);
    // Drawn before the other two (no cloud or the sun overlaps another), so that it is a draw
    // command of its own rather than one with CloudB's picture of the same size: a frame then
    // changes only round each bobbing cloud, not over the box that spans both.
    Bob(Decoration(scene, "CloudC", "lumberman/cloud.svg", {-4.4f, 2.4f, 0.f}, {2.2f, 0.f}, -97), 0.2f, 36.f, 260.f);
    // A pivot of y 0 stands a picture on its position, so hills and forests are placed by their
    // bases.
    Decoration(scene, "Hills", "lumberman/hills.svg", {0.f, -6.6f, 0.f}, {26.f, 8.6f}, -90, {0.5f, 0.f});
    auto& far = Decoration(scene, "FarForest", "lumberman/forest.svg", {2.f, -6.2f, 0.f}, {28.f, 6.f}, -85,
                           {0.5f, 0.f});
    // The tint sets this row apart from the nearer forest, which uses the same picture.
    far.Get<SpriteRenderer>()->color = {0.72f, 0.88f, 0.78f, 1.f};
    Decoration(scene, "Forest", "lumberman/forest.svg", {0.f, -6.5f, 0.f}, {26.f, 7.4f}, -80, {0.5f, 0.f});
    // Hangs from its top edge at -5.9 and is drawn after the hills and forests, so it covers their
    // bases, which lie between -6.6 and -6.2.
    Decoration(scene, "Ground", "lumberman/ground.svg", {0.f, kGroundY + 0.4f, 0.f}, {26.f, 9.1f}, -10,
               {0.5f, 1.f});
    // The top edge comes to -5.03 - 1.27 + 0.05 = -6.25, just above the bottom of the lowest piece
    // at about -6.33. Order 3 draws the stump over the trunk's order 1, which hides that edge.
    Decoration(scene, "Stump", "lumberman/stump.svg", {0.f, kFirstSpot.y - kPieceSize.y * 0.5f + 0.05f, 0.f},
               {3.8f, 1.3f}, 3, {0.5f, 1.f})
        .Add<PlayfieldPart>();
}

// A trunk piece template; `branch` < 0 left, > 0 right, 0 none.
LumbermanChunk& PieceTemplate(SceneBuilder& scene, const char* name, LumbermanChunk::LumbermanChunkType type,
                              int branch) {
    auto& t = scene.Template(name);
    // A hair taller than the spacing, so stacked pieces leave no seam.
    AddSprite(t, "lumberman/trunk.svg", {kPieceSize.x, kPieceSize.y + 0.06f}, 1);
    t.Add<Rigidbody2D>([](Rigidbody2D& b) {
        b.SetSimulated(false);
        b.SetMass(1.f);
    });
    // The box leaves out the picture's extra 0.06, so pieces stacked one piece height apart touch
    // without overlapping.
    t.Add<BoxCollider2D>().SetSize(kPieceSize);
    t.Add<LumbermanChunkSpin>();
    if (branch != 0) {
        auto& b = scene.Template("Branch", &t);
        b.Transform().SetLocalPosition({branch > 0 ? 1.0f : -1.0f, 0.2f, 0.f});
        // The pivot lies on the trunk side, so the branch grows outwards: from x 1.0 to 4.5 on the
        // right, mirrored on the left. Order 0 puts it behind the trunk, whose half width of 1.2
        // hides the inner 0.2.
        auto& r = AddSprite(b, "lumberman/branch.svg", {3.5f, 1.75f}, 0, {branch > 0 ? 0.f : 1.f, 0.35f});
        r.flipX = branch < 0;
    }
    return t.Add<LumbermanChunk>([type](LumbermanChunk& c) { c.ChunkType = type; });
}

// Colour setter handed to the clips; an entity without a sprite is left alone.
void SetSpriteColor(Entity& e, glm::vec4 c) {
    if (auto* r = e.Get<SpriteRenderer>()) r->color = c;
}

// The clips move only the children "Body" and "Arm", so the root's own transform stays free for
// other code to place the woodcutter.
Animator& BuildWoodcutter(SceneBuilder& scene, Entity& root) {
    root.Transform().SetLocalPosition({-kWoodcutterX, kGroundY - 0.05f, 0.f});
    auto& body = scene.Create("Body", &root);
    AddSprite(body, "lumberman/woodcutter.svg", {2.0f, 3.2f}, 5, {0.5f, 0.f});
    auto& arm = scene.Create("Arm", &root);
    arm.Transform().SetLocalPosition({0.12f, 1.95f, 0.f});
    arm.Transform().SetLocalAngleZ(40.f);
    // The pivot near the left end makes the angle keys swing the axe about the shoulder instead of
    // its middle.
    AddSprite(arm, "lumberman/axe_arm.svg", {2.7f, 1.35f}, 6, {0.05f, 0.5f});

    using K1 = Keyframe<float>;
    using K3 = Keyframe<glm::vec3>;
    using K4 = Keyframe<glm::vec4>;
    const glm::vec4 plain{1.f}, hurt{1.f, 0.45f, 0.45f, 1.f};
    AnimationClip idle("LumbermanIdle", true);
    // First and last keys match, so the loop has no jump. The single-key angle and colour tracks
    // undo what the hit clip leaves behind, a body tilted by 9 degrees and tinted red.
    idle.Length(1.4f)
        .Scale("Body", {K3{0.f, {1.f, 1.f, 1.f}, Ease::EaseInOut}, K3{0.7f, {1.f, 1.035f, 1.f}, Ease::EaseInOut},
                        K3{1.4f, {1.f, 1.f, 1.f}}})
        .AngleZ("Body", {K1{0.f, 0.f}})
        .AngleZ("Arm", {K1{0.f, 40.f, Ease::EaseInOut}, K1{0.7f, 47.f, Ease::EaseInOut}, K1{1.4f, 40.f}})
        .Color("Body", {K4{0.f, plain}}, SetSpriteColor);
    // One chop: the arm drops from 88 to -14 degrees in 0.07 s, then rises to 40, the angle at
    // which idle begins, so the event at 0.2 s hands over without a visible jump.
    AnimationClip work("LumbermanWork");
    work.Scale("Body", {K3{0.f, {1.f, 1.f, 1.f}, Ease::EaseOut}, K3{0.07f, {1.06f, 0.94f, 1.f}, Ease::EaseOut},
                        K3{0.2f, {1.f, 1.f, 1.f}}})
        .AngleZ("Arm", {K1{0.f, 88.f, Ease::EaseIn}, K1{0.07f, -14.f, Ease::EaseOut}, K1{0.2f, 40.f}})
        .Event(0.2f, "BackToIdle", [](Animator& a) { a.Play("LumbermanIdle"); });
    // Has no event back to idle, so the woodcutter is left in the last pose, leaning with the axe
    // lowered, until another state is played.
    AnimationClip hitClip("LumbermanHit");
    hitClip.AngleZ("Body", {K1{0.f, 0.f, Ease::EaseOut}, K1{0.12f, 14.f, Ease::EaseInOut}, K1{0.5f, 9.f}})
        .Scale("Body", {K3{0.f, {1.1f, 0.86f, 1.f}, Ease::EaseOut}, K3{0.25f, {1.f, 1.f, 1.f}}})
        .AngleZ("Arm", {K1{0.f, 20.f, Ease::EaseOut}, K1{0.3f, -65.f}})
        .Color("Body", {K4{0.f, hurt, Ease::EaseOut}, K4{0.5f, {1.f, 0.7f, 0.7f, 1.f}}}, SetSpriteColor);
    // Sits on the root because the clips name its children.
    auto& animator = root.Add<Animator>();
    animator.AddState(std::move(idle)).AddState(std::move(work)).AddState(std::move(hitClip));
    return animator;
}

}  // namespace

void BuildLumbermanScene(SceneBuilder& scene) {
    BuildBackdrop(scene);

    // Music that plays on through restarts; the keeper goes first so a duplicate leaves before
    // its source starts.
    AddGameMusic(scene, "LumbermanMusic", "music_lumberman", 0.45f);

    auto& spot = scene.Create("FirstSpot");
    spot.Transform().SetLocalPosition(kFirstSpot);

    LumbermanChunk& plain = PieceTemplate(scene, "ChunkPlain", LumbermanChunk::LumbermanChunkType::Empty, 0);
    LumbermanChunk& left = PieceTemplate(scene, "ChunkLeft", LumbermanChunk::LumbermanChunkType::Left, -1);
    LumbermanChunk& right = PieceTemplate(scene, "ChunkRight", LumbermanChunk::LumbermanChunkType::Right, 1);

    auto& woodcutter = scene.Create("Doruzozud");
    woodcutter.Add<PlayfieldPart>();
    Animator& animator = BuildWoodcutter(scene, woodcutter);

    GamePanelsSetup setup;
    setup.title = "Lumberman";
    setup.accent = palette::Orange;
    setup.tutorial.enabled = true;
    setup.tutorial.text = "Tap left or right to chop.\nDodge the branches!\nEvery chop adds time.";
    GamePanels ui = BuildGamePanels(scene, setup);

    // The timer bar under the score.
    auto& track = ui::AddImage(scene, *ui.hud, "TimerTrack", palette::Rgb(0x000000, 0.3f), {736.f, 72.f});
    track.shape = Image::Shape::RoundedRect;
    track.cornerRadius = 18.f;
    // Anchored at the track's left middle: 16 units of inset on both sides leave 704 of the 736.
    // The left pivot matters, since scaling x then shortens the bar from its right end.
    auto& fillEntity = ui::AddAnchored(scene, track.GetEntity(), "TimerBar", {0.f, 0.5f}, {0.f, 0.5f}, {16.f, 0.f},
                                       {704.f, 44.f});
    auto& bar = fillEntity.Add<Image>([](Image& i) {
        i.color = palette::Yellow;
        i.raycastTarget = false;
    });
    // A child of the fill, so it shrinks along with it.
    auto& shine = ui::AddAnchored(scene, fillEntity, "Shine", {0.f, 1.f}, {0.f, 1.f}, {0.f, -6.f}, {704.f, 12.f});
    shine.Add<Image>([](Image& i) {
        i.color = palette::Rgb(0xffffff, 0.45f);
        i.raycastTarget = false;
    });
    // Starts half full: 352 of the 704 units.
    fillEntity.Transform().SetLocalScale({0.5f, 1.f, 1.f});

    auto& chop = AddSound(scene, nullptr, "ChopSound", "chop", 0.9f);
    auto& hit = AddSound(scene, nullptr, "HitSound", "hit", 1.f);

    auto& game = scene.Create("Lumberman").Add<Lumberman>();
    // Same order as the values of LumbermanChunkType (Empty 0, Left 1, Right 2), so a template's
    // index equals its type; keep the two in step.
    game.prefabs = {plain, left, right};
    game.firstSpot = spot;
    game.Doruzozud = woodcutter;
    game.DoruzozudAnimator = animator;
    game.panelMenu = *ui.panelMenu;
    game.gameOverScoreText = *ui.scoreLine;
    game.gameOverHighScoreText = *ui.bestLine;
    game.scoreText = *ui.scoreText;
    game.progressBar = bar;
    game.gameOverText = *ui.gameOverTitle;
    game.chopSound = chop;
    game.hitSound = hit;
}

}  // namespace pel
