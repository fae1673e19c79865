// The starter game on its real scene: taps score, the clock ends the game on the game-over
// panel with the best kept, and a restart from the pause panel plays on at time scale 1.
#include "games/starter/starter.h"

#include "platform/core/prefs.h"
#include "shell/panel_menu.h"
#include "tests/support/headless.h"

namespace pel::starter {
namespace {

constexpr int kScene = 50;

class StarterTest : public test::Headless {
protected:
    Starter& Game() { return *engine->FindComponent<Starter>(); }
    void Taps(int n) {
        for (int i = 0; i < n; ++i) Tap(540.f, 800.f);
    }
};

TEST_F(StarterTest, TapsScoreUntilTheClockEndsTheGameAndTheBestIsKept) {
    Start(kScene);
    Step();
    Taps(3);
    EXPECT_EQ(Game().score, 3);
    EXPECT_EQ(Game().scoreText->Text(), "3");
    EXPECT_FALSE(Game().panelMenu->panelGameOver->ActiveSelf());
    StepSeconds(Starter::kRoundSeconds);
    ASSERT_TRUE(Game().over);
    EXPECT_TRUE(Game().panelMenu->panelGameOver->ActiveSelf());
    EXPECT_EQ(Game().gameOverScoreText->Text(), "SCORE 3");
    EXPECT_EQ(Game().gameOverBestText->Text(), "NEW RECORD 3");
    EXPECT_EQ(engine->GetPrefs().GetInt(Starter::kBestKey), 3);
    const Ref<Starter> first = Game();
    Tap(60.f, 60.f);  // off the panel's buttons
    ASSERT_TRUE(first);
    EXPECT_EQ(Game().score, 3) << "no score after the end";

    // A poorer second game keeps the best.
    Game().panelMenu->RestartPressed();
    Step(2);
    EXPECT_FALSE(first);
    Taps(1);
    StepSeconds(Starter::kRoundSeconds);
    EXPECT_EQ(Game().gameOverBestText->Text(), "HI SCORE 3");
    EXPECT_EQ(engine->GetPrefs().GetInt(Starter::kBestKey), 3);
}

TEST_F(StarterTest, ARestartFromThePausePanelPlaysOn) {
    Start(kScene);
    Step();
    Game().panelMenu->menuButton->Click();
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 0.f);
    Game().panelMenu->RestartPressed();
    Step(2);
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.f);
    Taps(2);
    EXPECT_EQ(Game().score, 2);
}

}  // namespace
}  // namespace pel::starter
