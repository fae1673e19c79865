/*
 * Spends each Escape press on at most one action, trying the menu cards, then the settings panel,
 * then the game's panels, then quitting. A scene with a panelMenu returns inside that branch and
 * so never reaches the quit.
 */
#include "shell/back_key.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace pel {

namespace {
// Click() is called from code here, so disabled and hidden buttons have to be ruled out first.
bool Pressable(const Ref<Button>& b) { return b && b->interactable && b->GetEntity().ActiveInHierarchy(); }
}  // namespace

void BackKey::FrameTick() {
    // An overlay above the game (an advert, a dialog) had its chance first; what it took is
    // not here.
    if (!GetInput().TakeKeyPress(Key::Escape)) return;
    // The first active card in list order closes, one per press.
    for (auto& card : menuCards)
        if (card && card->ActiveSelf()) {
            card->SetActive(false);
            Log::Info("back key: closed {}", card->Name());
            return;
        }
    if (settingsPanel && settingsPanel->ActiveSelf()) {
        settingsPanel->SetActive(false);
        return;
    }
    if (panelMenu) {
        PanelMenu& pm = *panelMenu;
        if (!pm.AnyPanelShown()) {
            if (Pressable(pm.menuButton)) pm.menuButton->Click();
            return;
        }
        // With any of the other four panels up, the press is used up without effect.
        const bool onlyPause = PanelMenu::IsShown(pm.panelMenu) && !PanelMenu::IsShown(pm.panelGameOver) &&
                               !PanelMenu::IsShown(pm.panelTutorial) && !PanelMenu::IsShown(pm.panelYouWin) &&
                               !PanelMenu::IsShown(pm.panelMode);
        if (onlyPause)
            for (auto& b : pm.resumeButtons)
                if (Pressable(b)) {
                    b->Click();
                    return;
                }
        return;
    }
    if (quitOnBack) GetEngine().Quit();
}

}  // namespace pel
