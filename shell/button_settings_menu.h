#pragma once
// A settings-panel button: rate us, more games, or hiding / showing the settings panel.

#include "platform/core/component.h"
#include "platform/ui/button.h"

namespace pel {

class ButtonSettingsMenu : public Component {
public:
    enum class SettingsMenuButtonType { RateUs = 0, MoreGames = 1, Back = 2, Show = 3 };

    SettingsMenuButtonType settingsMenuButtonType = SettingsMenuButtonType::Show;  // set by the scene
    Ref<Button> button;  // set by the scene
    Ref<Entity> panel;   // the settings panel (set by the scene)

    void OnCreate() override;
    void OnButtonPressed();
    void DumpFields(FieldSink& out) const override;
};

const char* SettingsMenuButtonTypeName(ButtonSettingsMenu::SettingsMenuButtonType t);

}  // namespace pel
