// The shared game interface: one call builds the top bar and the panel set and wires them into
// the scene's PanelMenu; the back key drives them as a player expects.
#include "shell/game_panels.h"
#include "shell/result_panel.h"

#include "platform/ui/ui_rect.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

// Holds the parts of the scene built last. A restart builds scene 1 again and so replaces these
// pointers with those of the new scene.
GamePanels built;

BuildList KitScenes(GamePanelsSetup setup) {
    BuildList l;
    l.Add({0, "Menu", "scenes/Menu", [](SceneBuilder& s) { s.Create("MenuMarker"); }});
    // The setup is captured by copy, because the build function runs after KitScenes has returned,
    // and runs again whenever scene 1 is loaded.
    l.Add({1, "Kit", "scenes/Kit", [setup](SceneBuilder& s) { built = BuildGamePanels(s, setup); }});
    return l;
}

// Turns on the optional parts that the tests look for. The running score is not set here, as it is
// on by default; the minimal test has to switch it off.
GamePanelsSetup Everything() {
    GamePanelsSetup setup;
    setup.title = "Test Game";
    setup.tutorial.enabled = true;
    setup.tutorial.text = "Tap to play.";
    setup.youWin = true;
    setup.mode.enabled = true;
    setup.mode.modes = {"STANDARD", "ARCADE"};
    setup.gameOverNewGame = true;
    return setup;
}

class GamePanelsTest : public Headless {
protected:
    // The pointers are cleared before Start builds the scene, so a part that was not asked for
    // reads as null and not as one left from an earlier test.
    void StartKit(GamePanelsSetup setup = Everything()) {
        built = {};
        Start(KitScenes(std::move(setup)), 1);
        Step(2);
    }
    // Taps the middle of the button on the screen instead of calling its handler, so the touch
    // path is tested too. A failed assert leaves only this helper; the test that called it goes
    // on.
    void TapButton(Button* b) {
        ASSERT_NE(b, nullptr);
        glm::vec2 c = b->GetEntity().Get<UiRect>()->ScreenRect().Center();
        Tap(c.x, c.y);
    }
    void Open(Entity* panel) {
        panel->SetActive(true);
        Step();  // buttons on a freshly opened panel are wired on their start
        // A result panel's card moves in first (result_panel.h): tap its buttons once in place.
        if (auto* entrance = panel->Get<ResultPanel>())
            while (entrance->Entering()) Step();
    }
    float TimeScale() { return engine->GetTime().TimeScale(); }
    // Built together with the fixture, so its hooks are handed over before StartKit loads a scene.
    FakeServices services;
};

TEST_F(GamePanelsTest, EveryPartIsBuiltClosedAndWiredIntoThePanelController) {
    StartKit();
    PanelMenu& pm = *built.panelMenu;
    EXPECT_EQ(pm.panelMenu.Get(), built.pausePanel);
    EXPECT_EQ(pm.panelGameOver.Get(), built.gameOverPanel);
    EXPECT_EQ(pm.panelTutorial.Get(), built.tutorialPanel);
    EXPECT_EQ(pm.panelYouWin.Get(), built.youWinPanel);
    EXPECT_EQ(pm.panelMode.Get(), built.modePanel);
    EXPECT_EQ(pm.menuButton.Get(), built.pauseButton);
    EXPECT_EQ(pm.tutorialOkButton.Get(), built.tutorialOkButton);
    for (Entity* p : {built.pausePanel, built.gameOverPanel, built.tutorialPanel, built.youWinPanel, built.modePanel})
        EXPECT_FALSE(p->ActiveSelf()) << p->Name();
    // The controller's own answer must agree with the active flags checked just above.
    EXPECT_FALSE(pm.AnyPanelShown());
    ASSERT_NE(built.scoreText, nullptr);
    EXPECT_EQ(built.scoreText->Text(), "0");
    EXPECT_EQ(built.modeButtons.size(), 2u);
    for (Label* l : {built.gameOverTitle, built.scoreLine, built.bestLine, built.youWinTitle, built.youWinScoreLine,
                     built.youWinBestLine, built.tutorialText})
        EXPECT_NE(l, nullptr);
    EXPECT_EQ(built.gameOverTitle->Text(), "Game Over");
    // The three counts depend on the full setup: the second new-game button, for example, is there
    // because gameOverNewGame is on.
    EXPECT_EQ(pm.restartButtons.size(), 2u);   // pause and game over
    EXPECT_EQ(pm.mainMenuButtons.size(), 4u);  // pause, game over, you win, mode
    EXPECT_EQ(pm.newGameButtons.size(), 2u);   // game over and you win
}

