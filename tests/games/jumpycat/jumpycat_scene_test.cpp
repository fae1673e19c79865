// The jumper's scene as built: the menu tile that opens it, the camera on the cat, the two
// platform kinds and the pickups, the cat's jump, the music and the drifting clouds.
#include "games/jumpycat/jumpycat_scene.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_rect.h"
#include "shell/camera_follow.h"
#include "shell/mini_game_button.h"
#include "tests/games/jumpycat/jumpycat_fixture.h"

namespace pel::test {
namespace {

class JumpyCatSceneTest : public JumpyCatTestBase {
protected:
    static const std::string& SpriteOf(Entity& e) { return e.Get<SpriteRenderer>()->sprite.Path(); }
};

TEST_F(JumpyCatSceneTest, TheMenuTileOpensTheGame) {
    // Starts at the menu rather than through StartGame, so there is no cat and no probe in this
    // test.
    Start(0);
    Step(2);
    Entity* tile = Find("Tile_Rirov Evo");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Get<MiniGameButton>()->miniGameIndex, kScene);
    // The tap point is taken from the tile's laid-out rectangle, so the test holds if the tile
    // moves in the menu.
    glm::vec2 c = tile->Get<UiRect>()->ScreenRect().Center();
    Tap(c.x, c.y);
    EXPECT_EQ(engine->ActiveSceneIndex(), kScene);
    EXPECT_EQ(engine->ActiveSceneName(), "JumpyCat");
    EXPECT_EQ(engine->ScenePath(kScene), "scenes/JumpyCat");
    ASSERT_FALSE(services.events.empty());
    EXPECT_EQ(services.events.front(), "Selected_scenes/JumpyCat");
}

TEST_F(JumpyCatSceneTest, TheCameraRisesWithTheCatAndKeepsItLowOnTheScreen) {
    StartGame();
    auto* follow = CameraEntity().Get<CameraFollow>();
    ASSERT_NE(follow, nullptr);
    ASSERT_TRUE(follow->target);
    EXPECT_EQ(follow->target->Parent(), Find("Cat")) << "a point on the cat";
    // With JumpyCat off, its own steering and game-over logic can't interfere with placing the cat
    // by hand.
    Cat().SetEnabled(false);
    Find("Cat")->Transform().SetWorldPosition({0.f, 40.f, 0.f});
    Step();
    // Kept for the last check: the cat is then put 30 units lower, from 40 to 10, and the camera
    // must still be at this height.
    const float camY = CameraEntity().Transform().WorldPosition().y;
    EXPECT_GT(camY, CatPosition().y);
    EXPECT_LT(camY - CatPosition().y, Camera::Main(*engine)->orthographicSize * 0.6f) << "the cat stays on screen";
    Find("Cat")->Transform().SetWorldPosition({0.f, 10.f, 0.f});
    Step();
    EXPECT_FLOAT_EQ(CameraEntity().Transform().WorldPosition().y, camY) << "never down";
}

TEST_F(JumpyCatSceneTest, TwoPlatformKindsThatLookDifferentBothOneWayAndPickupsThatAreTriggers) {
    StartGame();
    LevelGenerator& g = Generator();
    ASSERT_EQ(g.platformPrefab.size(), 2u);
    Platform& a = *g.platformPrefab[0];
    Platform& b = *g.platformPrefab[1];
    EXPECT_NE(a.doNotDestroy, b.doNotDestroy);
    EXPECT_NE(SpriteOf(a.GetEntity()), SpriteOf(b.GetEntity()));
    // The first platform is checked along with the prefabs because it stands in the scene by
    // itself and needs the same links to the cat and its animator.
    for (Platform* p : {&a, &b, g.initialPlatform.Get()}) {
        EXPECT_TRUE(p->GetEntity().Get<BoxCollider2D>()->OneWay());
        EXPECT_EQ(p->animator.Get(), Cat().animator.Get()) << "a bounce plays the cat's jump";
        EXPECT_EQ(p->player.Get(), &Cat());
    }
    EXPECT_TRUE(g.initialPlatform->doNotDestroy);
    ASSERT_EQ(g.boosts.size(), 2u);
    EXPECT_EQ(g.boosts[0]->Name(), "Rocket");
    EXPECT_EQ(g.boosts[1]->Name(), "Clock");
    for (auto& boost : g.boosts) EXPECT_TRUE(boost->Get<CircleCollider2D>()->IsTrigger());
}

TEST_F(JumpyCatSceneTest, TheCatJumpsInItsLeapPoseAndSettlesBack) {
    StartGame();
    Entity* body = Find("Cat")->FindChild("Body");
    ASSERT_NE(body, nullptr);
    // Hovering beside the column, where no bounce plays the jump again.
    Cat().SetEnabled(false);
    // Without gravity and speed the cat stays where it is put for the whole 0.7 seconds below;
    // otherwise it would fall and might touch something.
    Body().SetGravityScale(0.f);
    Body().SetVelocity({0.f, 0.f});
    Find("Cat")->Transform().SetWorldPosition({5.5f, 0.f, 0.f});
    Cat().animator->Play("Jump");
    Step();
    EXPECT_EQ(SpriteOf(*body), "jumpycat/cat_jump.svg");
    EXPECT_NE(body->Transform().LocalScale(), glm::vec3(1.f)) << "stretched";
    StepSeconds(0.7);
    EXPECT_EQ(SpriteOf(*body), "jumpycat/cat.svg");
    // An exact comparison: the jump has to end on a scale of precisely 1, not merely close to it.
    EXPECT_EQ(body->Transform().LocalScale(), glm::vec3(1.f));
}

TEST_F(JumpyCatSceneTest, TheMusicLoopsAndABrokenPlankShowsItsHalves) {
    StartGame(6);
    auto& music = *Cat().gameMusic;
    // The music is waited for, since it is made off the main thread and may not be ready in the
    // first frames.
    EXPECT_TRUE(StepUntil([&] { return music.IsPlaying(); })) << "its theme comes from the worker pool";
    EXPECT_TRUE(music.loop);
    EXPECT_EQ(music.kind, AudioSource::Kind::Music);
    // Asks for a breakable platform at least 20 above the cat. Its sprite is read before the drop,
    // because breaking changes it.
    Platform& p = PlatformAbove(20.f, false);
    const std::string whole = SpriteOf(p.GetEntity());
    DropOnto(p, 8.f);
    // DropOnto ends at the first touch, so the platform gets up to ten more frames to be marked
    // destroyed.
    for (int i = 0; i < 10 && !p.destroyed(); ++i) Step();
    ASSERT_TRUE(p.destroyed());
    // destroyed() is a mark on the platform and not the end of its entity, which goes on falling
    // and fading; that is why `p` can still be read after these frames.
    Step(20);
    EXPECT_NE(SpriteOf(p.GetEntity()), whole);
    EXPECT_LT(p.GetEntity().Get<SpriteRenderer>()->color.a, 1.f) << "fading as it falls";
}

TEST_F(JumpyCatSceneTest, TheCloudsDriftDownByAFractionOfTheClimbAndWrap) {
    StartGame();
    Entity* clouds = Find("Clouds");
    ASSERT_NE(clouds, nullptr);
    ASSERT_EQ(clouds->Children().size(), 8u) << "four clouds and their twins one period up";
    Cat().SetEnabled(false);
    for (float y : {10.f, 60.f, 200.f}) {
        SetCameraY(y);
        Step();
        // The clouds move by 0.3 of the camera's height and wrap every 27 units. At 10 that gives
        // -3, at 60 it gives -18, and at 200 the 60 units wrap twice to -6. The camera's height is
        // read back after the step, so the check uses where it really is.
        const float expected = -std::fmod(CameraEntity().Transform().WorldPosition().y * 0.3f, 27.f);
        EXPECT_NEAR(clouds->Transform().LocalPosition().y, expected, 1e-3f) << "camera at " << y;
    }
}

}  // namespace
}  // namespace pel::test
