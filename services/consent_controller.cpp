/*
 * Turns a stored or fresh consent answer into AdsManager::consentStatus and then activates the ad
 * manager's entity. The status is written before the activation, so the manager starts with the
 * settled value; the Amazon path activates it with the status untouched.
 */
#include "services/consent_controller.h"

#include "platform/services/service_registry.h"
#include "services/ads_manager.h"

namespace pel {

void ConsentController::OnCreate() {
    // A filled Instance means an ad manager is already running in this app run, so this controller
    // has nothing left to settle.
    if (AdsManager::Instance) GetEngine().Destroy(GetEntity());
}

void ConsentController::OnStart() {
    if (AdsManager::mobilePlatform == AdsManager::MobilePlatform::Amazon) {
        ActivateAdsManager();
        return;
    }
    if (ServiceRegistry::Of(GetEngine()).Consent().IsConsentLawApplicable()) {
        ShowGdpr();
        return;
    }
    AdsManager::consentStatus = AdsManager::ConsentStatus::Accepted;
    ActivateAdsManager();
}

void ConsentController::ShowGdpr() {
    switch (ServiceRegistry::Of(GetEngine()).Consent().GetConsentState(ADS_PERSONALIZATION_CONSENT)) {
        case ConsentState::No:
            AdsManager::consentStatus = AdsManager::ConsentStatus::Denied;
            ActivateAdsManager();
            break;
        case ConsentState::Yes:
            AdsManager::consentStatus = AdsManager::ConsentStatus::Accepted;
            ActivateAdsManager();
            break;
        // Nothing is activated on this path yet; the ad manager stays off until OnGdprDialogClosed
        // runs.
        case ConsentState::Unknown: ShowDialog(); break;
    }
}

void ConsentController::ShowDialog() {
    ConsentKit& kit = ServiceRegistry::Of(GetEngine()).Consent();
    // Keeps a repeated press of the privacy button from stacking a second dialog.
    if (kit.IsDialogVisible()) return;
    ConsentDialog dialog;
    dialog.AddSectionWithToggle(ADS_PERSONALIZATION_CONSENT, kSectionTitle, kSectionDescription, true);
    dialog.AddPrivacyPolicies({kAnalyticsPrivacyPolicy, kAdsPrivacyPolicy});
    kit.ShowDialog(dialog, [self = Ref<ConsentController>(this)]() {
        if (self) self->OnGdprDialogClosed();
    });
}

void ConsentController::OnGdprDialogClosed() {
    ConsentState state = ServiceRegistry::Of(GetEngine()).Consent().GetConsentState(ADS_PERSONALIZATION_CONSENT);
    // Anything but Yes counts as a refusal, so a state that is still Unknown after closing becomes
    // Denied.
    AdsManager::consentStatus =
        state == ConsentState::Yes ? AdsManager::ConsentStatus::Accepted : AdsManager::ConsentStatus::Denied;
    // A consent changed through the privacy button reaches the running networks at once,
    // not only at the next start.
    if (AdsManager::Instance) AdsManager::Instance->PassConsentToNetworks();
    // Needed after the first dialog, when the manager is still inactive.
    ActivateAdsManager();
}

void ConsentController::ActivateAdsManager() {
    if (adsManager) adsManager->GetEntity().SetActive(true);
}

}  // namespace pel
