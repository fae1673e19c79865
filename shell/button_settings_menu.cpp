/*
 * Runs one of four actions when its button is clicked. The listener is attached once in OnCreate,
 * but settingsMenuButtonType and panel are read at each click, so the scene may set them after the
 * wiring. RateUs and MoreGames go to PanelMenu's static calls, while Back and Show switch the
 * panel's entity.
 */
#include "shell/button_settings_menu.h"

#include "platform/core/dump.h"
#include "platform/core/log.h"
#include "shell/panel_menu.h"

namespace pel {

void ButtonSettingsMenu::OnCreate() {
    if (!button) return;
    Ref<ButtonSettingsMenu> self(*this);
    button->AddListener([self] {
        // The button can outlive this component; the Ref then tests empty and the click does
        // nothing.
        if (self) self->OnButtonPressed();
    });
}

void ButtonSettingsMenu::OnButtonPressed() {
    switch (settingsMenuButtonType) {
        case SettingsMenuButtonType::RateUs: PanelMenu::ShowRateUs(GetEngine()); break;
        case SettingsMenuButtonType::MoreGames: PanelMenu::ShowMoreGames(GetEngine()); break;
        case SettingsMenuButtonType::Back:
            if (panel) panel->SetActive(false);
            Log::Info("settings panel closed");
            break;
        case SettingsMenuButtonType::Show:
            if (panel) panel->SetActive(true);
            Log::Info("settings panel opened");
            break;
    }
}

const char* SettingsMenuButtonTypeName(ButtonSettingsMenu::SettingsMenuButtonType t) {
    switch (t) {
        case ButtonSettingsMenu::SettingsMenuButtonType::RateUs: return "RateUs";
        case ButtonSettingsMenu::SettingsMenuButtonType::MoreGames: return "MoreGames";
        case ButtonSettingsMenu::SettingsMenuButtonType::Back: return "Back";
        case ButtonSettingsMenu::SettingsMenuButtonType::Show: return "Show";
    }
    // Reached only by a value outside the enumerators, such as a cast 7.
    return "Unknown";
}

void ButtonSettingsMenu::DumpFields(FieldSink& out) const {
    out.Field("settingsMenuButtonType", SettingsMenuButtonTypeName(settingsMenuButtonType));
}

}  // namespace pel
