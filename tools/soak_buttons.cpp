/*
 * Finds the buttons that a tap would press at this moment. ReachableButtons brings the layout up
 * to date, collects candidates by role from all buttons, the menu tiles or the panel menus, and
 * passes them through Add, which keeps those that Reachable accepts. The result holds raw pointers
 * and points for the current layout, so it should be used at once and not stored across frames.
 */
#include "tools/soak_buttons.h"

#include <algorithm>

#include "app/game_records.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "shell/mini_game_button.h"
#include "shell/panel_menu.h"

namespace pel {

namespace {

// A tap at the button's centre would press this very button: the topmost element there leads
// (through its parents) to it before any other button.
bool Reachable(Engine& engine, UiSystem* ui, Button& b, glm::vec2& point) {
    if (!b.Alive() || !b.interactable || !b.IsActiveAndEnabled()) return false;
    const UiRect* rect = b.GetEntity().Get<UiRect>();
    if (!rect) return false;
    const UiBox box = rect->ScreenRect();
    // A box under one pixel in either direction is too small to aim at.
    if (box.width < 1.f || box.height < 1.f) return false;
    point = box.Center();
    const glm::ivec2 screen = engine.ScreenSize();
    // The right and top edges are exclusive: on a screen 1080 wide, x 1079.5 passes and 1080 does
    // not.
    if (point.x < 0.f || point.y < 0.f || point.x >= screen.x || point.y >= screen.y) return false;
    if (!ui) return false;
    Graphic* hit = ui->Raycast(point);
    if (!hit) return false;
    // The hit may be a caption or icon inside the button, so the search climbs. The first Button
    // met decides: a button nested in another one takes the tap from the outer one.
    for (Entity* e = &hit->GetEntity(); e; e = e->Parent())
        if (Button* nearest = e->Get<Button>()) return nearest == &b;
    return false;
}

void Add(Engine& engine, UiSystem* ui, Button* b, std::vector<ButtonTarget>& out) {
    if (!b) return;
    // The same button can stand in several lists or panels; a duplicate would make it likelier to
    // be picked.
    if (std::any_of(out.begin(), out.end(), [b](const ButtonTarget& t) { return t.button == b; })) return;
    glm::vec2 p;
    if (Reachable(engine, ui, *b, p)) out.push_back({b, p});
}

void AddAll(Engine& engine, UiSystem* ui, const std::vector<Ref<Button>>& list, std::vector<ButtonTarget>& out) {
    for (const Ref<Button>& b : list)
        if (b) Add(engine, ui, b.Get(), out);
}

}  // namespace

std::vector<ButtonTarget> ReachableButtons(Engine& engine, ButtonRole role, int tileScene) {
    std::vector<ButtonTarget> out;
    UiSystem* ui = engine.FindSystem<UiSystem>();
    // Raycast and ScreenRect depend on the layout, so it is refreshed before any button is tested.
    if (ui) ui->UpdateLayout();
    if (role == ButtonRole::Any) {
        for (Button* b : engine.FindComponents<Button>()) Add(engine, ui, b, out);
        return out;
    }
    if (role == ButtonRole::Tile) {
        for (MiniGameButton* tile : engine.FindComponents<MiniGameButton>())
            if (tileScene < 0 || tile->miniGameIndex == tileScene) Add(engine, ui, tile->GetEntity().Get<Button>(), out);
        return out;
    }
    for (PanelMenu* pm : engine.FindComponents<PanelMenu>()) {
        switch (role) {
            case ButtonRole::Pause: Add(engine, ui, pm->menuButton.Get(), out); break;
            case ButtonRole::Resume: AddAll(engine, ui, pm->resumeButtons, out); break;
            case ButtonRole::Restart: AddAll(engine, ui, pm->restartButtons, out); break;
            case ButtonRole::NewGame: AddAll(engine, ui, pm->newGameButtons, out); break;
            case ButtonRole::MainMenu: AddAll(engine, ui, pm->mainMenuButtons, out); break;
            case ButtonRole::TutorialOk: Add(engine, ui, pm->tutorialOkButton.Get(), out); break;
            default: break;
        }
    }
    return out;
}

bool SceneHasTiles(Engine& engine) { return engine.FindComponent<MiniGameButton>() != nullptr; }

bool MenuOffersScene(int sceneIndex) {
    if (sceneIndex == 0) return true;
    const auto& games = GameRecords();
    // A game whose record has no menu row has no tile, so the player loads its scene directly.
    return std::any_of(games.begin(), games.end(), [&](const GameRecord& g) {
        return g.sceneIndex == sceneIndex && g.tile.row != MenuRow::None;
    });
}

}  // namespace pel
