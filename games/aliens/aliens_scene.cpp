#include "games/aliens/aliens_scene.h"

#include <string>

#include "games/aliens/alien_ship.h"
#include "games/aliens/aliens.h"
#include "platform/anim/anim_targets.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/playfield_part.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_rect.h"
#include "shell/game_kit.h"
#include "shell/game_panels.h"
#include "shell/result_panel.h"
#include "shell/scene_camera.h"
#include "shell/ui_kit.h"

namespace pel {

namespace {

// World layout, in units. The planets are laid out in the playfield, 10.8 x 20 units centred on
// the origin, which the camera always shows whole; a wider screen shows more sky beside it (the
// ship wraps round at the screen's edges), a taller one more above and below.
constexpr WorldRect kPlayfield{{-5.4f, -10.f}, {5.4f, 10.f}};
// Aliens::LayOutPlanets multiplies each radius by 1.2 for its clearance, so this planet's centre
// keeps 1.62 units from the view's edges and the target's keeps 1.92.
constexpr float kSourceRadius = 1.35f;
constexpr float kTargetRadius = 1.6f;
// The hull measures lie just inside the art: half of 1.2 is 0.6 against a half width of 0.58, and
// half of 0.9 is 0.45 against 0.44 for the feet.
constexpr glm::vec2 kShipSize{1.2f, 0.9f};
constexpr float kShipFeet = 0.44f;            // from the ship's centre down to its feet
constexpr float kShipHalfWidth = 0.58f;
// Compared with the ship's centre. At -11 the top of the art is at -10.55, and at 11.5 its bottom
// is at 11.05, so the ship is out of sight before it counts as lost.
constexpr float kBottomBorderY = -11.f;       // a little past the view's edges
constexpr float kUpBorderY = 11.5f;
// The ship's flight: the thrust pushes about 2.2x as hard as this gravity pulls.
constexpr float kShipMass = 1.5f;
// Gravity's pull grows with mass times this scale, while the thrust force is fixed in Aliens.
// Raising either one lowers the ratio: a scale of 1.2 would halve it to about 1.1.
constexpr float kShipGravityScale = 0.6f;

// Interface, in reference units.
constexpr float kTopScreenHeight = 460.f;     // the top bar with the level, the gauge and the ships

// Draw order from back to front. The flame stays under the ship so that its root is hidden by the
// hull, and the landing gauge uses kGauge for its track and kGauge + 1 for its bar.
enum Order { kSky = -100, kTwinkles = -90, kHalo = -5, kPlanets = 0, kFlame = 2, kShip = 3, kGauge = 6 };

// The starting colour only: Aliens turns the bar red below a quarter and does not turn it back, so
// yellow returns with a newly built bar.
constexpr glm::vec4 kFuelYellow = palette::Rgb(0xffc53d);

SpriteRenderer& AddSprite(Entity& e, const std::string& svg, glm::vec2 size, int order,
                          glm::vec2 pivot = {0.5f, 0.5f}) {
    return e.Add<SpriteRenderer>([&](SpriteRenderer& s) {
        s.sprite = Sprite::Load(s.GetEngine(), svg);
        s.size = size;
        s.sortingOrder = order;
        s.pivot = pivot;
    });
}

void BuildSky(SceneBuilder& scene) {
    PlayfieldCamera(scene, kPlayfield, glm::vec4{0.03f, 0.04f, 0.18f, 1.f});
    const WorldRect reach = PlayfieldReach(kPlayfield);
    // The starfield as tall as any screen shows, mirrored on sideways; the nebula band and the
    // ringed planet are pictures of their own, so a wide screen never shows them twice.
    AddSprite(scene.Create("Starfield"), "aliens/background.svg", {0.f, reach.Size().y + 0.5f}, kSky);
    auto& nebula = scene.Create("Nebula");
    nebula.Transform().SetLocalPosition({-0.65f, -0.3f, 0.f});
    AddSprite(nebula, "aliens/nebula.svg", {18.5f, 18.5f}, kSky + 1).carryToEdges = false;
    auto& ringed = scene.Create("RingedPlanet");
    ringed.Transform().SetLocalPosition({0.4f, -9.2f, 0.f});
    AddSprite(ringed, "aliens/ringed_planet.svg", {1.8f, 1.f}, kSky + 2);
    // Stars that light up and fade out all over the sky.
    scene.Create("Twinkles").Add<ParticleEmitter>([](ParticleEmitter& p) {
        p.loop = true;
        p.burstCount = 0;
        p.rate = 14.f;
        p.lifetimeMin = 1.5f;
        p.lifetimeMax = 3.5f;
        p.speedMin = 0.f;
        p.speedMax = 0.05f;
        p.shapeRadius = 24.f;  // the widest screen's sky
        p.gravity = 0.f;
        p.startSize = 0.16f;
        p.endSize = 0.05f;
        p.startColor = {0.85f, 0.95f, 1.f, 0.9f};
        p.prewarm = 3.f;
        p.sortingOrder = kTwinkles;
        p.drawApart = true;  // a twinkle changes only the pixels round it
    });
}

// A planet: the collider on the entity (scale 1, so its radius is the world radius) and the
// art on a child.
CircleCollider2D& AddPlanet(SceneBuilder& scene, const char* name, const char* svg, float radius) {
    auto& planet = scene.Create(name);
    auto& collider = planet.Add<CircleCollider2D>([&](CircleCollider2D& c) {
        c.SetRadius(radius);
        c.SetFriction(1.f);
    });
    AddSprite(scene.Create("Art", &planet), svg, {2.f * radius, 2.f * radius}, kPlanets);
    planet.Add<PlayfieldPart>();
    return collider;
}

// A soft ring that breathes around the target planet.
void AddHalo(SceneBuilder& scene, Entity& planet, float radius) {
    auto& halo = scene.Create("Halo", &planet);
    // For the target's radius of 1.6 the ring is 4.64 units wide and breathes between about 4.36
    // and 4.92, against the planet's 3.2.
    AddSprite(halo, "aliens/halo.svg", {2.f * radius * 1.45f, 2.f * radius * 1.45f}, kHalo);
    using K3 = Keyframe<glm::vec3>;
    AnimationClip breathe("Breathe", true);
    // The last key repeats the first, so the loop closes without a jump.
    breathe.Scale("", {K3{0.f, {0.94f, 0.94f, 1.f}, Ease::EaseInOut}, K3{1.1f, {1.06f, 1.06f, 1.f}, Ease::EaseInOut},
                       K3{2.2f, {0.94f, 0.94f, 1.f}}});
    auto& animator = halo.Add<Animator>();
    animator.AddState(std::move(breathe));
    animator.defaultState = "Breathe";
}

// Borrowed pointers to what BuildShip creates. They are null only before it fills them in, and
// BuildAliensScene dereferences them without a check.
struct Ship {
    Entity* container = nullptr;
    Rigidbody2D* body = nullptr;
    ParticleEmitter* flame = nullptr;
    Entity* leftChecker = nullptr;
    Entity* rightChecker = nullptr;
};

// The ship's group rides on top of the source planet, so it starts wherever the planet is put.
Ship BuildShip(SceneBuilder& scene, Entity& sourcePlanet, AudioSource& hit) {
    Ship out;
    auto& container = scene.Create("AlienContainer", &sourcePlanet);
    container.Transform().SetLocalPosition({0.f, kSourceRadius + kShipFeet + 0.01f, 0.f});
    out.container = &container;

    auto& ship = scene.Create("AlienShip", &container);
    AddSprite(ship, "aliens/ship.svg", kShipSize, kShip);
    out.body = &ship.Add<Rigidbody2D>([](Rigidbody2D& b) {
        b.SetMass(kShipMass);
        b.SetGravityScale(kShipGravityScale);
        b.SetFixedRotation(true);  // the saucer stays level: thrust is always up and sideways
        b.SetBullet(true);
    });
    ship.Add<PolygonCollider2D>([](PolygonCollider2D& c) {
        c.SetPoints({{-0.4f, -kShipFeet}, {0.4f, -kShipFeet}, {kShipHalfWidth, -0.13f}, {0.5f, -0.02f},
                     {0.22f, 0.2f}, {-0.22f, 0.2f}, {-0.5f, -0.02f}, {-kShipHalfWidth, -0.13f}});
        c.SetFriction(1.f);
    });
    ship.Add<AlienShip>().hitSound = hit;

    auto& left = scene.Create("LeftChecker", &ship);
    left.Transform().SetLocalPosition({-kShipHalfWidth, 0.f, 0.f});
    auto& right = scene.Create("RightChecker", &ship);
    right.Transform().SetLocalPosition({kShipHalfWidth, 0.f, 0.f});
    out.leftChecker = &left;
    out.rightChecker = &right;

    auto& flame = scene.Create("Thruster", &ship);
    flame.Transform().SetLocalPosition({0.f, -0.3f, 0.f});
    out.flame = &flame.Add<ParticleEmitter>([](ParticleEmitter& p) {
        p.playOnCreate = false;
        p.loop = true;
        p.burstCount = 0;
        p.rate = 90.f;
        p.lifetimeMin = 0.2f;
        p.lifetimeMax = 0.38f;
        p.speedMin = 3.f;
        p.speedMax = 5.f;
        p.directionAngle = 270.f;
        p.spreadAngle = 28.f;
        p.shapeRadius = 0.06f;
        p.gravity = 0.f;
        p.startSize = 0.42f;
        p.endSize = 0.08f;
        p.sprite = Sprite::Load(p.GetEngine(), "aliens/flame.svg");
        p.sortingOrder = kFlame;
    });
    return out;
}

struct LandingGauge {
    Entity* container = nullptr;
    Entity* bar = nullptr;
};

// The landing gauge sits across the target planet's middle; its bar grows from the left.
LandingGauge BuildLandingGauge(SceneBuilder& scene) {
    LandingGauge out;
    // Not a child of the planet: Aliens moves the gauge to the target's world position as it
    // updates it.
    auto& gauge = scene.Create("LandingProgress");
    AddSprite(scene.Create("Track", &gauge), "aliens/gauge_track.svg", {1.9f, 0.38f}, kGauge);
    auto& bar = scene.Create("Bar", &gauge);
    // Half of the bar's 1.6 width, so with its left pivot a full bar spans -0.8 to 0.8, centred in
    // the 1.9 wide track.
    bar.Transform().SetLocalPosition({-0.8f, 0.f, 0.f});
    AddSprite(bar, "aliens/gauge_fill.svg", {1.6f, 0.22f}, kGauge + 1, {0.f, 0.5f});
    // Aliens writes the landing seconds straight into this x scale: half a second gives a bar 0.8
    // wide, and the win comes just past full width. A longer landing time would need the value
    // divided first.
    bar.Transform().SetLocalScale({0.f, 1.f, 1.f});
    // Aliens shows the gauge once the landing time passes 0.1 seconds, so a brief touch does not
    // flash it.
    gauge.SetActive(false);
    out.container = &gauge;
    out.bar = &bar;
    return out;
}

// The fuel gauge (left) and one icon per ship left (right), in the panel kit's hud strip.
Image& BuildFuelGauge(SceneBuilder& scene, Entity& hud) {
    ui::AddImage(scene, hud, "FuelIcon", palette::White, {96.f, 96.f}, {-440.f, 0.f}, "aliens/fuel.svg")
        .raycastTarget = false;
    // The strip is laid out by hand: the fuel icon ends at -392, this track runs from -375 to 145,
    // and the first ship icon begins at 163.
    auto& track = ui::AddImage(scene, hud, "FuelTrack", palette::Rgb(0x000000, 0.35f), {520.f, 64.f}, {-115.f, 0.f});
    track.shape = Image::Shape::RoundedRect;
    track.cornerRadius = 32.f;
    track.borderWidth = 5.f;
    track.borderColor = palette::Rgb(0xffffff, 0.8f);
    track.raycastTarget = false;
    // Insets of 14 on both sides make up the track: 14 + 492 + 14 = 520. The left pivot makes the
    // bar drain towards the fuel icon as Aliens scales x by half the seconds left.
    auto& fillEntity = ui::AddAnchored(scene, track.GetEntity(), "FuelBar", {0.f, 0.5f}, {0.f, 0.5f}, {14.f, 0.f},
                                       {492.f, 38.f});
    auto& fill = fillEntity.Add<Image>([](Image& i) {
        i.color = kFuelYellow;
        i.raycastTarget = false;
    });
    return fill;
}

std::vector<Ref<Entity>> BuildShipIcons(SceneBuilder& scene, Entity& hud) {
    std::vector<Ref<Entity>> icons;
    // Left to right, and the order matters: Aliens::UpdateShipsUI shows icon i while i is below
    // the stored count, so with two ships left the rightmost icon goes out.
    for (int i = 0; i < Aliens::kShipsPerGame; ++i) {
        auto& icon = ui::AddImage(scene, hud, "ShipIcon" + std::to_string(i), palette::White, {104.f, 78.f},
                                  {215.f + 118.f * static_cast<float>(i), 0.f}, "aliens/ship.svg");
        icon.raycastTarget = false;
        icons.emplace_back(&icon.GetEntity());
    }
    return icons;
}

// Two pulsing arrows in the bottom corners: hold here to fly this way.
std::vector<Ref<Entity>> BuildArrows(SceneBuilder& scene, Entity& canvas) {
    std::vector<Ref<Entity>> arrows;
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        // Anchor and pivot share the same corner, so the 60 unit inset is mirrored and holds at
        // any canvas width.
        auto& e = ui::AddAnchored(scene, canvas, left ? "ArrowLeft" : "ArrowRight", {left ? 0.f : 1.f, 0.f},
                                  {left ? 0.f : 1.f, 0.f}, {left ? 60.f : -60.f, 150.f}, {240.f, 300.f});
        auto& art = ui::AddImage(scene, e, "Art", palette::Rgb(0xffffff, 0.55f), {220.f, 220.f}, {0.f, 40.f},
                                 left ? "aliens/arrow_left.svg" : "aliens/arrow_right.svg");
        // Aliens refuses thrust while the pointer is over the interface, so an arrow that caught
        // the pointer would block the very press it asks for.
        art.raycastTarget = false;
        ui::AddLabel(scene, e, "Hint", "HOLD", 52.f, palette::Rgb(0xffffff, 0.7f), {240.f, 70.f}, {0.f, -110.f});
        using K1 = Keyframe<float>;
        AnimationClip pulse("Pulse", true);
        // Animates only the child named "Art"; renaming that child breaks the path. The alpha
        // swings between 0.3 and 0.7, and the hint text stays steady.
        pulse.Float("Art", {K1{0.f, 0.3f, Ease::EaseInOut}, K1{0.8f, 0.7f, Ease::EaseInOut}, K1{1.6f, 0.3f}},
                    GraphicAlpha());
        auto& animator = e.Add<Animator>();
        animator.AddState(std::move(pulse));
        animator.defaultState = "Pulse";
        arrows.emplace_back(&e);
    }
    return arrows;
}

// Shown for three seconds after a ship is lost while others remain; a bar runs down meanwhile.
Entity& BuildShipLostPanel(SceneBuilder& scene, Entity& canvas) {
    ui::Panel p = ui::AddPanel(scene, canvas, "ShipLostPanel", "Ship Lost!", palette::Red, {820.f, 760.f});
    AddResultEntrance(scene, p, "");  // the loss sound is the game's own
    ui::AddImage(scene, *p.card, "Ship", palette::Rgb(0xffffff, 0.9f), {280.f, 210.f}, {0.f, 130.f},
                 "aliens/ship.svg")
        .raycastTarget = false;
    ui::AddLabel(scene, *p.card, "Text", "Get ready!\nThe next ship is on its way.", 58.f, palette::Ink,
                 {720.f, 170.f}, {0.f, -80.f}, false);
    auto& track = ui::AddImage(scene, *p.card, "Countdown", palette::CardLine, {560.f, 40.f}, {0.f, -250.f});
    track.shape = Image::Shape::RoundedRect;
    track.cornerRadius = 20.f;
    auto& barEntity = ui::AddAnchored(scene, track.GetEntity(), "Bar", {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f},
                                      {560.f, 40.f});
    barEntity.Add<Image>([](Image& i) {
        i.color = palette::Red;
        i.shape = Image::Shape::RoundedRect;
        i.cornerRadius = 20.f;
        i.raycastTarget = false;
    });
    using K3 = Keyframe<glm::vec3>;
    AnimationClip countdown("Countdown");
    countdown.Scale("Card/Countdown/Bar", {K3{0.f, {1.f, 1.f, 1.f}}, K3{3.f, {0.f, 1.f, 1.f}}});
    auto& animator = p.panel->Add<Animator>();
    animator.AddState(std::move(countdown));
    animator.defaultState = "Countdown";
    return *p.panel;
}

// A black cover over everything that clears as the scene opens.
Entity& BuildFade(SceneBuilder& scene, Entity& canvas) {
    auto& fade = scene.Create("FadeOut", &canvas);
    fade.Add<UiRect>().SetStretch();
    fade.Add<Image>([](Image& i) {
        i.color = palette::Rgb(0x03051a);
        i.raycastTarget = false;
        i.fillScreen = true;
    });
    using K1 = Keyframe<float>;
    AnimationClip clear("FadeOut");
    // Two tracks run together: the alpha falls from 1 to 0 in 0.6 seconds, and the stepped switch
    // holds the entity on until then and turns it off at the end.
    clear.Float("", {K1{0.f, 1.f, Ease::EaseIn}, K1{0.6f, 0.f}}, GraphicAlpha())
        .Float("", {K1{0.f, 1.f, Ease::Step}, K1{0.6f, 0.f}}, ActiveSwitch());
    auto& animator = fade.Add<Animator>();
    animator.AddState(std::move(clear));
    animator.defaultState = "FadeOut";
    // Built switched off; Aliens::OnCreate turns it on when the scene starts.
    fade.SetActive(false);
    return fade;
}

}  // namespace