TEST_F(GamePanelsTest, AMinimalSetLeavesOutWhatWasNotAskedFor) {
    GamePanelsSetup setup;
    setup.runningScore = false;
    StartKit(setup);
    EXPECT_EQ(built.tutorialPanel, nullptr);
    EXPECT_EQ(built.youWinPanel, nullptr);
    EXPECT_EQ(built.modePanel, nullptr);
    EXPECT_EQ(built.scoreText, nullptr);
    EXPECT_EQ(built.newGameButton, nullptr);
    // The controller keeps an empty reference for a part that was not built, and its start must
    // get by without it and log no error.
    EXPECT_FALSE(built.panelMenu->tutorialOkButton);
    EXPECT_FALSE(Logged("[error]"));
}

TEST_F(GamePanelsTest, PauseResumeRestartAndMainMenuByTouch) {
    StartKit();
    TapButton(built.pauseButton);
    EXPECT_TRUE(built.pausePanel->ActiveSelf());
    EXPECT_FLOAT_EQ(TimeScale(), 0.f);
    // The pause panel has just opened, so its buttons need a step to be wired. That step has to do
    // its work although the time scale is 0.
    Step();
    TapButton(built.resumeButton);
    EXPECT_FALSE(built.pausePanel->ActiveSelf());
    EXPECT_FLOAT_EQ(TimeScale(), 1.f);

    Open(built.gameOverPanel);
    TapButton(built.restartButton);
    // A restart loads the same scene, so the index would be 1 even if nothing had happened. The
    // flag on the next line shows that the restart was really asked for, and it must be read
    // before further steps clear it.
    EXPECT_EQ(engine->ActiveSceneIndex(), 1);
    EXPECT_TRUE(PanelMenu::appRun.isRestart) << "until the new scene's controller starts";
    Step(2);
    // By now the pointers belong to the reloaded scene, so this opens the new panel.
    Open(built.gameOverPanel);
    TapButton(built.mainMenuButton);
    EXPECT_NE(Find("MenuMarker"), nullptr);
}

TEST_F(GamePanelsTest, AnOpenPanelCatchesEveryTouch) {
    StartKit();
    // Both presses use the same point, so the opened panel is the only thing that can change the
    // answer. The first touch is released before the panel opens, which makes the second one a
    // fresh press.
    Press(540.f, 300.f);
    Step();
    EXPECT_FALSE(PanelMenu::IsPointerOverUI(*engine)) << "the play field is free";
    Release(540.f, 300.f);
    Step();
    Open(built.gameOverPanel);
    Press(540.f, 300.f);
    Step();
    EXPECT_TRUE(PanelMenu::IsPointerOverUI(*engine));
}

TEST_F(GamePanelsTest, BackKeyPausesResumesAndLeavesOtherPanelsAlone) {
    StartKit();
    KeyTap(Key::Escape);
    EXPECT_TRUE(built.pausePanel->ActiveSelf());
    EXPECT_FLOAT_EQ(TimeScale(), 0.f);
    KeyTap(Key::Escape);
    EXPECT_FALSE(built.pausePanel->ActiveSelf());
    EXPECT_FLOAT_EQ(TimeScale(), 1.f);
    Open(built.gameOverPanel);
    KeyTap(Key::Escape);
    EXPECT_FALSE(built.pausePanel->ActiveSelf()) << "no pause over the game-over panel";
    EXPECT_TRUE(built.gameOverPanel->ActiveSelf());
    EXPECT_FALSE(engine->QuitRequested());
    // The game-over panel is closed again first; otherwise it would be the reason for no pause,
    // and the hidden button would go untested.
    built.gameOverPanel->SetActive(false);
    built.pauseButton->GetEntity().SetActive(false);
    KeyTap(Key::Escape);
    EXPECT_FALSE(built.pausePanel->ActiveSelf()) << "no pause button on screen, nothing to press";
}

}  // namespace
}  // namespace pel::test
