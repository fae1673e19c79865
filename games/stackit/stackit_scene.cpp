#include "games/stackit/stackit_scene.h"

#include <cmath>
#include <vector>

#include "games/stackit/block_draw_order.h"
#include "games/stackit/stack_it.h"
#include "games/stackit/stack_it_block.h"
#include "games/stackit/stack_it_hint.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics3d/box_collider3d.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody3d.h"
#include "platform/render/camera.h"
#include "platform/render/playfield_part.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "shell/game_kit.h"
#include "shell/game_panels.h"
#include "shell/palette.h"
#include "shell/scene_camera.h"
#include "shell/ui_kit.h"

namespace pel {

namespace {

constexpr glm::vec3 kBlockSize{10.f, 2.f, 10.f};
// An isometric view from the side away from both spawn points: blocks come in from the far
// left (+x) and the far right (-z).
constexpr float kPitch = 35.26f;
constexpr float kYaw = 135.f;
constexpr float kCameraDistance = 80.f;
constexpr float kViewHalfHeight = 27.f;
constexpr float kPlayfieldWidth = 28.f;
constexpr float kLookHeight = 5.f;   // above the base: the tower's top sits below the centre
constexpr float kPedestalHeight = 60.f;
constexpr glm::vec3 kGravity{0.f, -40.f, 0.f};

using palette::Rgb;

// The block colours as the lit tops show them (the palette is given brighter by the top
// face's shading, so the sides shade down from the colour itself); the tower starts with the first.
const std::vector<glm::vec4>& BlockPalette() {
    static const std::vector<glm::vec4> colors = [] {
        const float top = MeshRenderer::kAmbient +
                          (1.f - MeshRenderer::kAmbient) * glm::normalize(MeshRenderer::kLightDirection).y;
        std::vector<glm::vec4> c;
        for (int hex : {0xff8787, 0xffa94d, 0xffd43b, 0x8ce99a, 0x3bc9db, 0x4dabf7, 0x9775fa, 0xf783ac})
            c.push_back(glm::vec4(glm::vec3(Rgb(hex)) / top, 1.f));
        return c;
    }();
    return colors;
}

Camera& BuildCamera(SceneBuilder& scene, Entity*& cameraEntity) {
    auto& cam = scene.Create("Main Camera");
    cam.Transform().SetLocalEulerAngles({kPitch, kYaw, 0.f});
    const glm::vec3 forward = cam.Transform().Forward();
    cam.Transform().SetLocalPosition(glm::vec3(0.f, kLookHeight, 0.f) - forward * kCameraDistance);
    cameraEntity = &cam;
    return cam.Add<Camera>([](Camera& c) {
        c.projection = Camera::Projection::Orthographic;
        c.orthographicSize = kViewHalfHeight;
        // In the view plane: the tower's top with a block sliding in over either side, and the
        // view's height; a tall screen shows more of the slide, a wide one the block from the
        // screen's edge.
        c.playfield = {kPlayfieldWidth, 2.f * kViewHalfHeight};
        c.nearClip = 1.f;
        c.farClip = 2000.f;
        c.backgroundColor = Rgb(0xf4e6f2);
    });
}

// A full-screen picture that rides with the camera, behind everything else.
SpriteRenderer& Background(SceneBuilder& scene, Entity& camera, const char* name, const char* svg, int order,
                           bool shown) {
    auto& e = scene.Create(name, &camera);
    e.Transform().SetLocalPosition({0.f, 0.f, 1500.f});
    e.SetActive(shown);
    return e.Add<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = Sprite::Load(r.GetEngine(), svg);
        // Tall enough for the tallest screen's view; carried on sideways for a wide one.
        const float side = 1.1f * kPlayfieldWidth / kTallestScreenAspect;
        r.size = {side, side};
        r.sortingOrder = order;
        r.color = shown ? glm::vec4(1.f) : glm::vec4(0.f);
        r.premultipliedTint = true;  // the fade toward (0, 0, 0, 0) shows the picture behind, not black
    });
}

