/*
 * Wires the privacy button to the consent dialog and decides at start whether the button stays
 * visible.
 */
#include "services/button_gdpr.h"

#include "platform/services/service_registry.h"
#include "platform/ui/button.h"
#include "services/ads_manager.h"
#include "services/consent_controller.h"

namespace pel {

void ButtonGdpr::OnCreate() {
    if (button) button->AddListener([self = Ref<ButtonGdpr>(this)] {
        if (self) self->OnButtonPressed();
    });
}

void ButtonGdpr::OnStart() {
    if (!button) return;
    // Amazon is tested first, so that build never puts the question to the consent service here.
    if (AdsManager::mobilePlatform == AdsManager::MobilePlatform::Amazon ||
        !ServiceRegistry::Of(GetEngine()).Consent().IsConsentLawApplicable())
        button->GetEntity().SetActive(false);
}

void ButtonGdpr::OnButtonPressed() {
    // Looked up at each press; without a controller the press does nothing.
    if (auto* controller = GetEngine().FindComponent<ConsentController>()) controller->ShowDialog();
}

}  // namespace pel
