#pragma once
// The app's single, persistent gateway to advertising over the primary and the secondary ads
// networks. Its entity sits in the menu scene, inactive, until the consent controller has
// settled `consentStatus` and switches it on.
//
// Games call ShowInterstitial(), PlayRewardedVideo(), IsRewardedVideoReady(), RequestBanner()
// and HideBanner() through `AdsManager::Instance`, and learn the outcome through the static
// callbacks OnInterstitialFinish and OnRewardedVideoFinish.

#include <functional>
#include <map>
#include <string>

#include "platform/core/engine.h"
#include "platform/services/android_host.h"
#include "platform/services/primary_ads.h"

namespace pel {

class PrimaryAdsNetwork;
class SecondaryAdsNetwork;

class AdsManager : public Component,
                   public PrimaryInitializationListener,
                   public PrimaryLoadListener,
                   public PrimaryShowListener {
public:
    enum class MobilePlatform { GooglePlay = 0, Amazon = 1, China = 2 };
    enum class ConsentStatus { Undefined = 0, Accepted = 1, Denied = 2 };

    // What lives for the app run: one copy, put back to these defaults by assignment at each
    // app start (Engine::ResetOnAppStart). The placeholder account ids are set in the
    // constructor (ads_manager.cpp), everything else here.
    struct AppRun {
        AppRun();
        MobilePlatform mobilePlatform;  // the store build (PELMORIX_STORE)
        std::string secondaryAppIDAndroid;
        std::string secondaryInterstitialIDAndroid;
        std::string secondaryRewardedIDAndroid;
        std::string secondaryAppIDAmazon;
        std::string secondaryInterstitialIDAmazon;
        std::string secondaryRewardedIDAmazon;
        std::string secondaryAppIDChina;
        std::string secondaryInterstitialIDChina;
        std::string secondaryRewardedIDChina;
        bool hideBanner = false;
        BannerPosition bannerPosition = BannerPosition::BottomCenter;
        ConsentStatus consentStatus = ConsentStatus::Undefined;
        std::function<void(bool)> OnRewardedVideoFinish;
        std::function<void()> OnInterstitialFinish;
        // The system setting that the analytics provider's device test lab sets on its devices.
        std::string testLabSettingKey = kDefaultTestLabSettingKey;
    };
    static AppRun appRun;
    static inline Ref<AdsManager> Instance;

    // The store build this program was compiled for.
    static MobilePlatform BuildPlatform();

    // Instance fields (the scene may set the marked ones).
    std::string gameId;
    bool testMode = false;
    std::string PrimaryBannerId;
    std::string PrimaryInterstitialId;
    std::string PrimaryRewardedID;
    std::string secondaryAppID;
    std::string secondaryInterstitialID;
    std::string secondaryRewardedID;
    bool InterstitialEnabled = true;    // scene may set
    bool BannerEnabled = false;         // scene may set
    bool doNotSkipInterstitial = true;  // scene may set
    bool rewadedVideoEnabled = true;    // scene may set
    std::map<std::string, bool> IsReady;
    float lastInterstitialTime = -90.f;  // scene may set
    static constexpr float interstitialSkipTime = 90.f;
    bool _testLabStatusFetched = false;
    bool _isTestLab = false;

    AdsManager();

    bool ShowInterstitial();
    bool PlayRewardedVideo();
    bool IsRewardedVideoReady();
    void RequestBanner();
    void HideBanner();
    bool IsTestLab();
    // Passes `consentStatus` to both networks as start-up does (a consent changed while the
    // manager runs takes effect at once).
    void PassConsentToNetworks();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void PauseChange(bool paused) override;
    void DumpFields(FieldSink& out) const override;

    // Primary network results.
    void OnInitializationComplete() override;
    void OnInitializationFailed(PrimaryInitializationError error, const std::string& message) override;
    void OnPrimaryAdsAdLoaded(const std::string& placementId) override;
    void OnPrimaryAdsFailedToLoad(const std::string& placementId, PrimaryLoadError error,
                                  const std::string& message) override;
    void OnPrimaryAdsShowFailure(const std::string& placementId, PrimaryShowError error,
                                 const std::string& message) override;
    void OnPrimaryAdsShowStart(const std::string& placementId) override;
    void OnPrimaryAdsShowClick(const std::string& placementId) override;
    void OnPrimaryAdsShowComplete(const std::string& placementId, PrimaryShowCompletionState state) override;

    // Waits `time` seconds of game time, then loads the placement again.
    Routine AdRetryLoad(std::string placementId, float time);

private:
    enum class TestLab { No, Yes, QueryFailed };
    TestLab QueryTestLab();
    PrimaryAdsNetwork& Primary();
    SecondaryAdsNetwork& Secondary();
    void PassConsentToSecondary();
    void PassConsentToPrimary();
    float Now() const;

    // Secondary network handlers.
    void OnSecondaryInitialised();
    void OnSecondaryAdRewarded(const std::string& placementId);
    void OnSecondaryPlacementPrepared(const std::string& placementId, const std::string& extra);
    void OnSecondaryAdEnded(const std::string& placementId);

    // The secondary network's event subscriptions; a copy of the manager starts with none.
    struct Subscriptions {
        uint64_t initialised = 0, rewarded = 0, prepared = 0, ended = 0;
        bool active = false;
        Subscriptions() = default;
        Subscriptions(const Subscriptions&) {}
        Subscriptions& operator=(const Subscriptions&) { return *this; }
    };
    Subscriptions subscriptions_;
};

const char* PlatformName(AdsManager::MobilePlatform p);
const char* StatusName(AdsManager::ConsentStatus s);

}  // namespace pel
