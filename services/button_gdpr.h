#pragma once
// The privacy button of the main menu: reopens the consent dialog while the consent
// controller of this app run is alive (the first visit to the menu). Hidden on the Amazon
// build and where the consent law does not apply.

#include "platform/core/engine.h"

namespace pel {

class Button;

class ButtonGdpr : public Component {
public:
    Ref<Button> button;  // set by the scene

    void OnCreate() override;
    void OnStart() override;

private:
    void OnButtonPressed();
};

}  // namespace pel
