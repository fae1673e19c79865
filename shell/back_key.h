#pragma once
// The Escape key (the Android back button) as players expect it. In a game: with no panel up
// it presses the pause button (when the scene has one and it is on screen); with only the
// pause panel up it presses resume. On the menu: it closes the settings panel when that is
// open, and quits the app otherwise.

#include "platform/core/component.h"
#include "shell/panel_menu.h"

namespace pel {

class BackKey : public Component {
public:
    Ref<PanelMenu> panelMenu;     // games
    Ref<Entity> settingsPanel;    // the menu
    bool quitOnBack = false;      // the menu: back with nothing open quits

    void FrameTick() override;
};

}  // namespace pel
