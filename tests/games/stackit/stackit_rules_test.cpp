// The rules of the stacking game on the real scene: where blocks come from and how they move,
// the speed, the colour ramp, the score and the best score, and which presses drop a block.
#include <cmath>

#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"
#include "tests/games/stackit/stackit_fixture.h"

namespace pel::test {
namespace {

class StackItRules : public StackItTest {};

TEST_F(StackItRules, BlocksSlideInAlternatelyAlongXAndZFromFifteenUnitsOut) {
    StartGame();
    EXPECT_EQ(LabelText(Game().scoreText), "0");
    // The base of the tower is the scene's block, which is also the template.
    EXPECT_EQ(Game()._previousBlock, Game()._stackItBlockPrefab);

    const glm::vec3 axes[] = {{1.f, 0.f, 0.f}, {0.f, 0.f, -1.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, -1.f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        StackItBlock& block = Current();
        const glm::vec3 spawn = Previous().Transform().LocalPosition() + axes[i] * 15.f + glm::vec3(0.f, 2.f, 0.f);
        EXPECT_EQ(LabelText(Game().scoreText), std::to_string(i));
        EXPECT_EQ(Game()._blocksStacked, i);
        if (i > 0) {  // spawned in a drop frame that stood still: not moved yet
            EXPECT_EQ(block.Transform().LocalPosition(), spawn);
            EXPECT_EQ(block.movementDirection, axes[i]);
            Step();
        }
        // It moves outward, past the limit at once, and turns back toward the tower.
        const glm::vec3 moved = spawn + axes[i] * (20.f + 0.1f * static_cast<float>(i)) * static_cast<float>(kDt);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(block.Transform().LocalPosition()[k], moved[k], 1e-4f);
        EXPECT_EQ(block.movementDirection, -axes[i]);
        DropOnTop();
    }
}

TEST_F(StackItRules, TheHintShowsUntilTheFirstBlockIsPlaced) {
    for (bool place : {true, false}) {
        StartGame();
        Entity* hint = Find("Hint");
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->ActiveInHierarchy());
        if (place) DropOnTop();
        else DropAt({0.f, 12.f});  // a miss ends the game: the hint goes too
        EXPECT_FALSE(hint->ActiveSelf()) << place;
    }
}

TEST_F(StackItRules, SpeedRisesByATenthPerPointUpToForty) {
    StartGame();
    StackIt& game = Game();
    const struct {
        int score;
        float speed;
    } cases[] = {{0, 20.f}, {1, 20.1f}, {100, 30.f}, {199, 39.9f}, {200, 40.f}, {201, 40.f}, {1000, 40.f}};
    for (auto c : cases) EXPECT_NEAR(game.SpeedAt(c.score), c.speed, 1e-4f) << c.score;

    // The block really moves that fast: one frame at score 0 and at score 100.
    for (int score : {0, 100, 300}) {
        game._blocksStacked = score;
        StackItBlock& block = Current();
        block.Transform().SetLocalPosition({0.f, 2.f, 0.f});
        block.movementDirection = {-1.f, 0.f, 0.f};
        Step();
        const float moved = -block.Transform().LocalPosition().x;
        EXPECT_NEAR(moved, game.SpeedAt(score) * static_cast<float>(kDt), 1e-4f) << score;
    }
}

TEST_F(StackItRules, TheBlockBouncesAtFifteenInWorldCoordinates) {
    StartGame();
    StackItBlock& block = Current();
    const struct {
        glm::vec3 at, dir;
        bool turns;
    } cases[] = {
        {{14.9f, 2.f, 0.f}, {1.f, 0.f, 0.f}, true},     // passes +15 this frame
        {{14.f, 2.f, 0.f}, {1.f, 0.f, 0.f}, false},
        {{16.f, 2.f, 0.f}, {-1.f, 0.f, 0.f}, false},    // already on its way back
        {{-14.9f, 2.f, 0.f}, {-1.f, 0.f, 0.f}, true},
        {{0.f, 2.f, 14.9f}, {0.f, 0.f, 1.f}, true},
        {{0.f, 2.f, -14.9f}, {0.f, 0.f, -1.f}, true},
        {{0.f, 2.f, -14.f}, {0.f, 0.f, -1.f}, false},
    };
    for (auto c : cases) {
        block.Transform().SetLocalPosition(c.at);
        block.movementDirection = c.dir;
        Step();
        EXPECT_EQ(block.movementDirection, c.turns ? -c.dir : c.dir) << c.at.x << " " << c.at.z;
    }
}

TEST_F(StackItRules, ColoursRampOverSevenBlocksThroughOneOverride) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        engineOptions.seed = seed;
        StartGame();
        StackIt& game = Game();
        const glm::vec4 first = game.colors[0];
        const glm::vec4 target = game.targetColor;
        EXPECT_NE(target, first);
        EXPECT_EQ(game._stackItBlockPrefab->blockRenderer->MaterialColor(), first);
        const auto shared = game._propBlock;
        std::vector<glm::vec4> got;
        for (int n = 0; n < 8; ++n) {
            got.push_back(Current().blockRenderer->MaterialColor());
            EXPECT_EQ(Current().materialPropertyBlock, shared) << n;
            DropOnTop();
        }
        for (int n = 0; n <= 6; ++n) {
            const glm::vec4 want = first + (target - first) * (static_cast<float>(n) / 6.f);
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[static_cast<size_t>(n)][k], want[k], 1e-5f) << n;
        }
        EXPECT_EQ(got[0], first);
        // The next ramp starts where this one ended, toward another palette colour.
        EXPECT_EQ(got[7], got[6]);
        EXPECT_NE(game.targetColor, got[6]);
        EXPECT_EQ(game._propBlock, shared);
    }
}

