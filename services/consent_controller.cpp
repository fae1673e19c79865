/*
 * Turns the player's consent into AdsManager::appRun.consentStatus and switches on the ad
 * manager's entity. OnStart picks the route: ShowGdpr uses a stored answer at once, while an
 * unknown one waits for the dialog, whose close callback reads the store again. Changes made later
 * through OpenPrivacyChoices end in the same ApplyStoredAnswer, so both dialog routes set the
 * status by one rule.
 */
#include "services/consent_controller.h"

#include "platform/services/service_registry.h"
#include "services/ads_manager.h"

namespace pel {

void ConsentController::OnCreate() {
    // An existing AdsManager::Instance means an ad manager is already up from an earlier load, so
    // this copy is not needed.
    if (AdsManager::Instance) GetEngine().Destroy(GetEntity());
}

void ConsentController::OnStart() {
    if (AdsManager::appRun.mobilePlatform == AdsManager::MobilePlatform::Amazon) {
        // This route activates the ad manager without writing consentStatus, which keeps the value
        // it had.
        ActivateAdsManager();
        return;
    }
    if (ServiceRegistry::Of(GetEngine()).Consent().IsConsentLawApplicable()) {
        ShowGdpr();
        return;
    }
    AdsManager::appRun.consentStatus = AdsManager::ConsentStatus::Accepted;
    ActivateAdsManager();
}

void ConsentController::ShowGdpr() {
    switch (ServiceRegistry::Of(GetEngine()).Consent().GetConsentState(ADS_PERSONALIZATION_CONSENT)) {
        case ConsentState::No:
            AdsManager::appRun.consentStatus = AdsManager::ConsentStatus::Denied;
            ActivateAdsManager();
            break;
        case ConsentState::Yes:
            AdsManager::appRun.consentStatus = AdsManager::ConsentStatus::Accepted;
            ActivateAdsManager();
            break;
        // Nothing is activated here: the ad manager stays off until the dialog closes and
        // OnGdprDialogClosed runs.
        case ConsentState::Unknown: ShowDialog(); break;
    }
}

ConsentDialog ConsentController::MakeDialog() {
    ConsentDialog dialog;
    dialog.AddSectionWithToggle(ADS_PERSONALIZATION_CONSENT, kSectionTitle, kSectionDescription, true);
    dialog.AddPrivacyPolicies({kAnalyticsPrivacyPolicy, kAdsPrivacyPolicy}, {kAnalyticsPolicyCaption, kAdsPolicyCaption});
    return dialog;
}

void ConsentController::ShowDialog() {
    ConsentKit& kit = ServiceRegistry::Of(GetEngine()).Consent();
    // A dialog already on screen keeps its own close callback; the second request is dropped.
    if (kit.IsDialogVisible()) return;
    kit.ShowDialog(MakeDialog(), [self = Ref<ConsentController>(this)]() {
        if (self) self->OnGdprDialogClosed();
    });
}

bool ConsentController::PrivacyChoicesOffered(Engine& engine) {
    return AdsManager::appRun.mobilePlatform != AdsManager::MobilePlatform::Amazon &&
           ServiceRegistry::Of(engine).Consent().IsConsentLawApplicable();
}

void ConsentController::OpenPrivacyChoices(Engine& engine) {
    if (!PrivacyChoicesOffered(engine)) return;
    if (auto* controller = engine.FindComponent<ConsentController>()) {
        controller->ShowDialog();
        return;
    }
    ConsentKit& kit = ServiceRegistry::Of(engine).Consent();
    if (kit.IsDialogVisible()) return;
    // With no controller alive there is no entity to activate, so applying the answer is enough.
    // The lambda holds the engine by reference, so the engine must outlive the dialog.
    kit.ShowDialog(MakeDialog(), [&engine]() { ApplyStoredAnswer(engine); });
}

void ConsentController::ApplyStoredAnswer(Engine& engine) {
    ConsentState state = ServiceRegistry::Of(engine).Consent().GetConsentState(ADS_PERSONALIZATION_CONSENT);
    // Only a stored Yes counts as Accepted. Unknown becomes Denied here, whereas ShowGdpr answers
    // Unknown by asking.
    AdsManager::appRun.consentStatus =
        state == ConsentState::Yes ? AdsManager::ConsentStatus::Accepted : AdsManager::ConsentStatus::Denied;
    // A consent changed later (the privacy button, the settings panel's Privacy row) reaches
    // the running networks at once, not only at the next start.
    if (AdsManager::Instance) AdsManager::Instance->PassConsentToNetworks();
}

void ConsentController::OnGdprDialogClosed() {
    // The status is written before the activation, so the ad manager wakes with the answer already
    // settled.
    ApplyStoredAnswer(GetEngine());
    ActivateAdsManager();
}

void ConsentController::ActivateAdsManager() {
    if (adsManager) adsManager->GetEntity().SetActive(true);
}

}  // namespace pel