void BuildAliensScene(SceneBuilder& scene) {
    BuildSky(scene);

    AddGameMusic(scene, "AliensMusic", "music_aliens", 0.4f);

    auto& sounds = scene.Create("Sounds");
    AudioSource& flying = AddSound(scene, &sounds, "FlyingSound", "thrust", 0.6f);
    flying.loop = true;
    AudioSource& win = AddSound(scene, &sounds, "WinSound", "win", 1.f);
    AudioSource& lose = AddSound(scene, &sounds, "LoseSound", "lose", 1.f);
    AudioSource& hit = AddSound(scene, &sounds, "HitSound", "hit", 0.7f);

    CircleCollider2D& source = AddPlanet(scene, "SourcePlanet", "aliens/planet_home.svg", kSourceRadius);
    CircleCollider2D& target = AddPlanet(scene, "TargetPlanet", "aliens/planet_target.svg", kTargetRadius);
    AddHalo(scene, target.GetEntity(), kTargetRadius);
    Ship ship = BuildShip(scene, source.GetEntity(), hit);
    LandingGauge landing = BuildLandingGauge(scene);

    auto& bottom = scene.Create("GameOverBottomBorder");
    bottom.Transform().SetLocalPosition({0.f, kBottomBorderY, 0.f});
    auto& up = scene.Create("GameOverUpBorder");
    up.Transform().SetLocalPosition({0.f, kUpBorderY, 0.f});

    GamePanelsSetup setup;
    setup.gameOverSound = "";  // the game plays its own landing and loss sounds
    setup.youWinSound = "";
    setup.title = "Zovada rir Oduvo";
    setup.accent = palette::Teal;
    setup.scoreText = "Level 1";
    setup.tutorial.enabled = true;
    setup.tutorial.icon = "aliens/ship.svg";
    setup.tutorial.text = "Hold the left or right side to fire the thruster.\n"
                         "Land on the blue planet and stay still for a second.\n"
                         "Each ship has 2 seconds of fuel!";
    setup.youWin = true;
    setup.youWinTitle = "Landed!";
    GamePanels ui = BuildGamePanels(scene, setup);
    ui.scoreText->fontSize = 104.f;
    // The ship on the tutorial card in its own colours rather than tinted.
    if (Entity* card = ui.tutorialPanel->FindChild("Card"))
        if (Entity* icon = card->FindChild("Icon"))
            if (auto* image = icon->Get<Image>()) image->color = palette::White;
    ui.youWinScoreLine->text = "Touchdown!";
    ui.youWinBestLine->text = "A new planet awaits";

    // The top bar grows to hold the hud strip (fuel and ships) and gets a band of its own; its
    // pivot is its centre, so its rectangle is centred on its world position.
    auto& topRect = *ui.topBar->Get<UiRect>();
    topRect.anchorMin = {0.f, 1.f};
    topRect.anchorMax = {1.f, 1.f};
    topRect.pivot = {0.5f, 0.5f};
    topRect.sizeDelta = {0.f, kTopScreenHeight};
    topRect.SetAnchoredPosition({0.f, -kTopScreenHeight * 0.5f});
    ui.topBar->Add<Image>([](Image& i) {
        i.color = palette::Rgb(0x050a2a, 0.45f);
        i.raycastTarget = false;
        i.fillScreenWidth = true;  // the band runs on beside the play area
    });
    auto& edge = ui::AddAnchored(scene, *ui.topBar, "Edge", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {1080.f, 6.f});
    edge.Get<UiRect>()->anchorMin = {0.f, 0.f};
    edge.Get<UiRect>()->anchorMax = {1.f, 0.f};
    edge.Get<UiRect>()->sizeDelta = {0.f, 6.f};
    edge.Add<Image>([](Image& i) {
        i.color = palette::Rgb(0x63e6be, 0.45f);
        i.raycastTarget = false;
        i.fillScreenWidth = true;
    });

    Image& fuel = BuildFuelGauge(scene, *ui.hud);
    std::vector<Ref<Entity>> icons = BuildShipIcons(scene, *ui.hud);
    std::vector<Ref<Entity>> arrows = BuildArrows(scene, *ui.canvas);
    Entity& shipLost = BuildShipLostPanel(scene, *ui.canvas);
    Entity& fade = BuildFade(scene, *ui.canvas);

    auto& game = scene.Create("Aliens").Add<Aliens>();
    game.Rigidbody = *ship.body;
    game.Particle = *ship.flame;
    game.leftChecker = *ship.leftChecker;
    game.rightChecker = *ship.rightChecker;
    game.flyingSound = flying;
    game.gameOverBottomBorder = bottom;
    game.gameOverUpBorder = up;
    game.sourcePlanet = source;
    game.targetPlanet = target;
    game.fadeOut = fade;
    game.topScreen = topRect;
    game.panelMenu = *ui.panelMenu;
    game.progresBar = fuel;
    game.winSound = win;
    game.loseSound = lose;
    game.alienContainer = *ship.container;
    game.landingProgressBarContainer = *landing.container;
    game.landingProgressBar = *landing.bar;
    game.levelText = *ui.scoreText;
    game.scoreText = *ui.scoreLine;
    game.hiScoreText = *ui.bestLine;
    game.ships = icons;
    game.panelShipLost = shipLost;
    game.arrows = arrows;
}

}  // namespace pel
