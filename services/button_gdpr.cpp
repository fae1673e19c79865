/*
 * Connects the scene's button to the consent dialog, and at start deactivates the button's entity
 * when there is no privacy choice to offer.
 */
#include "services/button_gdpr.h"

#include "platform/ui/button.h"
#include "services/consent_controller.h"

namespace pel {

void ButtonGdpr::OnCreate() {
    if (button) button->AddListener([self = Ref<ButtonGdpr>(this)] {
        if (self) self->OnButtonPressed();
    });
}

void ButtonGdpr::OnStart() {
    if (!button) return;
    if (!ConsentController::PrivacyChoicesOffered(GetEngine())) button->GetEntity().SetActive(false);
}

void ButtonGdpr::OnButtonPressed() {
    // Looked up at each press; without a live controller the press does nothing.
    if (auto* controller = GetEngine().FindComponent<ConsentController>()) controller->ShowDialog();
}

}  // namespace pel
