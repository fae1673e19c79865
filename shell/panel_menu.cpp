/*
 * Runs a game scene's overlay panels and the moves between scenes. OnCreate sets the key gate and
 * decides whether to offer an advert; OnStart then connects the buttons to their handlers and
 * clears the flags in appRun. The handlers switch panels, change the time scale or load a scene.
 * Since appRun is static, it carries restart, menu-entry and advert-time information across those
 * loads, so a handler has to set it before loading.
 */
#include "shell/panel_menu.h"

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/event_system.h"
#include "shell/music_manager.h"
#include "shell/play_click_sound.h"
#include "shell/shell_services.h"
#include "shell/store_links.h"

namespace pel {

PanelMenu::AppRun PanelMenu::appRun;

namespace {
[[maybe_unused]] const bool kReset = (Engine::ResetOnAppStart(PanelMenu::appRun), true);

constexpr double kAdSpacingSeconds = 60.0;
}  // namespace

void PanelMenu::OnCreate() {
    // Keys act in the game only while none of its panels is shown.
    Ref<PanelMenu> self(*this);
    // Once the controller is gone the gate answers true and lets keys through; OnDestroy removes
    // it, using the same owner pointer.
    GetInput().SetGameKeyGate(this, [self] { return !self || !self->AnyPanelShown(); });
    if (!appRun.startedFromMenu) {
        double since = GetTime().UtcNow().SecondsSince(appRun.previousAdTime);
        // Exactly 60 seconds is still too soon: a restart 45 seconds after the last advert ends
        // here, one after 61 seconds goes on to the offer.
        if (since <= kAdSpacingSeconds) return;
    }
    // Sets the finish callback and offers the ad only when the ad manager exists.
    shell::OfferInterstitial(InterstitialFinish(GetEngine()));
}

void PanelMenu::OnDestroy() { GetInput().ClearGameKeyGate(this); }

// The listener holds a Ref instead of a bare pointer, so a click that comes after the controller
// has gone does nothing.
void PanelMenu::Wire(const Ref<Button>& button, void (PanelMenu::*handler)()) {
    if (!button) return;
    Ref<PanelMenu> self(*this);
    button->AddListener([self, handler] {
        if (self) (self.Get()->*handler)();
    });
    button->GetEntity().Add<PlayClickSound>();
}

void PanelMenu::OnStart() {
    for (auto& b : resumeButtons) Wire(b, &PanelMenu::ResumePressed);
    for (auto& b : restartButtons) Wire(b, &PanelMenu::RestartPressed);
    for (auto& b : mainMenuButtons) Wire(b, &PanelMenu::MainMenuPressed);
    for (auto& b : rateUsButtons) Wire(b, &PanelMenu::RateUsPressed);
    for (auto& b : moreGamesButtons) Wire(b, &PanelMenu::MoreGamesPressed);
    Wire(menuButton, &PanelMenu::MenuPressed);
    Wire(tutorialOkButton, &PanelMenu::OnTutorialOkButtonPressed);
    for (auto& b : newGameButtons) Wire(b, &PanelMenu::NewGamePressed);

    // From here on a reload counts as neither a restart nor an entry from the menu, so the
    // 60-second spacing applies to it unless a flag is set again.
    appRun.isRestart = false;
    appRun.startedFromMenu = false;

    GetTime().SetTargetFrameRate(GetTime().DisplayRefreshRate());
    shell::ReportEvent("Play_" + GetEngine().ActiveSceneName());
}

bool PanelMenu::PlayInterrupted() const {
    if (!panelMenu || !menuButton || AnyPanelShown()) return false;
    // The pause button as the player could press it: shown and enabled.
    return menuButton->interactable && menuButton->GetEntity().ActiveInHierarchy();
}

void PanelMenu::PauseChange(bool paused) {
    Engine& engine = GetEngine();
    if (paused) {
        // Overlay holds (an advert, the consent dialog) send this too; only the app's own trip
        // to the background counts.
        leftDuringPlay_ = engine.AppInBackground() && PlayInterrupted();
        return;
    }
    // Play is checked again on return, because a panel may have opened or the pause button been
    // disabled while the app was away.
    const bool pause = leftDuringPlay_ && PlayInterrupted();
    leftDuringPlay_ = false;
    if (pause) MenuPressed();
}

std::function<void()> PanelMenu::InterstitialFinish(Engine& engine) {
    // Captures the engine by reference, so the engine must outlive the callback; the time goes
    // into the static appRun and needs no live PanelMenu.
    return [&engine] { appRun.previousAdTime = engine.GetTime().UtcNow(); };
}

void PanelMenu::MenuPressed() {
    if (panelMenu) panelMenu->SetActive(true);
    // With pauseOnMenu off, the game keeps running behind the panel, and ResumePressed leaves the
    // time scale alone too.
    if (pauseOnMenu) GetTime().SetTimeScale(0.f);
    Log::Info("pause panel opened");
}

void PanelMenu::ResumePressed() {
    if (pauseOnMenu) GetTime().SetTimeScale(1.f);
    if (panelMenu) panelMenu->SetActive(false);
}

void PanelMenu::OnTutorialOkButtonPressed() {
    if (panelTutorial) panelTutorial->SetActive(false);
    Log::Info("tutorial closed");
}

// The reload brings the time scale back to 1 (a restart from the paused pause panel runs).
void PanelMenu::RestartPressed() {
    // Set before the load so that the new scene's components can read it in OnCreate.
    appRun.isRestart = true;
    Log::Info("restart: {}", GetEngine().ActiveSceneName());
    GetEngine().LoadScene(GetEngine().ActiveSceneIndex());
}

// Unlike RestartPressed, leaves isRestart false, so games that skip their tutorial or mode panel
// on a restart do not skip it here.
void PanelMenu::NewGamePressed() { GetEngine().LoadScene(GetEngine().ActiveSceneIndex()); }

void PanelMenu::MainMenuPressed() {
    GetTime().SetTimeScale(1.f);
    // The music entity survives scene loads, so without this it would play on in the menu.
    if (MusicManager::Instance) GetEngine().Destroy(MusicManager::Instance->GetEntity());
    GetEngine().LoadScene(0);
}

void PanelMenu::ShowRateUs(Engine& engine) {
    shell::ReportEvent("RateUsPressed");
    engine.GetBackend().OpenUrl(RateUsLink(shell::CurrentStoreBuild()));
}

void PanelMenu::ShowMoreGames(Engine& engine) {
    shell::ReportEvent("MoreGamesPressed");
    engine.GetBackend().OpenUrl(MoreGamesLink(shell::CurrentStoreBuild()));
}

bool PanelMenu::IsPointerOverUI(Engine& engine) { return EventSystem::IsFirstTouchOverElement(engine); }

bool PanelMenu::AnyPanelShown() const {
    return IsShown(panelMenu) || IsShown(panelGameOver) || IsShown(panelTutorial) || IsShown(panelYouWin) ||
           IsShown(panelMode);
}

void PanelMenu::DumpFields(FieldSink& out) const {
    out.Field("pauseOnMenu", pauseOnMenu);
    out.Field("isRestart", appRun.isRestart);
    out.Field("startedFromMenu", appRun.startedFromMenu);
}

}  // namespace pel
