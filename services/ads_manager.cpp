/*
 * Serves interstitials, rewarded videos and banners by asking the primary network first, on the
 * GooglePlay build only, and falling back to the secondary one. OnCreate claims the single
 * instance, picks the build's placement ids and subscribes to the secondary network; OnStart then
 * starts the primary. Results arrive later as listener calls or events, which update the IsReady
 * flags, request the next load and call the finish callbacks in appRun. Consent, the banner wish
 * and those callbacks live in the static appRun, so they do not depend on one manager object.
 */
#include "services/ads_manager.h"

#include "platform/core/dump.h"
#include "platform/core/log.h"
#include "platform/services/service_registry.h"

namespace pel {

namespace {
// Placeholders of the product's network accounts, in the forms the networks use: a secondary
// app id is 24 lower-case hex digits, a secondary placement the kind, "_ANDROID-" and seven
// digits; the primary game id seven digits, its placements the kind and "_Android".
constexpr const char* kSecondaryAppAndroid = "5f2c8a1e9b3d4c7a6e0f1b2d";
constexpr const char* kSecondaryInterstitialAndroid = "INTERSTITIAL_ANDROID-4823016";
constexpr const char* kSecondaryRewardedAndroid = "REWARDED_ANDROID-4823017";
constexpr const char* kSecondaryAppAmazon = "a71d03e5c94b28f6d1e7092c";
constexpr const char* kSecondaryInterstitialAmazon = "INTERSTITIAL_ANDROID-7391542";
constexpr const char* kSecondaryRewardedAmazon = "REWARDED_ANDROID-7391543";
constexpr const char* kPrimaryGameId = "3819274";
constexpr const char* kPrimaryBanner = "Banner_Android";
constexpr const char* kPrimaryInterstitial = "Interstitial_Android";
constexpr const char* kPrimaryRewarded = "Rewarded_Android";
}  // namespace

// Runs during static initialisation, before a manager exists, which works because BuildPlatform is
// static and reads only build macros.
AdsManager::AppRun::AppRun()
    : mobilePlatform(BuildPlatform()),
      secondaryAppIDAndroid(kSecondaryAppAndroid),
      secondaryInterstitialIDAndroid(kSecondaryInterstitialAndroid),
      secondaryRewardedIDAndroid(kSecondaryRewardedAndroid),
      secondaryAppIDAmazon(kSecondaryAppAmazon),
      secondaryInterstitialIDAmazon(kSecondaryInterstitialAmazon),
      secondaryRewardedIDAmazon(kSecondaryRewardedAmazon) {}

AdsManager::AppRun AdsManager::appRun;

namespace {
// The comma expression runs both registrations while the program's statics are initialised and
// then yields true. It has to stay below the definition of appRun: statics in one source are
// initialised from top to bottom, so appRun is fully built when it is handed over.
const bool kStaticsReset =
    (Engine::ResetOnAppStart(AdsManager::appRun), Engine::ResetOnAppStart(AdsManager::Instance), true);
}  // namespace

// The platform is fixed when compiling; a build that defines neither store macro counts as
// GooglePlay.
AdsManager::MobilePlatform AdsManager::BuildPlatform() {
#if defined(PELMORIX_STORE_Amazon)
    return MobilePlatform::Amazon;
#elif defined(PELMORIX_STORE_China)
    return MobilePlatform::China;
#else
    return MobilePlatform::GooglePlay;
#endif
}

const char* PlatformName(AdsManager::MobilePlatform p) {
    // There is no default case, so compilers can warn when an enumerator is added without a name.
    // The return after the switch covers a value outside the enumeration.
    switch (p) {
        case AdsManager::MobilePlatform::GooglePlay: return "GooglePlay";
        case AdsManager::MobilePlatform::Amazon: return "Amazon";
        case AdsManager::MobilePlatform::China: return "China";
    }
    return "GooglePlay";
}

const char* StatusName(AdsManager::ConsentStatus s) {
    switch (s) {
        case AdsManager::ConsentStatus::Undefined: return "Undefined";
        case AdsManager::ConsentStatus::Accepted: return "Accepted";
        case AdsManager::ConsentStatus::Denied: return "Denied";
    }
    return "Undefined";
}

AdsManager::AdsManager()
    : gameId(kPrimaryGameId),
      PrimaryBannerId(kPrimaryBanner),
      PrimaryInterstitialId(kPrimaryInterstitial),
      PrimaryRewardedID(kPrimaryRewarded) {
    (void)kStaticsReset;
}

// The network is looked up through the engine's registry on each call, so the manager keeps no
// reference of its own to it.
PrimaryAdsNetwork& AdsManager::Primary() { return ServiceRegistry::Of(GetEngine()).PrimaryAds(); }
SecondaryAdsNetwork& AdsManager::Secondary() { return ServiceRegistry::Of(GetEngine()).SecondaryAds(); }

float AdsManager::Now() const { return static_cast<float>(GetTime().RealTimeSinceStart()); }

// Lifecycle -----------------------------------------------------------------------------------

void AdsManager::OnCreate() {
    // A second manager removes its own entity and leaves before it subscribes. Its subscriptions
    // stay inactive, so its OnDestroy leaves the networks' events alone.
    if (Instance && Instance.Get() != this) {
        GetEngine().Destroy(GetEntity());
        return;
    }
    GetEntity().SurviveSceneLoads();
    Instance = this;

    // Entering the three ids up front makes them appear in DumpFields before a load has finished.
    IsReady[PrimaryInterstitialId] = false;
    IsReady[PrimaryRewardedID] = false;
    IsReady[PrimaryBannerId] = false;

    // The ids must be chosen before Initialize and before the secondary handlers run, since those
    // handlers compare incoming placement ids with these fields. China takes the default branch.
    switch (appRun.mobilePlatform) {
        case MobilePlatform::GooglePlay:
            secondaryAppID = appRun.secondaryAppIDAndroid;
            secondaryInterstitialID = appRun.secondaryInterstitialIDAndroid;
            secondaryRewardedID = appRun.secondaryRewardedIDAndroid;
            break;
        case MobilePlatform::Amazon:
            secondaryAppID = appRun.secondaryAppIDAmazon;
            secondaryInterstitialID = appRun.secondaryInterstitialIDAmazon;
            secondaryRewardedID = appRun.secondaryRewardedIDAmazon;
            break;
        default:
            secondaryAppID = appRun.secondaryAppIDChina;
            secondaryInterstitialID = appRun.secondaryInterstitialIDChina;
            secondaryRewardedID = appRun.secondaryRewardedIDChina;
            break;
    }

    SecondaryAdsNetwork& secondary = Secondary();
    secondary.EnableLogging(false);
    secondary.Initialize(secondaryAppID);
    PassConsentToSecondary();

    Subscriptions& subs = subscriptions_;
    // The handlers capture this, so each returned token is kept for OnDestroy; a subscription left
    // behind would call into a destroyed manager.
    subs.initialised = secondary.Initialised.Subscribe([this]() { OnSecondaryInitialised(); });
    subs.rewarded = secondary.AdRewarded.Subscribe([this](const std::string& id) { OnSecondaryAdRewarded(id); });
    subs.prepared = secondary.PlacementPrepared.Subscribe(
        [this](const std::string& id, const std::string& extra) { OnSecondaryPlacementPrepared(id, extra); });
    subs.ended = secondary.AdEnded.Subscribe([this](const std::string& id) { OnSecondaryAdEnded(id); });
    subs.active = true;
}

void AdsManager::OnStart() {
    // Amazon and China builds do not start the primary network here. Consent is passed before
    // Initialize so that the network already has it when it starts, and this object is the
    // listener that gets the result.
    if (appRun.mobilePlatform != MobilePlatform::GooglePlay) return;
    PassConsentToPrimary();
    Primary().Initialize(gameId, testMode, this);
}

void AdsManager::OnDestroy() {
    Subscriptions& subs = subscriptions_;
    // Clearing the flag afterwards makes a repeated call harmless: the tokens are given back once.
    if (subs.active) {
        SecondaryAdsNetwork& secondary = Secondary();
        secondary.Initialised.Unsubscribe(subs.initialised);
        secondary.AdRewarded.Unsubscribe(subs.rewarded);
        secondary.PlacementPrepared.Unsubscribe(subs.prepared);
        secondary.AdEnded.Unsubscribe(subs.ended);
        subs.active = false;
    }
}

void AdsManager::PauseChange(bool paused) {
    if (paused) Secondary().OnPause();
    else Secondary().OnResume();
}

// Consent --------------------------------------------------------------------------------------

void AdsManager::PassConsentToSecondary() {
    // An undefined consent sends nothing, so the network is not told of a choice the player has
    // not made.
    switch (appRun.consentStatus) {
        case ConsentStatus::Accepted: Secondary().UpdateConsentStatus(SecondaryConsentStatus::Accepted, "1.0"); break;
        case ConsentStatus::Denied: Secondary().UpdateConsentStatus(SecondaryConsentStatus::Denied, "1.0"); break;
        case ConsentStatus::Undefined: break;
    }
}

void AdsManager::PassConsentToPrimary() {
    if (appRun.consentStatus == ConsentStatus::Undefined) return;
    PrimaryMetaData gdpr("gdpr");
    gdpr.Set("consent", appRun.consentStatus == ConsentStatus::Accepted ? "true" : "false");
    Primary().SetMetaData(gdpr);
}

void AdsManager::PassConsentToNetworks() {
    PassConsentToSecondary();
    // Same platform condition as in OnStart, so the primary network hears of consent only in the
    // build that starts it.
    if (appRun.mobilePlatform == MobilePlatform::GooglePlay) PassConsentToPrimary();
}

// Operations -----------------------------------------------------------------------------------

AdsManager::TestLab AdsManager::QueryTestLab() {
    // Amazon builds answer No without asking the host. Elsewhere the first successful read is kept
    // for this manager's lifetime, while a failed one is not stored, so the next call tries again.
    if (appRun.mobilePlatform == MobilePlatform::Amazon) return TestLab::No;
    if (!_testLabStatusFetched) {
        AndroidHost& host = ServiceRegistry::Of(GetEngine()).Host();
        ContentResolver* resolver = host.CurrentActivityContentResolver();
        if (!resolver) return TestLab::QueryFailed;
        SystemSettingRead read = host.SystemSettingsGetString(*resolver, appRun.testLabSettingKey);
        if (!read.ok) return TestLab::QueryFailed;
        // A successful read without a value counts as No, as does text other than exactly "true";
        // "1" or "True" also gives No, and that answer is cached.
        _isTestLab = read.value.has_value() && *read.value == "true";
        _testLabStatusFetched = true;
    }
    return _isTestLab ? TestLab::Yes : TestLab::No;
}

// A failed query also gives false here; ShowInterstitial and PlayRewardedVideo use QueryTestLab
// directly because they treat failure differently from No.
bool AdsManager::IsTestLab() { return QueryTestLab() == TestLab::Yes; }

bool AdsManager::ShowInterstitial() {
    // Both a test lab device and a failed query refuse the advert.
    if (QueryTestLab() != TestLab::No) return false;
    // With the default of -90, a call at 0 s gives 90, which is not below 90, so the first advert
    // need not wait. After one that ended at 200 s, a call at 250 s gives 50 and is refused,
    // unless doNotSkipInterstitial is set, which switches the interval off.
    const double sinceLast = GetTime().RealTimeSinceStart() - static_cast<double>(lastInterstitialTime);
    if (sinceLast < interstitialSkipTime && !doNotSkipInterstitial) return false;
    if (appRun.mobilePlatform != MobilePlatform::Amazon && appRun.mobilePlatform != MobilePlatform::China &&
        Primary().IsInitialized() && IsReady[PrimaryInterstitialId]) {
        // True means only that a show was requested; OnPrimaryAdsShowComplete or
        // OnPrimaryAdsShowFailure brings the result later.
        Primary().Show(PrimaryInterstitialId, this);
        return true;
    }
    SecondaryAdsNetwork& secondary = Secondary();
    if (secondary.IsInitialized() && secondary.IsAdvertAvailable(secondaryInterstitialID)) {
        secondary.PlayAd(secondaryInterstitialID);
        return true;
    }
    return false;
}

bool AdsManager::PlayRewardedVideo() {
    switch (QueryTestLab()) {
        case TestLab::QueryFailed: return false;
        case TestLab::Yes:
            // On a test lab device the reward is granted without a video, and the callback runs
            // before this method returns. The local copy keeps the function alive even if the
            // handler replaces or clears the one in appRun.
            if (auto finish = appRun.OnRewardedVideoFinish) finish(true);
            return true;
        case TestLab::No: break;
    }
    if (appRun.mobilePlatform != MobilePlatform::Amazon && appRun.mobilePlatform != MobilePlatform::China &&
        Primary().IsInitialized() && IsReady[PrimaryRewardedID]) {
        Primary().Show(PrimaryRewardedID, this);
        return true;
    }
    SecondaryAdsNetwork& secondary = Secondary();
    if (secondary.IsInitialized() && secondary.IsAdvertAvailable(secondaryRewardedID)) {
        secondary.PlayAd(secondaryRewardedID);
        return true;
    }
    return false;
}

bool AdsManager::IsRewardedVideoReady() {
    // Follows the order PlayRewardedVideo uses: a primary video that is not ready does not settle
    // the answer, the secondary network is asked next.
    if (Primary().IsInitialized() && IsReady[PrimaryRewardedID]) return true;
    SecondaryAdsNetwork& secondary = Secondary();
    if (secondary.IsInitialized()) return secondary.IsAdvertAvailable(secondaryRewardedID);
    return false;
}

void AdsManager::RequestBanner() {
    switch (appRun.mobilePlatform) {
        case MobilePlatform::Amazon: appRun.hideBanner = false; break;
        case MobilePlatform::GooglePlay:
            // The wish is recorded even when no banner is loaded yet; OnPrimaryAdsAdLoaded reads
            // it and shows the banner once it arrives.
            appRun.hideBanner = false;
            if (Primary().IsInitialized() && Primary().BannerIsLoaded()) {
                Primary().BannerSetPosition(appRun.bannerPosition);
                Primary().BannerShow(PrimaryBannerId);
            }
            break;
        case MobilePlatform::China: break;
    }
}

void AdsManager::HideBanner() {
    switch (appRun.mobilePlatform) {
        case MobilePlatform::Amazon: appRun.hideBanner = true; break;
        case MobilePlatform::GooglePlay:
            // Besides hiding a visible banner, the flag keeps one that finishes loading later from
            // being shown.
            appRun.hideBanner = true;
            Primary().BannerHide(false);
            break;
        case MobilePlatform::China: break;
    }
}

// The id is taken by value because the coroutine outlives the listener call that started it; a
// reference to that call's argument could dangle after the wait.
Routine AdsManager::AdRetryLoad(std::string placementId, float time) {
    co_await WaitSeconds(time);
    Primary().Load(placementId, this);
}

// Primary network results ----------------------------------------------------------------------

void AdsManager::OnInitializationComplete() {
    Log::Info("Primary ads initialization complete.");
    if (InterstitialEnabled) Primary().Load(PrimaryInterstitialId, this);
    if (rewadedVideoEnabled) Primary().Load(PrimaryRewardedID, this);
    if (BannerEnabled) Primary().Load(PrimaryBannerId, this);
}

// No load is requested, so the primary ready flags stay down and show requests go on to the
// secondary network.
void AdsManager::OnInitializationFailed(PrimaryInitializationError error, const std::string& message) {
    Log::Info("Primary ads initialization failed: {} - {}", ErrorName(error), message);
}

void AdsManager::OnPrimaryAdsAdLoaded(const std::string& placementId) {
    Log::Info("Ad Loaded: {}", placementId);
    IsReady[placementId] = true;
    if (placementId == PrimaryBannerId) {
        Log::Info("Banner Loaded");
        // The wish may have changed while the banner was loading, so it is read now rather than
        // when the load was requested.
        if (appRun.hideBanner) {
            HideBanner();
        } else {
            Primary().BannerSetPosition(appRun.bannerPosition);
            Primary().BannerShow(PrimaryBannerId);
        }
    }
}

void AdsManager::OnPrimaryAdsFailedToLoad(const std::string& placementId, PrimaryLoadError error,
                                          const std::string& message) {
    Log::Info("Error loading Ad Unit: {} - {} - {}", placementId, ErrorName(error), message);
    IsReady[placementId] = false;
    // Each failed load schedules the next attempt, so retries go on for as long as loading fails:
    // a failure at 10 s of game time leads to a new load at about 70 s.
    StartRoutine(AdRetryLoad(placementId, 60.f));
}

void AdsManager::OnPrimaryAdsShowFailure(const std::string& placementId, PrimaryShowError error,
                                         const std::string& message) {
    Log::Info("Error showing Ad Unit {}: {} - {}", placementId, ErrorName(error), message);
    // Lowering the flag sends requests made during the two-second wait to the secondary network
    // instead of the placement that just failed.
    IsReady[placementId] = false;
    StartRoutine(AdRetryLoad(placementId, 2.f));
}

void AdsManager::OnPrimaryAdsShowStart(const std::string&) {}
void AdsManager::OnPrimaryAdsShowClick(const std::string&) {}

void AdsManager::OnPrimaryAdsShowComplete(const std::string& placementId, PrimaryShowCompletionState state) {
    Log::Info("Ad Show Complete: {}", placementId);
    if (placementId == PrimaryInterstitialId) {
        // The interval counts from the end of the advert, and is set before the callback so that a
        // handler asking for another one is measured against the new time.
        lastInterstitialTime = Now();
        if (auto finish = appRun.OnInterstitialFinish) finish();
        IsReady[placementId] = false;
        Primary().Load(placementId, this);
    } else if (placementId == PrimaryRewardedID) {
        // Only the Completed state earns the reward; other states report false. A banner id
        // matches neither branch and changes nothing.
        if (auto finish = appRun.OnRewardedVideoFinish) finish(state == PrimaryShowCompletionState::Completed);
        IsReady[placementId] = false;
        Primary().Load(placementId, this);
    }
}

// Secondary network handlers -------------------------------------------------------------------

void AdsManager::OnSecondaryInitialised() {
    if (InterstitialEnabled) Secondary().LoadAd(secondaryInterstitialID);
    if (rewadedVideoEnabled) Secondary().LoadAd(secondaryRewardedID);
}

// The reward is reported from this event and not from OnSecondaryAdEnded, which receives only an
// id and cannot tell whether a reward was earned.
void AdsManager::OnSecondaryAdRewarded(const std::string& placementId) {
    if (placementId != secondaryRewardedID) return;
    if (auto finish = appRun.OnRewardedVideoFinish) finish(true);
}

// No ready flag is kept for this network; the show methods ask IsAdvertAvailable at the moment of
// need.
void AdsManager::OnSecondaryPlacementPrepared(const std::string& placementId, const std::string&) {
    Log::Info("Ad Prepared - placementID {}", placementId);
}

void AdsManager::OnSecondaryAdEnded(const std::string& placementId) {
    Log::Info("Ad finished - placementID {}, is completed view:True", placementId);
    if (placementId == secondaryInterstitialID) {
        lastInterstitialTime = Now();
        if (auto finish = appRun.OnInterstitialFinish) finish();
        // Requests the next advert as soon as this one has ended, so that a later request can find
        // one available.
        Secondary().LoadAd(placementId);
    } else if (placementId == secondaryRewardedID) {
        Secondary().LoadAd(placementId);
    }
}

void AdsManager::DumpFields(FieldSink& out) const {
    out.Field("mobilePlatform", PlatformName(appRun.mobilePlatform));
    out.Field("consentStatus", StatusName(appRun.consentStatus));
    out.Field("hideBanner", appRun.hideBanner);
    out.Field("doNotSkipInterstitial", doNotSkipInterstitial);
    out.Field("lastInterstitialTime", lastInterstitialTime);
    // This is the cached answer, so it reads false until a query has succeeded.
    out.Field("isTestLab", _isTestLab);
    // The map is sorted by id, so the dump order is stable; a loaded banner appears as
    // "IsReady.Banner_Android" with true.
    for (const auto& [id, ready] : IsReady) out.Field("IsReady." + id, ready);
}

}  // namespace pel
