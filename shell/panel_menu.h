#pragma once
// The per-scene panel controller every mini-game talks to. It owns the scene's overlay panels
// (pause, game over, tutorial, you win, mode) and their buttons, wires every button to its
// handler and to the click sound, pauses and resumes time, restarts the scene, goes back to the
// main menu, offers an interstitial on entering the scene and reports that the game is played.
//
// Three app-run values (`appRun`) carry information from one scene to the next for the whole run:
// `isRestart` (set by a restart, read by games on create to skip their tutorial or mode
// panel), `startedFromMenu` (set by the menu's game buttons; an interstitial is always offered
// then) and `previousAdTime` (when the last interstitial finished; otherwise an interstitial
// is offered only more than 60 s after it). Both flags keep their values through every on
// create of the new scene and are cleared in PanelMenu's on start.
//
// Games show a panel by activating its entity; PanelMenu never opens the game-over, you-win,
// tutorial or mode panels itself. While any of the five panels is shown no key reaches the game
// (the input's key gate); presses on a panel are its own anyway, since its dimmer covers the
// screen. Escape still reaches the panels (BackKey).
//
// Pause on return: when the app itself goes to the background during play (window minimised
// or focus lost, phone background) and the scene has a pause button, the pause panel is up when
// the player comes back, as if the button had been pressed. An advert or dialog holding the
// game is not a trip to the background, and a scene with another panel up stays as it was.

#include <functional>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/ui/button.h"

namespace pel {

class PanelMenu : public Component {
public:
    // Set by the scene; unset arrays and buttons are skipped.
    std::vector<Ref<Button>> resumeButtons;
    std::vector<Ref<Button>> restartButtons;
    std::vector<Ref<Button>> mainMenuButtons;
    std::vector<Ref<Button>> rateUsButtons;
    std::vector<Ref<Button>> moreGamesButtons;
    std::vector<Ref<Button>> newGameButtons;
    Ref<Entity> panelMode;
    Ref<Entity> panelMenu;      // the pause menu
    Ref<Entity> panelGameOver;
    Ref<Entity> panelTutorial;
    Ref<Entity> panelYouWin;
    Ref<Button> menuButton;        // opens the pause menu
    Ref<Button> tutorialOkButton;  // closes the tutorial
    bool pauseOnMenu = true;

    // One copy for the app run, put back to these defaults by assignment at each app start
    // (Engine::ResetOnAppStart).
    struct AppRun {
        bool isRestart = false;
        bool startedFromMenu = true;
        UtcTime previousAdTime = UtcTime::MinValue();
    };
    static AppRun appRun;

    // Interstitial pacing.
    void OnCreate() override;
    // Wiring, flag reset, frame rate, the "Play_" event.
    void OnStart() override;
    // Pause on return (see above).
    void PauseChange(bool paused) override;
    void OnDestroy() override;

    // Sets isRestart and reloads the active scene; games may call it directly.
    void RestartPressed();

    // Store links of the store build, with their analytics events, opened by the engine's backend.
    static void ShowRateUs(Engine& engine);
    static void ShowMoreGames(Engine& engine);
    // The end of an interstitial: `previousAdTime` := the engine's UTC clock. It holds nothing of
    // a scene, so it stays valid after the scene that registered it has gone.
    static std::function<void()> InterstitialFinish(Engine& engine);
    // Whether the first touch is over an interface element (false with no touch). A mouse
    // button held down is a touch (finger 0), so a click answers as a tap does.
    static bool IsPointerOverUI(Engine& engine);

    // A panel counts as shown by its own active switch.
    static bool IsShown(const Ref<Entity>& panel) { return panel && panel->ActiveSelf(); }
    // Any of the five panels shown.
    bool AnyPanelShown() const;

    void DumpFields(FieldSink& out) const override;

private:
    void MenuPressed();
    void ResumePressed();
    void OnTutorialOkButtonPressed();
    void NewGamePressed();
    void MainMenuPressed();
    void RateUsPressed() { ShowRateUs(GetEngine()); }
    void MoreGamesPressed() { ShowMoreGames(GetEngine()); }
    void Wire(const Ref<Button>& button, void (PanelMenu::*handler)());
    // Whether the game was being played when the app went to the background.
    bool PlayInterrupted() const;

    bool leftDuringPlay_ = false;
};

}  // namespace pel
