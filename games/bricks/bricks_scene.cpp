/*
 * Builds the whole Brick Breaker scene in one pass: sounds, walls, hidden templates, racket, field
 * anchors, interface, and last the spawner and the HUD. Pieces are joined by Ref links, so each
 * must exist before the one that points to it. The templates are switched off once filled; the
 * spawner receives those of the bricks, ball and pickups, the racket that of the shot. Brick, ball
 * and pickup sizes are constants shared by sprite and collider, which keeps what is seen and what
 * is hit the same size.
 */
#include "games/bricks/bricks_scene.h"

#include <array>
#include <string>

#include "games/bricks/brick.h"
#include "games/bricks/brick_laser.h"
#include "games/bricks/brick_pickup.h"
#include "games/bricks/brick_racket_plate.h"
#include "games/bricks/brick_wall.h"
#include "games/bricks/bricks_ball.h"
#include "games/bricks/bricks_hud.h"
#include "games/bricks/bricks_racket.h"
#include "games/bricks/bricks_spawner.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/playfield_part.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/sprite_renderer.h"
#include "shell/game_kit.h"
#include "shell/game_panels.h"
#include "shell/panel_menu.h"
#include "shell/scene_camera.h"
#include "shell/ui_kit.h"

namespace pel::bricks {

namespace {

// World layout (units). The camera shows 42 units of height; across it shows 42 x the screen's
// aspect, which is why the field and the side walls are stretched by the aspect relative to 3:4.
constexpr float kCameraHalfHeight = 21.f;
constexpr float kTopWallY = 14.9f;         // centre of the visible top bar, under the top of the interface
constexpr float kTopWallCentreY = 60.f;    // the wall entity sits far above its bar (see below)
// At 3:4 the camera shows 42 x 0.75 = 31.5 units across, 15.75 to each side. The wall's inner face
// at 15.6 - 0.4 = 15.2 is in view and its outer face at 16 lies just off screen.
constexpr float kWallX = 15.6f;            // side wall centres before the aspect stretch
constexpr float kWallWidth = 0.8f;
// The first row's top edge is at 12.4 + 0.575 = 12.975 and the top bar's underside at 14.9 - 0.6 =
// 14.3. The channel of about 1.3 units lets the 1.1 ball through, which the reach rules in
// brick_field_reach.h count on; moving either value changes it.
constexpr float kFirstRowY = 12.4f;
constexpr float kBoardY = -15.f;
constexpr float kSliderY = -17.8f;
// Half a unit above the camera's lower edge at -21.
constexpr float kBottomBorderY = -20.5f;
constexpr glm::vec2 kBrickSize{3.5f, 1.15f};
constexpr float kBallDiameter = 1.1f;
constexpr glm::vec2 kPickupSize{3.4f, 1.47f};  // before the aspect scale
constexpr float kRacketHeight = 0.7f;

// Used as sprite sorting orders. Two values are also derived from these: the guns take kRacket - 1
// = 3, level with the shots, and the slider knob kSlider + 1 = 2, level with the bricks. Check
// both when renumbering.
enum Order { kBackground = -10, kSlider = 1, kBricks = 2, kShots = 3, kRacket = 4, kWalls = 5, kPickups = 6,
             kFlame = 7, kBall = 8, kBursts = 9 };

// Returns the renderer so that a caller can go on with it: the guns set its pivot and the ball
// keeps a Ref to it for tinting.
SpriteRenderer& AddSprite(Entity& e, const std::string& svg, glm::vec2 size, int order) {
    return e.Add<SpriteRenderer>([&](SpriteRenderer& s) {
        s.sprite = Sprite::Load(s.GetEngine(), svg);
        s.size = size;
        s.sortingOrder = order;
    });
}

struct BrickLook {
    const char* name;
    const char* svg;
    glm::vec4 burst;
};
// Each row becomes one template, and the spawner's prefabs keep this order. The array size must
// follow the rows: with fewer than six the rest would be zero-filled and hold null names, with
// more it would not compile.
constexpr std::array<BrickLook, 6> kBrickLooks = {{
    {"BrickRed", "bricks/brick_red.svg", {1.f, 0.33f, 0.41f, 1.f}},
    {"BrickOrange", "bricks/brick_orange.svg", {1.f, 0.61f, 0.19f, 1.f}},
    {"BrickYellow", "bricks/brick_yellow.svg", {1.f, 0.85f, 0.23f, 1.f}},
    {"BrickGreen", "bricks/brick_green.svg", {0.27f, 0.85f, 0.42f, 1.f}},
    {"BrickBlue", "bricks/brick_blue.svg", {0.23f, 0.66f, 1.f, 1.f}},
    {"BrickPurple", "bricks/brick_purple.svg", {0.66f, 0.44f, 1.f, 1.f}},
}};

// Pickup icons, in pickup type order (InstantiateBall first, Laser last).
constexpr std::array<const char*, 7> kPickupArt = {
    "bricks/pickup_ball.svg",        "bricks/pickup_ball_big.svg",     "bricks/pickup_ball_small.svg",
    "bricks/pickup_racket_big.svg",  "bricks/pickup_racket_small.svg", "bricks/pickup_fireball.svg",
    "bricks/pickup_laser.svg",
};

// Makes the coloured bricks and the fixed one alike; they differ only in the arguments. The sound
// and the burst are shared by reference, while the burst colour is stored in each brick, so a
// single burst template serves every colour.
Entity& MakeBrickTemplate(SceneBuilder& scene, const std::string& name, const std::string& svg, glm::vec4 burstColor,
                          bool breakable, AudioSource& sound, Entity& burst) {
    Entity& e = scene.Template(name);
    AddSprite(e, svg, kBrickSize, kBricks);
    e.Add<BoxCollider2D>().SetSize(kBrickSize);
    e.Add<Brick>([&](Brick& b) {
        b.breakable = breakable;
        b.hitSound = Ref<AudioSource>(&sound);
        b.particle = Ref<Entity>(&burst);
        b.particleColor = burstColor;
    });
    e.SetActive(false);
    return e;
}

}  // namespace

// The setup lambdas capture locals of this function by reference, so they must not be kept and run
// after the scope they were written in has ended.
void BuildBricksScene(SceneBuilder& scene) {
    OrthographicMainCamera(scene, kCameraHalfHeight, glm::vec4{0.1f, 0.11f, 0.33f, 1.f});

    Entity& background = scene.Create("Background");
    AddSprite(background, "bricks/background.svg", {52.f, 0.f}, kBackground);

    // Sounds live outside the pieces that play them, so a breaking brick or a lost ball does
    // not cut its own sound short.
    Entity& sounds = scene.Create("Sounds");
    AudioSource& racketHit = AddSound(scene, &sounds, "RacketHit", "bounce");
    AudioSource& wallHit = AddSound(scene, &sounds, "WallHit", "pop", 0.7f);
    AudioSource& brickBreak = AddSound(scene, &sounds, "BrickBreak", "break");
    AudioSource& fixedHit = AddSound(scene, &sounds, "FixedHit", "hit");
    AudioSource& pickupSound = AddSound(scene, &sounds, "Pickup", "pickup");
    AudioSource& bottomHit = AddSound(scene, &sounds, "BottomHit", "lose");

    // Walls. The side walls are stretched with the field; the top wall's entity sits far above
    // its visible bar, so "away from the wall's centre" sends a ball mostly down and a little
    // outward instead of skimming along the bar.
    Entity& sideWalls = scene.Create("SideWalls");
    // Kept for the spawner, which takes both colliders further down: index 0 is the left wall, 1
    // the right.
    Entity* walls[2] = {};
    for (int side = 0; side < 2; ++side) {
        Entity& wall = scene.Create(side == 0 ? "LeftWall" : "RightWall", &sideWalls);
        wall.Transform().SetLocalPosition({side == 0 ? -kWallX : kWallX, 0.f, 0.f});
        AddSprite(wall, "bricks/wall_side.svg", {kWallWidth, 2.f * kCameraHalfHeight + 2.f}, kWalls);
        // The collider is 62 units high, from -31 to 31, against 44 for the sprite. It runs 10
        // units past the screen at both ends and crosses the height of the top bar, so the upper
        // corners are closed.
        wall.Add<BoxCollider2D>().SetSize({kWallWidth, 2.f * kCameraHalfHeight + 20.f});
        wall.Add<BrickWall>([&](BrickWall& w) {
            w.brickWallType = BrickWall::BrickWallType::Side;
            w.sound = Ref<AudioSource>(&wallHit);
        });
        walls[side] = &wall;
    }
    Entity& topWall = scene.Create("TopWall");
    topWall.Transform().SetLocalPosition({0.f, kTopWallCentreY, 0.f});
    topWall.Add<BoxCollider2D>([](BoxCollider2D& box) {
        box.SetSize({80.f, 1.2f});
        // The entity at 60 plus the offset 14.9 - 60 = -45.1 puts the collider back at 14.9. The
        // bar sprite below uses the same offset, so both must change together. The top wall is not
        // a child of SideWalls and misses their stretch; its 80 units reach 40 to each side
        // instead.
        box.SetOffset({0.f, kTopWallY - kTopWallCentreY});
    });
    topWall.Add<BrickWall>([&](BrickWall& w) {
        w.brickWallType = BrickWall::BrickWallType::Top;
        w.sound = Ref<AudioSource>(&wallHit);
    });
    Entity& topBar = scene.Create("TopBar", &topWall);
    topBar.Transform().SetLocalPosition({0.f, kTopWallY - kTopWallCentreY, 0.f});
    AddSprite(topBar, "bricks/wall_top.svg", {80.f, 1.2f}, kWalls);

    // Templates: the break burst, the bricks, the ball, the shot and the pickups.
    Entity& burst = scene.Template("BrickBurst");
    burst.Add<ParticleEmitter>([](ParticleEmitter& p) {
        // With a rate of 0 the particles come from this burst alone, and none lives longer than
        // 0.75 seconds.
        p.burstCount = 34;
        p.rate = 0.f;
        p.duration = 0.1f;
        p.lifetimeMin = 0.35f;
        p.lifetimeMax = 0.75f;
        p.speedMin = 3.f;
        p.speedMax = 9.f;
        p.shapeRadius = 0.8f;
        p.gravity = 14.f;
        p.startSize = 0.8f;
        p.endSize = 0.2f;
        p.sprite = Sprite::Load(p.GetEngine(), "bricks/spark.svg");
        p.sortingOrder = kBursts;
    });
    burst.SetActive(false);

    std::vector<Ref<Brick>> prefabs;
    for (size_t i = 0; i < kBrickLooks.size(); ++i) {
        Entity& t = MakeBrickTemplate(scene, kBrickLooks[i].name, kBrickLooks[i].svg, kBrickLooks[i].burst, true, brickBreak, burst);
        prefabs.emplace_back(t.Get<Brick>());
    }
    // Left out of prefabs and handed to the spawner separately as fixedBricks, so choosing among
    // the colours cannot give a fixed brick.
    Entity& fixed = MakeBrickTemplate(scene, "FixedBrick", "bricks/brick_steel.svg", {0.8f, 0.85f, 0.92f, 1.f}, false,
                                      fixedHit, burst);

    Entity& ball = scene.Template("Ball");
    auto& ballSprite = AddSprite(ball, "bricks/ball.svg", {kBallDiameter, kBallDiameter}, kBall);
    // Without gravity or drag the ball keeps its speed between contacts, where BricksBall sets it
    // anew. Bullet asks for continuous collision: at 35 units a second the ball covers 0.58 units
    // in a sixtieth of a second, half the height of a brick.
    auto& ballBody = ball.Add<Rigidbody2D>([](Rigidbody2D& rb) {
        rb.SetGravityScale(0.f);
        rb.SetFixedRotation(true);
        rb.SetBullet(true);
        rb.SetLinearDrag(0.f);
        rb.SetSleepingAllowed(false);
    });
    // No friction and full bounce, so that the contact itself takes no speed from the ball.
    ball.Add<CircleCollider2D>([](CircleCollider2D& c) {
        c.SetRadius(kBallDiameter * 0.5f);
        c.SetFriction(0.f);
        c.SetBounciness(1.f);
    });
    Entity& flame = scene.Create("Fireball", &ball);
    // At 1.9 times the ball's diameter, 2.09 units, and one order below it, the flame shows as a
    // rim around the ball.
    AddSprite(flame, "bricks/fireball.svg", {kBallDiameter * 1.9f, kBallDiameter * 1.9f}, kFlame);
    // A trail of embers: particles face the camera, so the flame's spin about x leaves them be.
    flame.Add<ParticleEmitter>([](ParticleEmitter& p) {
        p.loop = true;
        p.burstCount = 0;
        p.rate = 70.f;
        p.lifetimeMin = 0.25f;
        p.lifetimeMax = 0.45f;
        p.speedMin = 0.3f;
        p.speedMax = 1.2f;
        p.shapeRadius = 0.3f;
        // Opposite in sign to the burst's gravity, so embers and brick sparks are pulled in
        // opposite directions.
        p.gravity = -3.f;
        p.startSize = 0.9f;
        p.endSize = 0.2f;
        p.startColor = {1.f, 0.55f, 0.15f, 0.9f};
        p.sortingOrder = kFlame;
    });
    // A shown flame is what marks fireball mode, so it is hidden here for a new ball to start as
    // an ordinary one.
    flame.SetActive(false);
    ball.Add<BricksBall>([&](BricksBall& b) {
        b.rb = Ref<Rigidbody2D>(&ballBody);
        b.fireball = Ref<Entity>(&flame);
        b.sprite = Ref<SpriteRenderer>(&ballSprite);
        b.fireballColor = {1.f, 0.6f, 0.25f, 1.f};
    });
    ball.SetActive(false);

    Entity& shot = scene.Template("LaserShot");
    AddSprite(shot, "bricks/laser.svg", {0.24f, 1.f}, kShots);
    shot.Add<Rigidbody2D>([](Rigidbody2D& rb) {
        rb.SetGravityScale(0.f);
        rb.SetFixedRotation(true);
    });
    // A trigger, so the shot reports overlaps to bricks and walls without bouncing off them or
    // pushing a ball aside.
    shot.Add<BoxCollider2D>([](BoxCollider2D& c) {
        c.SetSize({0.24f, 1.f});
        c.SetTrigger(true);
    });
    shot.Add<BrickLaser>();
    shot.SetActive(false);

    std::vector<Ref<Entity>> pickups;
    for (size_t i = 0; i < kPickupArt.size(); ++i) {
        // None is 0, so art entry i belongs to type i + 1: entry 0 is InstantiateBall and entry 6
        // is Laser. The pickups list keeps the same shift, so a new type needs its art at the
        // matching place.
        const auto type = static_cast<BrickPickup::BrickPickupType>(i + 1);
        Entity& p = scene.Template(std::string("Pickup") + std::string(BrickPickupTypeName(type)));
        AddSprite(p, kPickupArt[i], kPickupSize, kPickups);
        // The capsule starts downward at 3 units a second; drag makes its speed level off instead
        // of growing all the way down.
        p.Add<Rigidbody2D>([](Rigidbody2D& rb) {
            rb.SetGravityScale(0.45f);
            rb.SetLinearDrag(0.5f);
            rb.SetFixedRotation(true);
            rb.SetVelocity({0.f, -3.f});
        });
        // As a trigger it falls through bricks and balls without disturbing them, and the racket
        // plate notices it by overlap.
        p.Add<BoxCollider2D>([](BoxCollider2D& c) {
            c.SetSize(kPickupSize);
            c.SetTrigger(true);
        });
        p.Add<BrickPickup>([&](BrickPickup& bp) {
            bp.brickPickupType = type;
            bp.sound = Ref<AudioSource>(&pickupSound);
        });
        p.SetActive(false);
        pickups.emplace_back(&p);
    }

    // The racket: three sizes with a pair of guns each, and the spot where a new ball sits.
    Entity& board = scene.Create("Board");
    board.Add<PlayfieldPart>();
    board.Transform().SetLocalPosition({0.f, kBoardY, 0.f});
    auto& racket = board.Add<BricksRacket>();
    Entity& spawnPos = scene.Create("BallSpawnPos", &board);
    // Half the racket, 0.35, plus the ball's radius, 0.55, plus a gap of 0.05 gives 0.95 above the
    // board's centre, so a new ball sits just clear of the plate.
    spawnPos.Transform().SetLocalPosition({0.f, kRacketHeight * 0.5f + kBallDiameter * 0.5f + 0.05f, 0.f});
    racket.ballSpawnPos = Ref<Entity>(&spawnPos);
    racket.racketHitSound = Ref<AudioSource>(&racketHit);
    racket.brickLaser = Ref<Entity>(&shot);
    const struct {
        const char* name;
        const char* svg;
        float width;
    } sizes[] = {{"RacketSmall", "bricks/racket_small.svg", 3.f},
                 {"RacketMedium", "bricks/racket_medium.svg", 4.5f},
                 {"RacketLarge", "bricks/racket_large.svg", 6.5f}};
    // The table must stay ordered from smallest to largest, because BricksRacket takes its sizes
    // in that order.
    for (const auto& size : sizes) {
        Entity& r = scene.Create(size.name, &board);
        AddSprite(r, size.svg, {size.width, kRacketHeight}, kRacket);
        r.Add<BoxCollider2D>([&](BoxCollider2D& c) {
            c.SetSize({size.width, kRacketHeight});
            c.SetFriction(0.f);
        });
        r.Add<BrickRacketPlate>().brickRacket = Ref<BricksRacket>(&racket);
        BricksRacket::BrickLaser guns;
        for (int side = 0; side < 2; ++side) {
            Entity& gun = scene.Create(side == 0 ? "GunLeft" : "GunRight", &r);
            // Each gun sits 0.4 in from its end of the racket: for the medium size x is 4.5 / 2 -
            // 0.4 = 1.85 to either side.
            gun.Transform().SetLocalPosition({(side == 0 ? -1.f : 1.f) * (size.width * 0.5f - 0.4f), 0.95f, 0.f});
            AddSprite(gun, "bricks/gun.svg", {0.44f, 0.8f}, kRacket - 1).pivot = {0.5f, 0.85f};
            gun.SetActive(false);
            (side == 0 ? guns.Item1 : guns.Item2) = Ref<Entity>(&gun);
        }
        // Both lists grow in the same pass, so lasers[i] holds the guns of rackets[i].
        racket.rackets.emplace_back(&r);
        racket.lasers.push_back(guns);
        // Only the medium size starts shown. The test goes by name, so renaming that row without
        // changing this line would leave no racket visible; the std::string makes it compare text,
        // not pointers.
        r.SetActive(std::string(size.name) == "RacketMedium");
    }

    // The slider under the racket: a track stretched with the field and a knob under the board.
    Entity& sliderBar = scene.Create("SliderBar", &sideWalls);
    sliderBar.Transform().SetLocalPosition({0.f, kSliderY, 0.f});
    // 2 x 15.6 - 2 = 29.2 units, which ends 0.6 short of each wall's inner face. As a child of
    // SideWalls the track stretches along with them.
    AddSprite(sliderBar, "bricks/slider_bar.svg", {2.f * kWallX - 2.f, 0.5f}, kSlider);
    // Created outside SideWalls, so the stretch does not turn the round knob into an oval.
    Entity& slider = scene.Create("Slider");
    slider.Transform().SetLocalPosition({0.f, kSliderY, 0.f});
    AddSprite(slider, "bricks/slider_knob.svg", {1.1f, 1.1f}, kSlider + 1);

    Entity& field = scene.Create("Field");
    field.Add<PlayfieldPart>();
    Entity& start = scene.Create("StartingPoint");
    // The first of eight columns centred on x = 0, with 3.7721 from one column to the next. Bricks
    // 3.5 wide leave 0.27 between neighbours. The first centre is at -13.2 and its left edge at
    // -14.95, 0.25 from the wall face at -15.2. These are the gaps brick_field_reach.h treats as
    // closed to a ball, so pitch, brick size and wall position belong together.
    start.Transform().SetLocalPosition({-3.5f * 3.7721f, kFirstRowY, 0.f});
    Entity& bottom = scene.Create("BottomBorder");
    bottom.Transform().SetLocalPosition({0.f, kBottomBorderY, 0.f});

    AddGameMusic(scene, "BricksMusic", "music_bricks", 0.4f);

    // The interface: the level at the top, pause, and the pause and game-over panels.
    GamePanelsSetup setup;
    setup.title = "Brick Breaker";
    setup.accent = palette::Purple;
    // The panels' score label serves as the level display here: the spawner receives it below as
    // levelText.
    setup.scoreText = "Level 1";
    GamePanels hud = BuildGamePanels(scene, setup);
    hud.scoreText->fontSize = 104.f;
    hud.scoreLine->text = "No balls left!";
    hud.bestLine->text = "Try this level again";

    // Balls in play at the top right, across from the pause button, and how to launch until the
    // first launch of the run.
    Entity& balls = ui::AddAnchored(scene, *hud.topBar, "BallsInPlay", {1.f, 1.f}, {1.f, 0.5f}, {-40.f, -115.f},
                                    {230.f, 110.f});
    ui::AddImage(scene, balls, "Ball", palette::White, {84.f, 84.f}, {-60.f, 0.f}, "bricks/ball.svg").raycastTarget =
        false;
    Label& count = ui::AddLabel(scene, balls, "Count", "x1", 76.f, palette::White, {140.f, 100.f}, {50.f, 0.f});
    count.outline = true;
    count.outlineColor = palette::Rgb(0x212529, 0.5f);
    Label& hint = ui::AddLabel(scene, *hud.canvas, "LaunchHint", BricksHud::kLaunchHint, 60.f, palette::White,
                               {900.f, 170.f}, {0.f, -420.f});
    hint.outline = true;
    hint.outlineColor = palette::Rgb(0x212529, 0.55f);
    hint.shadow = true;
    hint.shadowColor = palette::TextShadow;
    // The hint lies over the playing area, so it must not catch the touches that steer and launch.
    hint.raycastTarget = false;

    BricksSpawner& spawner = scene.Create("BricksSpawner").Add<BricksSpawner>([&](BricksSpawner& s) {
        s.board = Ref<Entity>(&board);
        s.prefabs = prefabs;
        s.fixedBricks = {Ref<Brick>(fixed.Get<Brick>())};
        s.startingPoint = Ref<Entity>(&start);
        s.background = Ref<Entity>(&background);
        s.bottomBorder = Ref<Entity>(&bottom);
        s.ballPrefab = Ref<BricksBall>(ball.Get<BricksBall>());
        s.parent = Ref<Entity>(&field);
        s.sideWallsParent = Ref<Entity>(&sideWalls);
        s.leftWall = Ref<BoxCollider2D>(walls[0]->Get<BoxCollider2D>());
        s.rightWall = Ref<BoxCollider2D>(walls[1]->Get<BoxCollider2D>());
        s.brickRacket = Ref<BricksRacket>(&racket);
        s.bottomHitSound = Ref<AudioSource>(&bottomHit);
        s.panelMenu = Ref<PanelMenu>(hud.panelMenu);
        s.pickupPrefabs = pickups;
        s.sliderBar = Ref<Entity>(&sliderBar);
        s.slider = Ref<Entity>(&slider);
        s.levelText = Ref<Label>(hud.scoreText);
    });
    // Added last, since it needs the finished spawner to count the balls, and the two labels made
    // above.
    BricksHud& info = hud.canvas->Add<BricksHud>();
    info.spawner = Ref<BricksSpawner>(&spawner);
    // The entity, not the label, because the HUD shows and hides the hint as a whole.
    info.launchHint = hint.GetEntity();
    info.ballCount = count;
}

}  // namespace pel::bricks