StackItBlock& BuildBaseBlock(SceneBuilder& scene) {
    auto& e = scene.Create("Block");
    // The tower's top; the blocks copied from it slide in from out of sight.
    e.Add<PlayfieldPart>().copiesToo = false;
    e.Transform().SetLocalPosition({0.f, 0.f, 0.f});
    e.Transform().SetLocalScale(kBlockSize);
    auto& renderer = e.Add<MeshRenderer>([](MeshRenderer& m) {
        m.mesh = Mesh::Box();
        m.materialColor = palette::White;
    });
    auto& body = e.Add<Rigidbody3D>([](Rigidbody3D& b) {
        b.isKinematic = true;
        b.useGravity = false;
        b.mass = 1.f;
    });
    auto& collider = e.Add<BoxCollider3D>();
    return e.Add<StackItBlock>([&](StackItBlock& b) {
        b._boxCollider = collider;
        b._rigidbody = body;
        b.blockRenderer = renderer;
    });
}

// The column the tower stands on, reaching off the bottom of the screen.
MeshRenderer& BuildPedestal(SceneBuilder& scene) {
    auto& e = scene.Create("Pedestal");
    e.Transform().SetLocalPosition({0.f, -kBlockSize.y * 0.5f - kPedestalHeight * 0.5f, 0.f});
    e.Transform().SetLocalScale({kBlockSize.x, kPedestalHeight, kBlockSize.z});
    return e.Add<MeshRenderer>([](MeshRenderer& m) {
        m.mesh = Mesh::Box();
        m.materialColor = BlockPalette()[0];
    });
}

AudioSource& StackSound(SceneBuilder& scene, const char* name, float pitch) {
    AudioSource& sound = AddSound(scene, nullptr, name, "land", 0.9f);
    sound.pitch = pitch;
    return sound;
}

}  // namespace

void BuildStackItScene(SceneBuilder& scene) {
    // Blocks are ten units wide: gravity scaled to that size, so pieces drop away briskly
    // instead of drifting down like ten-metre slabs.
    scene.GetEngine().System<Physics3DWorld>().SetGravity(kGravity);

    Entity* cameraEntity = nullptr;
    BuildCamera(scene, cameraEntity);
    SpriteRenderer& dawn = Background(scene, *cameraEntity, "BackgroundDawn", "stackit/bg_dawn.svg", -100, true);
    SpriteRenderer& lagoon = Background(scene, *cameraEntity, "BackgroundLagoon", "stackit/bg_lagoon.svg", -99, false);
    SpriteRenderer& dusk = Background(scene, *cameraEntity, "BackgroundDusk", "stackit/bg_dusk.svg", -98, false);
    SpriteRenderer& night = Background(scene, *cameraEntity, "BackgroundNight", "stackit/bg_night.svg", -97, false);

    AddGameMusic(scene, "StackItMusic", "music_stackit", 0.4f);

    MeshRenderer& pedestal = BuildPedestal(scene);
    StackItBlock& base = BuildBaseBlock(scene);
    auto& order = scene.Create("BlockDrawOrder").Add<BlockDrawOrder>();
    order.meshes->emplace_back(pedestal);
    base.drawList = order.meshes;

    std::vector<Ref<AudioSource>> sounds = {StackSound(scene, "StackSoundLow", 0.9f),
                                            StackSound(scene, "StackSoundMid", 1.f),
                                            StackSound(scene, "StackSoundHigh", 1.12f)};

    GamePanelsSetup setup;
    setup.title = "Didiz Ud";
    setup.accent = palette::Purple;
    GamePanels ui = BuildGamePanels(scene, setup);

    auto& hint = ui::AddLabel(scene, *ui.hud, "Hint", "Tap to drop the block", 64.f, palette::White,
                              {900.f, 110.f}, {0.f, 0.f});
    hint.outline = true;
    hint.outlineColor = Rgb(0x212529, 0.45f);
    hint.shadow = true;
    hint.shadowColor = palette::TextShadow;

    auto& game = scene.Create("StackIt").Add<StackIt>();
    game._stackItBlockPrefab = base;
    game.colors = BlockPalette();
    game.backgrounds = {dawn, lagoon, dusk, night};
    game.scoreText = *ui.scoreText;
    game.gameOverScore = *ui.scoreLine;
    game.gameOverHiScore = *ui.bestLine;
    game.panelMenu = *ui.panelMenu;
    game.stackSounds = std::move(sounds);
    hint.GetEntity().Add<StackItHint>().game = game;
}

}  // namespace pel