TEST_F(StackItRules, BeatingTheBestStoresItWhileThePanelShowsTheBestBefore) {
    struct Case {
        int storedBest, placed, wantStored;
        const char* hiLine;
    } cases[] = {
        {3, 5, 5, "Your Hi Score 3"},
        {0, 2, 2, "Your Hi Score 0"},
        {9, 4, 9, "Your Hi Score 9"},
        {4, 4, 4, "Your Hi Score 4"},  // equal is not a new best
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed);
        Start(kScene);
        engine->GetPrefs().SetInt(StackIt::kHighScoreKey, c.storedBest);
        Step();
        for (int i = 0; i < c.placed; ++i) DropOnTop();
        EXPECT_FALSE(GameOverShown());
        DropAt({11.f, 11.f});
        EXPECT_TRUE(GameOverShown());
        EXPECT_EQ(StoredBest(), c.wantStored);
        EXPECT_EQ(LabelText(Game().gameOverScore), "Your Score " + std::to_string(c.placed));
        EXPECT_EQ(LabelText(Game().gameOverHiScore), c.hiLine);
        EXPECT_EQ(LabelText(Game().scoreText), std::to_string(c.placed));
    }
    // The store is the program's: a new run reads the best back.
    Restart(kScene);
    EXPECT_EQ(StoredBest(), 4);
}

TEST_F(StackItRules, NothingDropsInTheFirstHalfSecond) {
    StartGame();
    StackItBlock* first = &Current();
    // Taps and Space up to half a second after the load: the block slides on.
    while (engine->GetTime().TimeSinceSceneLoad() < StackIt::kDropDelay - 0.04) {
        Tap(540.f, 700.f);
        KeyTap(Key::Space);
    }
    EXPECT_EQ(&Current(), first);
    EXPECT_EQ(Game()._blocksStacked, 0);
    EXPECT_FALSE(GameOverShown());
    Step(3);
    Tap(540.f, 700.f);
    // Dropped: either placed (a new block slides) or missed (game over).
    EXPECT_TRUE(Game()._blocksStacked == 1 || GameOverShown());
    EXPECT_NE(Game()._currentBlock.Get(), first);
}

TEST_F(StackItRules, PressesOnTheInterfaceAndPanelsDoNotDrop) {
    StartGame();
    PastFirstHalfSecond();
    StackItBlock* first = &Current();
    // A tap on the pause button opens the pause panel and drops nothing.
    Button& pause = *Game().panelMenu->menuButton;
    const UiBox r = pause.GetEntity().Get<UiRect>()->ScreenRect();
    Tap(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    EXPECT_TRUE(PanelMenu::IsShown(Game().panelMenu->panelMenu));
    EXPECT_EQ(&Current(), first);
    // Space while the game is paused drops nothing either.
    KeyTap(Key::Space);
    EXPECT_EQ(&Current(), first);
    EXPECT_EQ(Game()._blocksStacked, 0);
}

TEST_F(StackItRules, AMouseClickOnTheInterfaceDoesNotDrop) {
    StartGame();
    PastFirstHalfSecond();
    StackItBlock* first = &Current();
    Button& pause = *Game().panelMenu->menuButton;
    const UiBox r = pause.GetEntity().Get<UiRect>()->ScreenRect();
    auto mouse = [&](AppEvent::Type type) {
        AppEvent e;
        e.type = type;
        e.position = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        backend.Queue(e);
        Step();
    };
    mouse(AppEvent::Type::MouseDown);
    mouse(AppEvent::Type::MouseUp);
    EXPECT_EQ(&Current(), first);
    EXPECT_TRUE(PanelMenu::IsShown(Game().panelMenu->panelMenu));
}

TEST_F(StackItRules, ARestartFromThePausedMenuPlaysAtNormalSpeed) {
    StartGame();
    engine->GetTime().SetTimeScale(0.f);  // as the pause panel leaves it
    Game().panelMenu->RestartPressed();
    Step(2);
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.f);
    const float x = Current().Transform().LocalPosition().x;
    Step();
    EXPECT_NE(Current().Transform().LocalPosition().x, x);
}

}  // namespace
}  // namespace pel::test
