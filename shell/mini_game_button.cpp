#include "shell/mini_game_button.h"

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "shell/panel_menu.h"
#include "shell/shell_services.h"
#include "shell/sound_manager.h"

namespace pel {

void MiniGameButton::OnStart() {
    if (auto* button = GetEntity().Get<Button>()) {
        Ref<MiniGameButton> self(*this);
        button->AddListener([self] {
            if (self) self->LoadMiniGame();
        });
        // Held down, the tile is likely to open its game: its sounds and art are started on
        // the workers while the press lasts.
        button->SetPressListener([self] {
            if (self) self->GetEngine().PrepareScene(self->miniGameIndex);
        });
    }
}

void MiniGameButton::LoadMiniGame() {
    PlayClick();
    PanelMenu::appRun.startedFromMenu = true;
    shell::ReportEvent("Selected_" + GetEngine().ScenePath(miniGameIndex));
    GetEngine().LoadScene(miniGameIndex);
}

void MiniGameButton::DumpFields(FieldSink& out) const { out.Field("miniGameIndex", miniGameIndex); }

}  // namespace pel
