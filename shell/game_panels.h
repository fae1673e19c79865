#pragma once
// The standard interface of a game scene in one call: the canvas, a top bar with the pause
// button and a big running score, and the panel set (pause, game over, tutorial, and on demand
// you-win and mode selection), all wired into the scene's PanelMenu. The game-over and you-win
// panels enter with a beat and celebrate a beaten best (result_panel.h). The game gets back
// the entities and labels it fills in; see docs/adding-a-game.md.
//
//     GamePanelsSetup setup;
//     setup.title = "Lumberman";
//     setup.tutorial = {true, "How to play", "Tap left or right to chop."};
//     GamePanels ui = BuildGamePanels(scene, setup);
//     game.panelMenu = *ui.panelMenu;
//     game.scoreText = *ui.scoreText;
//     game.gameOverScoreText = *ui.scoreLine;

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "shell/palette.h"
#include "shell/panel_menu.h"
#include "shell/result_panel.h"

namespace pel {

struct TutorialSetup {
    bool enabled = false;
    std::string title = "How to Play";
    std::string text;   // lines break at '\n' and wrap to the card
    std::string icon = "shell/tap.svg";  // SVG above the text; empty for none
};

struct ModeSetup {
    bool enabled = false;
    std::string title = "Choose a Mode";
    std::vector<std::string> modes;  // one button per mode, top to bottom
};

struct GamePanelsSetup {
    std::string title;                          // the game's display name (pause card)
    glm::vec4 accent = palette::Orange;         // title ribbons
    bool pauseOnMenu = true;
    bool runningScore = true;                   // the big score at the top
    std::string scoreText = "0";
    std::string gameOverTitle = "Game Over";
    // Played as the result card moves in (see result_panel.h); "" for a game that plays its
    // own sound at that moment.
    std::string gameOverSound = "lose";
    std::string youWinSound = "win";
    TutorialSetup tutorial;
    bool youWin = false;
    std::string youWinTitle = "You Win!";
    std::string youWinNextText = "NEXT";        // the you-win panel's new-game button
    ModeSetup mode;
    bool gameOverNewGame = false;               // a "NEW GAME" button on the game-over panel
};


struct GamePanels {
    PanelMenu* panelMenu = nullptr;             // the scene's panel controller, wired
    Entity* canvas = nullptr;
    Entity* topBar = nullptr;                   // stretched across the top, 260 units high
    Entity* hud = nullptr;                      // under the score: room for a timer bar, lives
    Button* pauseButton = nullptr;              // PanelMenu.menuButton
    Label* scoreText = nullptr;                 // the running score (when asked for)

    Entity* pausePanel = nullptr;               // PanelMenu.panelMenu
    Button* resumeButton = nullptr;
    Button* pauseRestartButton = nullptr;
    Button* pauseMainMenuButton = nullptr;

    Entity* gameOverPanel = nullptr;            // PanelMenu.panelGameOver
    ResultPanel* gameOverEntrance = nullptr;    // its entrance and NEW BEST badge (ShowGameEnd)
    Label* gameOverTitle = nullptr;
    Label* scoreLine = nullptr;                 // first line under the title ("SCORE 12")
    Label* bestLine = nullptr;                  // second line ("HI SCORE 30")
    Button* restartButton = nullptr;
    Button* mainMenuButton = nullptr;
    Button* newGameButton = nullptr;            // when asked for

    Entity* tutorialPanel = nullptr;            // PanelMenu.panelTutorial (when asked for)
    Label* tutorialText = nullptr;
    Button* tutorialOkButton = nullptr;

    Entity* youWinPanel = nullptr;              // PanelMenu.panelYouWin (when asked for)
    ResultPanel* youWinEntrance = nullptr;
    Label* youWinTitle = nullptr;
    Label* youWinScoreLine = nullptr;
    Label* youWinBestLine = nullptr;
    Button* youWinNextButton = nullptr;         // wired as a new-game button

    Entity* modePanel = nullptr;                // PanelMenu.panelMode (when asked for)
    std::vector<Button*> modeButtons;           // not wired: the game handles them
};

GamePanels BuildGamePanels(SceneBuilder& scene, const GamePanelsSetup& setup);

}  // namespace pel
