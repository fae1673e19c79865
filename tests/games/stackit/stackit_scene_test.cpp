// The stacking scene as it plays out: the backgrounds cross-fading over eighty blocks, the
// camera rising with the tower, and pieces, missed blocks and sunken blocks leaving the scene
// and the physics world once out of view, so a long game keeps a short game's load.
#include <cmath>

#include "platform/physics3d/physics3d_world.h"
#include "tests/games/stackit/stackit_fixture.h"

namespace pel::test {
namespace {

class StackItScene : public StackItTest {
protected:
    float Alpha(const Ref<SpriteRenderer>& r) { return r ? r->color.a : -1.f; }
    int BlocksInScene() { return static_cast<int>(engine->FindComponents<StackItBlock>(true).size()); }
};

TEST_F(StackItScene, BackgroundsCrossFadeOverEightyBlocksThenMoveOn) {
    StartGame();
    StackIt& game = Game();
    SpriteRenderer* first = game.backgrounds[0].Get();
    SpriteRenderer* second = game._targetBackground.Get();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(game._currentBackground.Get(), first);
    EXPECT_TRUE(first->GetEntity().ActiveSelf());
    EXPECT_TRUE(second->GetEntity().ActiveSelf());
    EXPECT_EQ(first->color, glm::vec4(1.f));
    EXPECT_EQ(second->color, glm::vec4(0.f));

    // Each block moves both pictures by n / 79 of what is left, from their present colours.
    double shown = 1.0;
    for (int n = 1; n <= 78; ++n) {
        game.SpawnBlock();
        shown *= 1.0 - n / 79.0;
        ASSERT_NEAR(first->color.a, shown, 1e-4) << n;
        ASSERT_NEAR(first->color.r, shown, 1e-4) << n;
        ASSERT_NEAR(second->color.a, 1.0 - shown, 1e-4) << n;
    }
    EXPECT_LT(first->color.a, 1e-6f);
    // Block 79 completes the fade; the shown picture becomes the one to fade out next.
    game.SpawnBlock();
    EXPECT_EQ(game._blocksStacked, 79);
    EXPECT_EQ(game._currentBackground.Get(), second);
    EXPECT_EQ(second->color, glm::vec4(1.f));
    SpriteRenderer* third = game._targetBackground.Get();
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, second);
    EXPECT_TRUE(third->GetEntity().ActiveSelf());
    EXPECT_EQ(third->color, glm::vec4(0.f));
    if (third != first) {
        EXPECT_FALSE(first->GetEntity().ActiveSelf());
    }
    // Block 80 starts the new fade at zero; block 81 moves it.
    game.SpawnBlock();
    EXPECT_EQ(second->color, glm::vec4(1.f));
    game.SpawnBlock();
    EXPECT_NEAR(third->color.a, 1.0 / 79.0, 1e-5);
    for (auto& b : game.backgrounds) {
        if (b.Get() != second && b.Get() != third) {
            EXPECT_FALSE(b->GetEntity().ActiveSelf());
        }
    }
}

TEST_F(StackItScene, TheCameraEasesUpOneBlockHeightPerBlock) {
    StartGame();
    Camera& cam = *Camera::Main(*engine);
    const glm::vec3 start = cam.Transform().WorldPosition();
    EXPECT_EQ(Game()._cameraTarget, start);
    for (int i = 0; i < 3; ++i) DropOnTop();
    const glm::vec3 target = start + glm::vec3(0.f, 3.f * 2.f, 0.f);
    EXPECT_EQ(Game()._cameraTarget, target);
    // One frame covers frame time x 3 of what is left.
    const glm::vec3 before = cam.Transform().WorldPosition();
    Step();
    const glm::vec3 after = cam.Transform().WorldPosition();
    EXPECT_NEAR(after.y - before.y, (target.y - before.y) * 3.f * static_cast<float>(kDt), 1e-3f);
    StepSeconds(4.0);
    EXPECT_NEAR(cam.Transform().WorldPosition().y, target.y, 1e-2f);
    EXPECT_NEAR(cam.Transform().WorldPosition().x, start.x, 1e-4f);
    // After the game ends the camera still settles on its last target.
    DropAt({12.f, 0.f});
    EXPECT_TRUE(GameOverShown());
    StepSeconds(2.0);
    EXPECT_NEAR(cam.Transform().WorldPosition().y, target.y, 1e-2f);
}

TEST_F(StackItScene, PiecesAndAMissedBlockLeaveOnceOutOfView) {
    StartGame();
    Physics3DWorld& world = engine->System<Physics3DWorld>();
    Step();
    const int objectsBefore = world.ObjectCount();
    DropAt({3.f, 0.f});
    ASSERT_EQ(Pieces().size(), 1u);
    StackItBlock* piece = Pieces()[0];
    Ref<Entity> pieceEntity = piece->GetEntity();
    Step(2);
    EXPECT_GT(world.ObjectCount(), objectsBefore);
    // It falls; while any of it shows it stays.
    Step(10);
    ASSERT_TRUE(pieceEntity);
    EXPECT_LT(piece->Transform().WorldPosition().y, 2.f);
    EXPECT_FALSE(piece->OutOfView());
    ASSERT_TRUE(StepUntilGone(pieceEntity, 600));
    Step(2);
    // Gone from the scene and the physics world: the new block's body replaced nothing else.
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(world.ObjectCount(), objectsBefore + 1);

    Ref<Entity> missed = Current().GetEntity();
    DropAt({-13.f, 0.f});
    EXPECT_TRUE(GameOverShown());
    EXPECT_TRUE(missed);
    ASSERT_TRUE(StepUntilGone(missed, 600));
}

TEST_F(StackItScene, ALongGameKeepsAShortGamesNumberOfBlocks) {
    StartGame();
    Physics3DWorld& world = engine->System<Physics3DWorld>();
    auto load = [&] {
        StepSeconds(3.0);  // the camera settles, the pieces fall away
        return std::pair<int, int>(BlocksInScene(), world.ObjectCount());
    };
    for (int i = 0; i < 20; ++i) DropAlong(0.05f);
    const auto shortGame = load();
    for (int i = 0; i < 100; ++i) DropAlong(i % 2 ? 0.05f : -0.05f);
    const auto longGame = load();
    EXPECT_EQ(Game()._blocksStacked, 120);
    EXPECT_LE(longGame.first, shortGame.first + 2);
    EXPECT_LE(longGame.second, shortGame.second + 2);
    // The base left the view long ago: switched off, yet still the template of every block.
    StackItBlock& base = *Game()._stackItBlockPrefab;
    EXPECT_FALSE(base.GetEntity().ActiveSelf());
    EXPECT_NE(Game().Tower().front().Get(), &base);
    DropOnTop();
    EXPECT_TRUE(Current().GetEntity().ActiveInHierarchy());
    EXPECT_TRUE(Current()._rigidbody->isKinematic);
    // What is left of the tower is the part in view, the top included.
    EXPECT_EQ(Game().Tower().back(), Game()._previousBlock);
    for (const auto& b : Game().Tower()) EXPECT_FALSE(b->OutOfView(4.f));
}

}  // namespace
}  // namespace pel::test
