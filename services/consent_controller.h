#pragma once
// Settles the advertising consent before any ad network starts and tells the ad manager
// through AdsManager::appRun.consentStatus: the stored answer, a dialog where the consent law
// applies, or nothing on the Amazon build. Lives only in the first load of the menu scene;
// the privacy button (ButtonGdpr) reopens its dialog. The settings panel's "Privacy" row
// reopens the same dialog on any visit (OpenPrivacyChoices), so consent is as easy to
// withdraw as to give.

#include <string>

#include "platform/core/engine.h"
#include "platform/services/consent_kit.h"

namespace pel {

class AdsManager;

class ConsentController : public Component {
public:
    static constexpr const char* ADS_PERSONALIZATION_CONSENT = "Ads";
    static constexpr const char* kSectionTitle = "Ads Personalization";
    static constexpr const char* kSectionDescription =
        "When enabled, you'll see ads that are more relevant to you. Otherwise, you will still receive ads, "
        "but they will no longer be tailored toward you.";
    // The analytics provider's and the ads provider's privacy policies (placeholders).
    static constexpr const char* kAnalyticsPrivacyPolicy = "https://policies.example.com/analytics/privacy";
    static constexpr const char* kAdsPrivacyPolicy = "https://policies.example.com/ads/privacy";
    // How the dialog names the two links.
    static constexpr const char* kAnalyticsPolicyCaption = "Privacy policy";
    static constexpr const char* kAdsPolicyCaption = "Our partners";

    Ref<AdsManager> adsManager;  // set by the scene: the inactive ad manager to switch on

    // Builds and shows the consent dialog, unless one is already visible.
    void ShowDialog();

    // The dialog: the "Ads" section with its toggle on, then the two policy links.
    static ConsentDialog MakeDialog();
    // Privacy choices can be changed: not on the Amazon build, and where the consent law applies.
    static bool PrivacyChoicesOffered(Engine& engine);
    // Opens the consent dialog at any visit to the menu: through this run's controller while it
    // lives, else on its own. On close the answer settles consentStatus and reaches both ad
    // networks at once.
    static void OpenPrivacyChoices(Engine& engine);

    void OnCreate() override;
    void OnStart() override;

private:
    void ShowGdpr();
    void OnGdprDialogClosed();
    void ActivateAdsManager();
    // The stored "Ads" answer into AdsManager::appRun.consentStatus, and to the running networks.
    static void ApplyStoredAnswer(Engine& engine);
};

}  // namespace pel
