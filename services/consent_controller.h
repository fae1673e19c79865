#pragma once
// Settles the advertising consent before any ad network starts and tells the ad manager
// through AdsManager::consentStatus: the stored answer, a dialog where the consent law
// applies, or nothing on the Amazon build. Lives only in the first load of the menu scene;
// the privacy button (ButtonGdpr) reopens its dialog.

#include <string>

#include "platform/core/engine.h"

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

    Ref<AdsManager> adsManager;  // set by the scene: the inactive ad manager to switch on

    // Builds and shows the consent dialog, unless one is already visible.
    void ShowDialog();

    void OnCreate() override;
    void OnStart() override;

private:
    void ShowGdpr();
    void OnGdprDialogClosed();
    void ActivateAdsManager();
};

}  // namespace pel
