// Ships and games: a loss with ships left shows the ship-lost panel and retries the level after
// 3 seconds; the last ship ends the game with its score lines and sends the stored level back
// to 0; the stored ship count is repaired; the tutorial opens only a fresh first level.
#include "tests/games/aliens/aliens_fixture.h"

namespace pel::test {
namespace {

// Both helpers put the ship half a unit beyond a border at x = 0 and run a single frame, in which
// the game has to notice the loss. They leave the velocity alone.
class AliensShips : public AliensFixture {
protected:
    void DropOut() {
        Ship().Transform().SetWorldPosition({0.f, Game().gameOverBottomBorder->Transform().WorldPosition().y - 0.5f,
                                             0.f});
        Step();
    }
    void FlyOffTheTop() {
        Ship().Transform().SetWorldPosition({0.f, Game().gameOverUpBorder->Transform().WorldPosition().y + 0.5f,
                                             0.f});
        Step();
    }
};

TEST_F(AliensShips, ALossWithShipsLeftShowsThePanelAndRetriesTheLevelAfterThreeSeconds) {
    Aliens& g = Load(2, true, 3);
    const Ref<Aliens> first = g;  // empty once the scene is loaded again
    EXPECT_EQ(VisibleShipIcons(), 3);
    FlyOffTheTop();
    EXPECT_TRUE(Shown(g.panelShipLost));
    EXPECT_EQ(StoredShips(), 2);
    EXPECT_EQ(VisibleShipIcons(), 2);
    EXPECT_TRUE(Logged("Ship Lost"));
    EXPECT_TRUE(g.loseSound->IsPlaying());
    EXPECT_FALSE(Shown(g.panelMenu->panelGameOver));
    StepSeconds(2.9);
    EXPECT_TRUE(Shown(Game().panelShipLost)) << "still the same scene";
    EXPECT_TRUE(first);
    StepSeconds(0.2);
    // A new scene on the same level, no tutorial, two ships.
    Aliens& again = Game();
    EXPECT_FALSE(first);
    EXPECT_FALSE(Shown(again.panelShipLost));
    EXPECT_FALSE(Shown(again.panelMenu->panelTutorial));
    EXPECT_TRUE(Shown(again.alienContainer));
    EXPECT_EQ(StoredLevel(), 2);
    EXPECT_EQ(StoredShips(), 2);
    EXPECT_EQ(VisibleShipIcons(), 2);
    EXPECT_FLOAT_EQ(again.Timer(), 2.f) << "a fresh tank for the next ship";
    EXPECT_EQ(again.levelText->Text(), "Level 3");
}

TEST_F(AliensShips, BorderAndEmptyTankInOneFrameLoseOneShip) {
    Aliens& g = Load(2, true, 3);
    const Ref<Aliens> first = g;  // empty once the scene is loaded again
    MakeShipHeavy();
    PressAt(RightHalf());
    Step();
    const float dt = engine->GetTime().FrameTime();
    while (g.Timer() - dt > 0.f) Step();
    ASSERT_GT(g.Timer(), 0.f);
    // This frame burns the last drop and finds the ship above the top border.
    FlyOffTheTop();
    ASSERT_LE(g.Timer(), 0.f);
    EXPECT_EQ(StoredShips(), 2);
    EXPECT_EQ(LogCount("Ship Lost"), 1);
    EXPECT_TRUE(Shown(g.panelShipLost));
    EXPECT_FALSE(Shown(g.panelMenu->panelGameOver));
    Step(60);
    EXPECT_EQ(StoredShips(), 2) << "nothing more is lost while the panel is up";
    EXPECT_EQ(LogCount("Ship Lost"), 1);
}

// Levels here are stored indices and the texts show them plus one. With level 4 and best 2, the
// best rises to 4 and both lines read 5; with best 9 it stays 9 and the second line reads "Hi
// Score 10".
struct LastShipCase {
    int32_t level, best;
    const char* score;
    const char* hiScore;
    int32_t storedBest;
};

class AliensLastShip : public AliensShips, public ::testing::WithParamInterface<LastShipCase> {};

TEST_P(AliensLastShip, TheLastShipEndsTheGameAtOnce) {
    const LastShipCase c = GetParam();
    Start(kScene);
    Store().SetInt(Aliens::kHiScoreKey, c.best);
    Aliens& g = Load(c.level, true, 1);
    const Ref<Aliens> first = g;  // empty once the scene is loaded again
    EXPECT_FALSE(g.scoreText->GetEntity().ActiveSelf()) << "hidden until the game ends";
    EXPECT_FALSE(g.hiScoreText->GetEntity().ActiveSelf());
    DropOut();
    EXPECT_FALSE(Shown(g.panelShipLost));
    EXPECT_FALSE(Logged("Ship Lost"));
    EXPECT_TRUE(Logged("Game Over"));
    ASSERT_TRUE(Shown(g.panelMenu->panelGameOver));
    EXPECT_TRUE(g.scoreText->GetEntity().ActiveSelf());
    EXPECT_TRUE(g.hiScoreText->GetEntity().ActiveSelf());
    EXPECT_EQ(g.scoreText->Text(), c.score);
    EXPECT_EQ(g.hiScoreText->Text(), c.hiScore);
    EXPECT_EQ(StoredLevel(), 0);
    EXPECT_EQ(StoredBest(), c.storedBest);
    EXPECT_EQ(StoredShips(), 0);
    EXPECT_EQ(VisibleShipIcons(), 0);
    EXPECT_TRUE(g.loseSound->IsPlaying());
    // No restart comes by itself.
    StepSeconds(4.0);
    EXPECT_TRUE(first);

    // Restart: a new game at level 1 with three ships and no tutorial.
    g.panelMenu->RestartPressed();
    Step(2);
    Aliens& next = Game();
    EXPECT_FALSE(first);
    EXPECT_EQ(next.levelText->Text(), "Level 1");
    EXPECT_EQ(StoredShips(), 3);
    EXPECT_EQ(VisibleShipIcons(), 3);
    EXPECT_FALSE(Shown(next.panelMenu->panelTutorial));
    EXPECT_TRUE(Shown(next.alienContainer));
}

// Covers a beaten best, a best that stands, a tie, and a game lost on the very first level, where
// index 0 still scores 1.
INSTANTIATE_TEST_SUITE_P(Scores, AliensLastShip,
                         ::testing::Values(LastShipCase{4, 2, "Score 5", "Hi Score 5", 4},
                                           LastShipCase{4, 9, "Score 5", "Hi Score 10", 9},
                                           LastShipCase{6, 6, "Score 7", "Hi Score 7", 6},
                                           LastShipCase{0, 0, "Score 1", "Hi Score 1", 0}));

struct ShipCountCase {
    const char* name;
    int32_t level;
    bool restart;
    int32_t stored;
    int32_t expected;
};

// Each case stores a count before the scene loads and reads back what the scene start left in the
// store.
class AliensShipCount : public AliensShips, public ::testing::WithParamInterface<ShipCountCase> {};

TEST_P(AliensShipCount, TheStoredShipCountAtSceneStart) {
    const ShipCountCase c = GetParam();
    Load(c.level, c.restart, c.stored);
    EXPECT_EQ(StoredShips(), c.expected);
    // No case expects more than three ships, so icons and stored count agree throughout.
    EXPECT_EQ(VisibleShipIcons(), std::min(c.expected, 3));
}

// OneStaysOne and FreshFirstLevelResets differ only in the restart flag: level 0 with one stored
// ship keeps 1 after a restart but gets 3 when entered fresh.
INSTANTIATE_TEST_SUITE_P(
    Counts, AliensShipCount,
    ::testing::Values(ShipCountCase{"ZeroBecomesThree", 3, true, 0, 3},
                      ShipCountCase{"NegativeBecomesThree", 3, true, -4, 3},
                      ShipCountCase{"TwoStayTwo", 3, true, 2, 2}, ShipCountCase{"OneStaysOne", 0, true, 1, 1},
                      ShipCountCase{"FreshFirstLevelResets", 0, false, 1, 3},
                      ShipCountCase{"ZeroAfterAGameOverAtLevelOne", 0, true, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AliensShips, OnlyAFreshFirstLevelOpensTheTutorialAndHidesTheShip) {
    Aliens& g = LoadFresh();
    EXPECT_TRUE(Shown(g.panelMenu->panelTutorial));
    EXPECT_FALSE(Shown(g.alienContainer));
    for (auto& a : g.arrows) EXPECT_FALSE(Shown(a));
    EXPECT_TRUE(Shown(g.fadeOut)) << "the fade runs on every scene start";
    // Held input does nothing while the tutorial is up (the press lands on its dimmer anyway).
    PressAt(RightHalf());
    Step(10);
    ReleaseAt(RightHalf());
    Step();
    // A full tank shows that none of the ten held frames burnt fuel.
    EXPECT_FLOAT_EQ(g.Timer(), 2.f);

    TapOk();
    EXPECT_FALSE(Shown(g.panelMenu->panelTutorial));
    EXPECT_TRUE(Shown(g.alienContainer));
    for (auto& a : g.arrows) EXPECT_TRUE(Shown(a));
    PressAt(RightHalf());
    Step(10);
    ReleaseAt(RightHalf());
    EXPECT_LT(g.Timer(), 2.f) << "flying now";

    // Not after a restart, not on a later level.
    for (auto [level, restart] : {std::pair{0, true}, std::pair{1, false}, std::pair{7, true}}) {
        // Either condition alone must suppress the tutorial: level 0 with the restart flag, and
        // level 1 without it. Each load replaces the scene, so the earlier references are not used
        // again.
        Aliens& other = Load(level, restart);
        EXPECT_FALSE(Shown(other.panelMenu->panelTutorial)) << level << " " << restart;
        EXPECT_TRUE(Shown(other.alienContainer));
        for (auto& a : other.arrows) EXPECT_TRUE(Shown(a));
    }
}

TEST_F(AliensShips, TheFadeClearsAndLetsTouchesThrough) {
    Aliens& g = Load(1);
    ASSERT_TRUE(Shown(g.fadeOut));
    PressAt(RightHalf());
    Step(5);
    // Checked before the fuel, so that the burn is known to have happened with the fade still up.
    EXPECT_TRUE(Shown(g.fadeOut));
    EXPECT_LT(g.Timer(), 2.f) << "the thruster fires through the fade";
    ReleaseAt(RightHalf());
    StepSeconds(1.0);
    EXPECT_FALSE(Shown(g.fadeOut));
}

TEST_F(AliensShips, RestartFromThePausedMenuFliesAtFullSpeed) {
    Aliens& g = Load(1);
    // Pause, then restart from the pause panel.
    g.panelMenu->panelMenu->SetActive(true);
    // The panel was opened directly rather than through its button, so the stopped clock of a
    // pause is set by hand.
    engine->GetTime().SetTimeScale(0.f);
    g.panelMenu->RestartPressed();
    Step(2);
    // A time scale left at 0 would carry into the new scene, where no physics step would run and
    // the ship could not lift off.
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.f);
    Aliens& next = Game();
    PressAt(RightHalf());
    Step(10);
    EXPECT_LT(next.Timer(), 2.f);
    EXPECT_GT(next.Rigidbody->Velocity().y, 0.f);
}

}  // namespace
}  // namespace pel::test
