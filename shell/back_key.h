#pragma once
// The Escape key (the Android back button) as players expect it. In a game: with no panel up
// it presses the pause button (when the scene has one and it is on screen); with only the
// pause panel up it presses resume. On the menu: it closes the card on top (the trophy
// card, the reset confirmation), else the settings panel when that is open, and quits the app
// otherwise. The key goes to the topmost receiver only: an advert or the consent dialog above
// the scene takes it first, and what this component handles the game never sees.

#include <vector>

#include "platform/core/component.h"
#include "shell/panel_menu.h"

namespace pel {

class BackKey : public Component {
public:
    Ref<PanelMenu> panelMenu;     // games
    Ref<Entity> settingsPanel;    // the menu
    std::vector<Ref<Entity>> menuCards;  // the menu's cards over the settings panel (trophy, reset)
    bool quitOnBack = false;      // the menu: back with nothing open quits

    void FrameTick() override;
};

}  // namespace pel
