// The ad manager over fake networks that record every call in order.
#include <string>
#include <vector>

#include "services/ads_manager.h"
#include "tests/services/services_fixture.h"

namespace pel::test {
namespace {

using Platform = AdsManager::MobilePlatform;
using Consent = AdsManager::ConsentStatus;

// Drives one AdsManager in a running three-scene engine and compares what reaches the recording
// fakes with exact call lists. BootWith sets the static appRun state, boots and steps once so that
// the manager has started. The tests then act as the ad networks, calling the manager's listener
// methods or raising the secondary network's events. Results are read from log.calls, the captured
// log lines and the callbacks held in appRun. The call log keeps growing from boot onwards, so
// tests that compare it exactly clear it first, except StartUp, which checks the boot calls
// themselves.
BuildList ManagerScenes(std::function<void(AdsManager&)> init = {}) {
    BuildList l;
    l.Add({0, "Boot", "scenes/Boot", [](SceneBuilder&) {}});
    // The builder keeps its own copy of init because it outlives this function and runs again on
    // each load of scene 1. Such a load therefore makes a second manager, which the duplicate test
    // relies on.
    l.Add({1, "Menu", "scenes/Menu", [init](SceneBuilder& s) {
               auto& m = s.Create("AdsManager").Add<AdsManager>();
               // Runs before the manager's OnStart, so switches such as BannerEnabled are set by
               // the time it starts. Calling an empty std::function would throw, hence the test.
               if (init) init(m);
           }});
    l.Add({2, "Game", "scenes/Game", [](SceneBuilder& s) { s.Create("Game"); }});
    return l;
}

// True when s is exactly from + count characters long and everything after the first `from`
// characters is in the alphabet. The length check comes first because find_first_not_of also
// returns npos for a tail that is too short or absent. The first `from` characters are not
// examined; callers with a prefix check it through StartsWith.
bool AllOf(const std::string& s, size_t from, size_t count, const char* alphabet) {
    if (s.size() != from + count) return false;
    return s.find_first_not_of(alphabet, from) == std::string::npos;
}
// Searching backwards from position 0 can match only at the very start, so a prefix found later in
// the string does not count.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

class AdsManagerTest : public ServicesTest {
protected:
    // Can be called more than once in a test; loops use it to get a fresh manager for each value.
    // The ASSERT at the end leaves only this helper, not the calling test.
    void BootWith(Platform platform, Consent consent = Consent::Accepted, std::function<void(AdsManager&)> init = {}) {
        Boot(ManagerScenes(std::move(init)), [&] {
            AdsManager::appRun.mobilePlatform = platform;
            AdsManager::appRun.consentStatus = consent;
        });
        Step();  // OnStart
        ASSERT_TRUE(AdsManager::Instance);
    }
    // Looks the instance up on each call, so it stays right after a second BootWith. It needs a
    // live manager: once that is destroyed, Instance is empty.
    AdsManager& Manager() { return *AdsManager::Instance; }
    // The primary network finished initialising and loaded these placements.
    void PrimaryLoaded(std::initializer_list<std::string> ids) {
        // Sets the fake's flag directly instead of completing the initialisation through its
        // listener, which would make the manager request loads and add primary.Load lines to the
        // log.
        primary->initialized = true;
        for (const auto& id : ids) Manager().OnPrimaryAdsAdLoaded(id);
    }
    // Lists the primary shows first and then the secondary ones, whatever order they happened in.
    // That is enough for tests that expect one show or none, but it cannot prove an order between
    // networks.
    std::vector<std::string> Shows() const {
        auto out = log.Starting("primary.Show ");
        for (auto& c : log.Starting("secondary.PlayAd")) out.push_back(c);
        return out;
    }
    int interstitialFinishes = 0;
    // Keeps the argument of each call, so a test can tell a callback that never came (empty) from
    // a view that earned nothing ({false}).
    std::vector<bool> rewardedFinishes;
    void WatchCallbacks() {
        AdsManager::appRun.OnInterstitialFinish = [this] { ++interstitialFinishes; };
        AdsManager::appRun.OnRewardedVideoFinish = [this](bool completed) { rewardedFinishes.push_back(completed); };
    }
};

// Serving order ------------------------------------------------------------------------------

struct ServeCase {
    // Also becomes the test's name in gtest, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char* name;
    Platform platform;
    bool rewarded;
    bool primaryReady;
    bool secondaryReady;
    const char* expectedShow;  // empty: nothing shown
};
// gtest finds this by argument-dependent lookup and prints the case name on failure instead of the
// raw bytes of the struct.
void PrintTo(const ServeCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only GetParam. TestWithParam would bring in a second ::testing::Test
// base beside the one the fixture already has.
class ServingOrder : public AdsManagerTest, public ::testing::WithParamInterface<ServeCase> {};

TEST_P(ServingOrder, FirstReadyNetworkOfTheStoreBuildServes) {
    const ServeCase& c = GetParam();
    BootWith(c.platform);
    AdsManager& m = Manager();
    if (c.primaryReady) {
        // Even where the primary network is never initialised, a loaded table must not make
        // the Amazon and China builds use it.
        primary->initialized = true;
        // Writes the readiness table directly, so the case depends only on how the manager picks a
        // network and not on the load callbacks.
        m.IsReady[c.rewarded ? m.PrimaryRewardedID : m.PrimaryInterstitialId] = true;
    }
    if (c.secondaryReady) {
        secondary->initialized = true;
        // The id comes from the manager because it differs by store: the rewarded one ends in
        // 4823017 for Google Play and in 7391543 for Amazon.
        secondary->available.insert(c.rewarded ? m.secondaryRewardedID : m.secondaryInterstitialID);
    }
    const bool shown = c.rewarded ? m.PlayRewardedVideo() : m.ShowInterstitial();
    const std::string expected = c.expectedShow;
    // The return value and the recorded call must agree: true goes with exactly one show on the
    // expected network, false with no show at all.
    EXPECT_EQ(shown, !expected.empty());
    if (expected.empty()) EXPECT_TRUE(Shows().empty());
    else EXPECT_EQ(Shows(), std::vector<std::string>{expected});
}

// Google Play tries the primary network and falls back to the secondary. For Amazon and China the
// telling rows have the primary ready and the secondary not: AmazonRewardedNeverPrimary sets the
// table entry for Rewarded_Android, yet PlayRewardedVideo must return false and show nothing.
INSTANTIATE_TEST_SUITE_P(
    AllBuildsBothKinds, ServingOrder,
    ::testing::Values(
        ServeCase{"GooglePlayInterstitialPrimaryFirst", Platform::GooglePlay, false, true, true, "primary.Show Interstitial_Android"},
        ServeCase{"GooglePlayInterstitialPrimaryOnly", Platform::GooglePlay, false, true, false, "primary.Show Interstitial_Android"},
        ServeCase{"GooglePlayInterstitialElseSecondary", Platform::GooglePlay, false, false, true, "secondary.PlayAd INTERSTITIAL_ANDROID-4823016"},
        ServeCase{"GooglePlayInterstitialNone", Platform::GooglePlay, false, false, false, ""},
        ServeCase{"GooglePlayRewardedPrimaryFirst", Platform::GooglePlay, true, true, true, "primary.Show Rewarded_Android"},
        ServeCase{"GooglePlayRewardedElseSecondary", Platform::GooglePlay, true, false, true, "secondary.PlayAd REWARDED_ANDROID-4823017"},
        ServeCase{"GooglePlayRewardedNone", Platform::GooglePlay, true, false, false, ""},
        ServeCase{"AmazonInterstitialSecondaryOnly", Platform::Amazon, false, true, true, "secondary.PlayAd INTERSTITIAL_ANDROID-7391542"},
        ServeCase{"AmazonInterstitialNeverPrimary", Platform::Amazon, false, true, false, ""},
        ServeCase{"AmazonRewardedSecondaryOnly", Platform::Amazon, true, true, true, "secondary.PlayAd REWARDED_ANDROID-7391543"},
        ServeCase{"AmazonRewardedNeverPrimary", Platform::Amazon, true, true, false, ""},
        ServeCase{"ChinaInterstitialSecondaryEmptyIds", Platform::China, false, true, true, "secondary.PlayAd "},
        ServeCase{"ChinaInterstitialNeverPrimary", Platform::China, false, true, false, ""},
        ServeCase{"ChinaRewardedSecondaryEmptyIds", Platform::China, true, true, true, "secondary.PlayAd "},
        ServeCase{"ChinaRewardedNeverPrimary", Platform::China, true, true, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, NothingReadyReturnsFalseWithoutCallbackRetryOrLog) {
    BootWith(Platform::GooglePlay);
    WatchCallbacks();
    const size_t callsBefore = log.calls.size();
    const size_t linesBefore = Log::Captured().size();
    EXPECT_FALSE(Manager().ShowInterstitial());
    EXPECT_FALSE(Manager().PlayRewardedVideo());
    // Seventy seconds is longer than both retry delays, two seconds after a failed show and sixty
    // after a failed load, so a retry started by either refusal would have appeared by now.
    StepSeconds(70);
    EXPECT_EQ(interstitialFinishes, 0);
    EXPECT_TRUE(rewardedFinishes.empty());
    std::vector<std::string> after(log.calls.begin() + static_cast<std::ptrdiff_t>(callsBefore), log.calls.end());
    // The log is not cleared in this test, so this also shows that booting alone requests no load;
    // loads wait for the network to report that it is initialised.
    EXPECT_TRUE(log.Starting("primary.Load").empty()) << "no retry";
    EXPECT_TRUE(log.Starting("secondary.LoadAd").empty());
    EXPECT_EQ(Log::Captured().size(), linesBefore);
}

TEST_F(AdsManagerTest, RewardedReadinessAsksPrimaryTableThenSecondaryWithoutStoreTest) {
    BootWith(Platform::Amazon);
    AdsManager& m = Manager();
    EXPECT_FALSE(m.IsRewardedVideoReady());
    secondary->initialized = true;
    secondary->available.insert(m.secondaryRewardedID);
    EXPECT_TRUE(m.IsRewardedVideoReady());
    // Empties the secondary side again, so that the last true can come only from the primary
    // table.
    secondary->available.clear();
    primary->initialized = true;
    m.IsReady[m.PrimaryRewardedID] = true;
    EXPECT_TRUE(m.IsRewardedVideoReady()) << "the readiness check makes no store-build test";
}

// Start-up and consent ------------------------------------------------------------------------

struct StartCase {
    const char* name;
    Platform platform;
    Consent consent;
    // The complete call log from boot, in order, not just a selection of it.
    std::vector<std::string> expected;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartUp : public AdsManagerTest, public ::testing::WithParamInterface<StartCase> {};

// Order matters here: the secondary network is initialised before it is told the consent, while
// the primary gets its gdpr metadata before Initialize. Undefined consent sends neither message.
// Since the whole log is compared, an extra or moved call at boot fails the case.
TEST_P(StartUp, PassesConsentToBothNetworksInTheDocumentedForm) {
    const StartCase& c = GetParam();
    BootWith(c.platform, c.consent);
    EXPECT_EQ(log.calls, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ConsentAndBuild, StartUp,
    ::testing::Values(
        StartCase{"GooglePlayAccepted", Platform::GooglePlay, Consent::Accepted,
                  {"secondary.EnableLogging false", "secondary.Initialize 5f2c8a1e9b3d4c7a6e0f1b2d",
                   "secondary.UpdateConsentStatus Accepted 1.0", "primary.SetMetaData gdpr consent=true",
                   "primary.Initialize 3819274 false"}},
        StartCase{"GooglePlayDenied", Platform::GooglePlay, Consent::Denied,
                  {"secondary.EnableLogging false", "secondary.Initialize 5f2c8a1e9b3d4c7a6e0f1b2d",
                   "secondary.UpdateConsentStatus Denied 1.0", "primary.SetMetaData gdpr consent=false",
                   "primary.Initialize 3819274 false"}},
        StartCase{"GooglePlayUndefined", Platform::GooglePlay, Consent::Undefined,
                  {"secondary.EnableLogging false", "secondary.Initialize 5f2c8a1e9b3d4c7a6e0f1b2d",
                   "primary.Initialize 3819274 false"}},
        StartCase{"AmazonNeverStartsPrimary", Platform::Amazon, Consent::Undefined,
                  {"secondary.EnableLogging false", "secondary.Initialize a71d03e5c94b28f6d1e7092c"}},
        StartCase{"ChinaDeniedNeverStartsPrimary", Platform::China, Consent::Denied,
                  {"secondary.EnableLogging false", "secondary.Initialize ",
                   "secondary.UpdateConsentStatus Denied 1.0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, IdentifiersHaveTheDocumentedForms) {
    BootWith(Platform::GooglePlay);
    const AdsManager& m = Manager();
    const char* digits = "0123456789";
    EXPECT_TRUE(AllOf(m.gameId, 0, 7, digits));
    const AdsManager::AppRun& run = AdsManager::appRun;
    for (const std::string* id : {&run.secondaryAppIDAndroid, &run.secondaryAppIDAmazon})
        EXPECT_TRUE(AllOf(*id, 0, 24, "0123456789abcdef")) << *id;
    for (const std::string* id : {&run.secondaryInterstitialIDAndroid, &run.secondaryInterstitialIDAmazon})
        EXPECT_TRUE(StartsWith(*id, "INTERSTITIAL_ANDROID-") && AllOf(*id, 21, 7, digits)) << *id;
    for (const std::string* id : {&run.secondaryRewardedIDAndroid, &run.secondaryRewardedIDAmazon})
        EXPECT_TRUE(StartsWith(*id, "REWARDED_ANDROID-") && AllOf(*id, 17, 7, digits)) << *id;
    EXPECT_EQ(m.PrimaryInterstitialId, "Interstitial_Android");
    EXPECT_EQ(m.PrimaryRewardedID, "Rewarded_Android");
    EXPECT_EQ(m.PrimaryBannerId, "Banner_Android");
    EXPECT_TRUE(run.secondaryAppIDChina.empty() && run.secondaryInterstitialIDChina.empty() &&
                run.secondaryRewardedIDChina.empty());
    // All three placements have an entry from the start, set to false until a load is reported,
    // whether or not the placement is enabled.
    EXPECT_EQ(m.IsReady.size(), 3u);
    for (const auto& [id, ready] : m.IsReady) EXPECT_FALSE(ready) << id;
}

TEST_F(AdsManagerTest, InitialisationLoadsTheEnabledPlacementsInOrder) {
    BootWith(Platform::GooglePlay, Consent::Accepted, [](AdsManager& m) { m.BannerEnabled = true; });
    // The next lines call through this pointer, so a missing listener has to end the test here
    // instead of crashing it.
    ASSERT_NE(primary->initListener, nullptr);
    primary->initialized = true;
    // The fake does not finish initialising by itself; the test reports it, and the manager
    // answers with its loads inside this call.
    primary->initListener->OnInitializationComplete();
    EXPECT_EQ(log.Starting("primary.Load"), (std::vector<std::string>{"primary.Load Interstitial_Android",
                                                                      "primary.Load Rewarded_Android",
                                                                      "primary.Load Banner_Android"}));
    EXPECT_TRUE(Logged("Primary ads initialization complete."));
}

TEST_F(AdsManagerTest, DisabledPlacementsAreNotLoadedAndFailedInitialisationIsNotRetried) {
    BootWith(Platform::GooglePlay, Consent::Accepted, [](AdsManager& m) {
        m.InterstitialEnabled = false;
        m.rewadedVideoEnabled = true;
    });
    primary->initListener->OnInitializationComplete();
    // The banner was not switched on and is missing from the list, so it is off by default, unlike
    // in the test above.
    EXPECT_EQ(log.Starting("primary.Load"), std::vector<std::string>{"primary.Load Rewarded_Android"});
    primary->initListener->OnInitializationFailed(PrimaryInitializationError::InternalError, "down");
    EXPECT_TRUE(Logged("[info] Primary ads initialization failed: INTERNAL_ERROR - down"));
    StepSeconds(5);
    // The one call counted is the one made at boot; the reported failure added no second.
    EXPECT_EQ(log.Count("primary.Initialize 3819274 false"), 1);
}

TEST_F(AdsManagerTest, SecondaryInitialisedLoadsEnabledPlacements) {
    BootWith(Platform::GooglePlay);
    // The secondary network announces itself through events, not a listener object. Both
    // full-screen placements are loaded in response, with the ids of the Google Play build.
    secondary->Initialised.Raise();
    EXPECT_EQ(log.Starting("secondary.LoadAd"), (std::vector<std::string>{"secondary.LoadAd INTERSTITIAL_ANDROID-4823016",
                                                                          "secondary.LoadAd REWARDED_ANDROID-4823017"}));
    secondary->PlacementPrepared.Raise("INTERSTITIAL_ANDROID-4823016", "");
    EXPECT_TRUE(Logged("[info] Ad Prepared - placementID INTERSTITIAL_ANDROID-4823016"));
}

// The 90-second rule -------------------------------------------------------------------------

struct SpacingCase {
    const char* name;
    bool doNotSkip;
    // On the same clock as `now`, in seconds; the rule looks at the difference between the two.
    float last;   // lastInterstitialTime
    double now;   // real time since start
    bool allowed;
};
void PrintTo(const SpacingCase& c, std::ostream* os) { *os << c.name; }

class Spacing : public AdsManagerTest, public ::testing::WithParamInterface<SpacingCase> {};

// The limit is inclusive: with the last ad at 10, a show at 99.9 is 89.9 seconds later and
// refused, while one at 100 is exactly 90 later and allowed. A last time of -90 lets an ad through
// at time 0. With doNotSkipInterstitial set, even half a second is enough.
TEST_P(Spacing, InterstitialsAreSpacedNinetySecondsOnlyWhenTheRuleIsOn) {
    const SpacingCase& c = GetParam();
    BootWith(Platform::GooglePlay);
    PrimaryLoaded({"Interstitial_Android"});
    AdsManager& m = Manager();
    m.doNotSkipInterstitial = c.doNotSkip;
    m.lastInterstitialTime = c.last;
    // Set after the boot, which has already moved the clock, and with no step before the show, so
    // the manager sees exactly this time.
    engine->GetTime().SetRealTime(c.now);
    EXPECT_EQ(m.ShowInterstitial(), c.allowed);
    EXPECT_EQ(log.Has("primary.Show Interstitial_Android"), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, Spacing,
    ::testing::Values(SpacingCase{"FirstOfTheRunAllowed", false, -90.f, 0.0, true},
                      SpacingCase{"After89_9Refused", false, 10.f, 99.9, false},
                      SpacingCase{"After90Allowed", false, 10.f, 100.0, true},
                      SpacingCase{"RuleOffNeverRefuses", true, 10.f, 10.5, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Test lab -----------------------------------------------------------------------------------

TEST_F(AdsManagerTest, TestLabDeviceRefusesInterstitialsAndGrantsRewardsAtOnce) {
    BootWith(Platform::GooglePlay);
    WatchCallbacks();
    host->testLabValue = "true";
    // Both placements are ready, so the refusal below can come only from the test lab answer.
    PrimaryLoaded({"Interstitial_Android", "Rewarded_Android"});
    EXPECT_FALSE(Manager().ShowInterstitial());
    EXPECT_TRUE(rewardedFinishes.empty());
    EXPECT_TRUE(Manager().PlayRewardedVideo());
    // No frame is stepped in between, so the reward must arrive before the call returns. No ad is
    // shown for it.
    EXPECT_EQ(rewardedFinishes, std::vector<bool>{true}) << "called inside PlayRewardedVideo";
    EXPECT_TRUE(Shows().empty());
    EXPECT_TRUE(Manager().IsTestLab());
    // Three operations have needed the answer by now: the interstitial, the rewarded video and
    // IsTestLab itself.
    EXPECT_EQ(host->queries, 1) << "a successful query is asked once per run";
    EXPECT_EQ(log.Starting("host.")[0], "host.SystemSettingsGetString analytics.testlab");
}

TEST_F(AdsManagerTest, OnlyTheExactValueTrueMarksATestLabDevice) {
    for (const char* value : {"TRUE", "1", "true "}) {
        // Each value needs its own boot, because a manager that has had an answer does not ask
        // again and would go on using the first one.
        BootWith(Platform::GooglePlay);
        host->testLabValue = value;
        EXPECT_FALSE(Manager().IsTestLab()) << value;
    }
}

// A failed query is not the same as a "no": neither operation shows an ad or calls back, and the
// failure is not remembered. Each refused call asks once, making two queries. The third succeeds
// and is kept, so the fourth call leaves the count at 3.
TEST_F(AdsManagerTest, FailedTestLabQueryAbandonsTheOperationAndIsAskedAgain) {
    BootWith(Platform::GooglePlay);
    WatchCallbacks();
    PrimaryLoaded({"Interstitial_Android", "Rewarded_Android"});
    host->failQuery = true;
    EXPECT_FALSE(Manager().ShowInterstitial());
    EXPECT_FALSE(Manager().PlayRewardedVideo());
    EXPECT_TRUE(rewardedFinishes.empty());
    EXPECT_TRUE(Shows().empty());
    EXPECT_EQ(host->queries, 2);
    host->failQuery = false;
    EXPECT_TRUE(Manager().ShowInterstitial());
    EXPECT_EQ(host->queries, 3);
    Manager().ShowInterstitial();
    EXPECT_EQ(host->queries, 3);
    EXPECT_TRUE(Manager()._testLabStatusFetched);
}

// The store decides before the host is asked, so even a host that would answer "true" neither
// marks the device nor blocks the interstitial.
TEST_F(AdsManagerTest, AmazonBuildNeverAsksTheTestLabQuery) {
    BootWith(Platform::Amazon);
    host->testLabValue = "true";
    secondary->initialized = true;
    secondary->available.insert(Manager().secondaryInterstitialID);
    EXPECT_FALSE(Manager().IsTestLab());
    EXPECT_TRUE(Manager().ShowInterstitial());
    EXPECT_EQ(host->queries, 0);
}

// Banner -------------------------------------------------------------------------------------

TEST_F(AdsManagerTest, BannerLoadedAfterHideBannerStaysHidden) {
    BootWith(Platform::GooglePlay, Consent::Accepted, [](AdsManager& m) { m.BannerEnabled = true; });
    primary->initialized = true;
    Manager().HideBanner();
    EXPECT_TRUE(AdsManager::appRun.hideBanner);
    // Drops the calls made at boot and by HideBanner, leaving only what the load itself causes.
    log.calls.clear();
    primary->bannerLoaded = true;
    // No load was requested in this test, so the fake is given its listener by hand before it
    // reports one.
    primary->loadListener = &Manager();
    primary->loadListener->OnPrimaryAdsAdLoaded("Banner_Android");
    EXPECT_TRUE(Logged("[info] Banner Loaded"));
    EXPECT_EQ(log.calls, std::vector<std::string>{"primary.BannerHide false"});
    // Staying hidden affects only the display; the placement still counts as loaded, so a later
    // RequestBanner can show it.
    EXPECT_TRUE(Manager().IsReady["Banner_Android"]);
}

TEST_F(AdsManagerTest, BannerRequestedBeforeLoadShowsOnLoadAtBottomCentre) {
    BootWith(Platform::GooglePlay, Consent::Accepted, [](AdsManager& m) { m.BannerEnabled = true; });
    primary->initialized = true;
    // Starts from the hidden state so that the request has a flag to clear. That flag is how the
    // wish to show the banner reaches the later load callback.
    AdsManager::appRun.hideBanner = true;
    log.calls.clear();
    Manager().RequestBanner();
    EXPECT_FALSE(AdsManager::appRun.hideBanner);
    EXPECT_TRUE(log.calls.empty()) << "nothing loaded yet: only the flag";
    primary->bannerLoaded = true;
    Manager().OnPrimaryAdsAdLoaded("Banner_Android");
    // The position is set before the banner is shown. Once it is loaded, RequestBanner makes the
    // same two calls itself, as the second half checks.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"primary.BannerSetPosition BOTTOM_CENTER",
                                                   "primary.BannerShow Banner_Android"}));
    log.calls.clear();
    Manager().RequestBanner();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"primary.BannerSetPosition BOTTOM_CENTER",
                                                   "primary.BannerShow Banner_Android"}));
}

TEST_F(AdsManagerTest, BannerCallsByStoreBuild) {
    for (Platform p : {Platform::Amazon, Platform::China}) {
        BootWith(p);
        primary->initialized = true;
        primary->bannerLoaded = true;
        // The flag is set to the opposite value before each call, so a change can be seen. Amazon
        // goes false to true on HideBanner and true to false on RequestBanner; China leaves it
        // alone both times.
        AdsManager::appRun.hideBanner = false;
        log.calls.clear();
        Manager().HideBanner();
        EXPECT_EQ(AdsManager::appRun.hideBanner, p == Platform::Amazon) << PlatformName(p);
        AdsManager::appRun.hideBanner = true;
        Manager().RequestBanner();
        EXPECT_EQ(AdsManager::appRun.hideBanner, p != Platform::Amazon) << PlatformName(p);
        EXPECT_TRUE(log.calls.empty()) << PlatformName(p) << ": the banner belongs to the Google Play build";
    }
}

// Show results and retries -------------------------------------------------------------------

TEST_F(AdsManagerTest, FinishedInterstitialUpdatesTimeThenCallsBackThenReloads) {
    BootWith(Platform::GooglePlay);
    PrimaryLoaded({"Interstitial_Android"});
    float seenTime = -1.f;
    // Reads the time from inside the callback, which proves it was updated before the game was
    // told. The -1 would remain if the callback never ran.
    AdsManager::appRun.OnInterstitialFinish = [&] { seenTime = AdsManager::Instance->lastInterstitialTime; };
    ASSERT_TRUE(Manager().ShowInterstitial());
    // Separates the end of the ad from its start: the recorded time must be that of the end, so
    // the 90 seconds count from when the ad finished.
    StepSeconds(3);
    log.calls.clear();
    primary->showListener->OnPrimaryAdsShowComplete("Interstitial_Android", PrimaryShowCompletionState::Completed);
    EXPECT_FLOAT_EQ(seenTime, static_cast<float>(engine->GetTime().RealTimeSinceStart()));
    EXPECT_FALSE(Manager().IsReady["Interstitial_Android"]);
    EXPECT_EQ(log.calls, std::vector<std::string>{"primary.Load Interstitial_Android"});
}

TEST_F(AdsManagerTest, FailedShowReloadsAfterTwoSecondsOfGameTimeAndNeverCallsFinish) {
    BootWith(Platform::GooglePlay);
    WatchCallbacks();
    PrimaryLoaded({"Interstitial_Android"});
    ASSERT_TRUE(Manager().ShowInterstitial());
    log.calls.clear();
    primary->showListener->OnPrimaryAdsShowFailure("Interstitial_Android", PrimaryShowError::VideoPlayerError, "broken");
    EXPECT_TRUE(Logged("[info] Error showing Ad Unit Interstitial_Android: VIDEO_PLAYER_ERROR - broken"));
    EXPECT_FALSE(Manager().IsReady["Interstitial_Android"]);
    // With the time scale at 0 only real time passes, so five seconds must not use up any of the
    // two-second delay. After that 1.9 seconds is still too early and 2.1 is past it.
    engine->GetTime().SetTimeScale(0.f);
    StepSeconds(5);
    EXPECT_TRUE(log.calls.empty()) << "a paused game delays the retry";
    engine->GetTime().SetTimeScale(1.f);
    StepSeconds(1.9);
    EXPECT_TRUE(log.calls.empty());
    StepSeconds(0.2);
    EXPECT_EQ(log.calls, std::vector<std::string>{"primary.Load Interstitial_Android"});
    EXPECT_EQ(interstitialFinishes, 0);
}

TEST_F(AdsManagerTest, FailedLoadRetriesEverySixtySecondsWithoutLimit) {
    BootWith(Platform::GooglePlay);
    primary->initialized = true;
    // Completing the initialisation requests the first loads, and through them the fake gets the
    // loadListener used below.
    primary->initListener->OnInitializationComplete();
    // Three rounds show that a retry which fails starts a new full wait. Each checks both sides of
    // the limit: nothing after 59.9 seconds, exactly one load after 60.1.
    for (int round = 0; round < 3; ++round) {
        log.calls.clear();
        primary->loadListener->OnPrimaryAdsFailedToLoad("Rewarded_Android", PrimaryLoadError::NoFill, "none");
        StepSeconds(59.9);
        EXPECT_TRUE(log.calls.empty()) << "round " << round;
        StepSeconds(0.2);
        EXPECT_EQ(log.calls, std::vector<std::string>{"primary.Load Rewarded_Android"}) << "round " << round;
    }
    EXPECT_TRUE(Logged("[info] Error loading Ad Unit: Rewarded_Android - NO_FILL - none"));
}

TEST_F(AdsManagerTest, RetriesSurviveSceneLoads) {
    BootWith(Platform::GooglePlay);
    primary->initialized = true;
    // The failure comes before the scene change, so the sixty-second wait has to carry on in the
    // new scene. The active index is checked too, to prove that the scene really changed.
    Manager().OnPrimaryAdsFailedToLoad("Interstitial_Android", PrimaryLoadError::Timeout, "slow");
    engine->LoadScene(2);
    log.calls.clear();
    StepSeconds(60.1);
    EXPECT_EQ(engine->ActiveSceneIndex(), 2);
    EXPECT_EQ(log.calls, std::vector<std::string>{"primary.Load Interstitial_Android"});
}

struct RewardCase {
    const char* name;
    PrimaryShowCompletionState state;
    bool completed;
};
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class PrimaryReward : public AdsManagerTest, public ::testing::WithParamInterface<RewardCase> {};

// A primary show that ends always reports back: Skipped and Unknown call the callback once with
// false. The placement is reloaded at once whatever the state, without the delay that follows a
// failed show.
TEST_P(PrimaryReward, OnlyACompletedShowEarnsTheReward) {
    BootWith(Platform::GooglePlay);
    WatchCallbacks();
    PrimaryLoaded({"Rewarded_Android"});
    ASSERT_TRUE(Manager().PlayRewardedVideo());
    log.calls.clear();
    primary->showListener->OnPrimaryAdsShowComplete("Rewarded_Android", GetParam().state);
    EXPECT_EQ(rewardedFinishes, std::vector<bool>{GetParam().completed});
    EXPECT_EQ(interstitialFinishes, 0);
    EXPECT_EQ(log.calls, std::vector<std::string>{"primary.Load Rewarded_Android"});
}

INSTANTIATE_TEST_SUITE_P(States, PrimaryReward,
                         ::testing::Values(RewardCase{"Completed", PrimaryShowCompletionState::Completed, true},
                                           RewardCase{"Skipped", PrimaryShowCompletionState::Skipped, false},
                                           RewardCase{"Unknown", PrimaryShowCompletionState::Unknown, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, SecondaryRewardOnlyThroughTheRewardEventAndSkippedCallsNothing) {
    BootWith(Platform::GooglePlay);
    WatchCallbacks();
    const std::string rewarded = Manager().secondaryRewardedID;
    // Skipped: the ad ends without a reward.
    secondary->AdEnded.Raise(rewarded);
    EXPECT_TRUE(rewardedFinishes.empty());
    EXPECT_EQ(interstitialFinishes, 0);
    EXPECT_EQ(log.Starting("secondary.LoadAd"), std::vector<std::string>{"secondary.LoadAd " + rewarded});
    // The ended event carries only the placement id, so this line reads the same for a skipped and
    // a watched ad. Only the reward event tells them apart.
    EXPECT_TRUE(Logged("[info] Ad finished - placementID " + rewarded + ", is completed view:True"));
    // Watched: the reward event, then the end.
    secondary->AdRewarded.Raise("INTERSTITIAL_ANDROID-4823016");
    EXPECT_TRUE(rewardedFinishes.empty()) << "only the rewarded placement rewards";
    secondary->AdRewarded.Raise(rewarded);
    secondary->AdEnded.Raise(rewarded);
    // One entry in all: the reward event makes the call and the ended event that follows adds
    // none.
    EXPECT_EQ(rewardedFinishes, std::vector<bool>{true});
}

TEST_F(AdsManagerTest, SecondaryInterstitialEndUpdatesTimeCallsBackAndReloads) {
    BootWith(Platform::GooglePlay);
    WatchCallbacks();
    StepSeconds(2);
    log.calls.clear();
    secondary->AdEnded.Raise("INTERSTITIAL_ANDROID-4823016");
    EXPECT_EQ(interstitialFinishes, 1);
    EXPECT_FLOAT_EQ(Manager().lastInterstitialTime, static_cast<float>(engine->GetTime().RealTimeSinceStart()));
    EXPECT_EQ(log.calls, std::vector<std::string>{"secondary.LoadAd INTERSTITIAL_ANDROID-4823016"});
}

// Lifecycle ----------------------------------------------------------------------------------

TEST_F(AdsManagerTest, PauseChangesGoToTheSecondaryNetworkOnly) {
    BootWith(Platform::GooglePlay);
    log.calls.clear();
    engine->SetBackground(true);
    Step();
    engine->SetBackground(false);
    // The call list is complete, so it also shows that nothing was sent to the primary network.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"secondary.OnPause", "secondary.OnResume"}));
}

TEST_F(AdsManagerTest, ASecondCopyRemovesItselfAndInitialisesNothing) {
    BootWith(Platform::GooglePlay);
    const Ref<AdsManager> first = AdsManager::Instance;
    engine->LoadScene(1);  // the menu again, with its own copy
    log.calls.clear();
    Step(3);
    EXPECT_TRUE(first) << "the first copy lives on";
    EXPECT_EQ(AdsManager::Instance.Get(), first.Get());
    EXPECT_EQ(engine->FindComponents<AdsManager>().size(), 1u);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(first->GetEntity().SurvivesSceneLoads());
    // The surviving manager still hears the secondary network exactly once.
    secondary->Initialised.Raise();
    // One load each for the interstitial and the rewarded video. Had the removed copy stayed
    // subscribed, there would be more than these two.
    EXPECT_EQ(log.Starting("secondary.LoadAd").size(), 2u);
}

TEST_F(AdsManagerTest, DestroyedManagerStopsListening) {
    BootWith(Platform::GooglePlay);
    WatchCallbacks();
    engine->Destroy(AdsManager::Instance->GetEntity());
    Step();
    EXPECT_FALSE(AdsManager::Instance);
    // The network object outlives the manager here, so a handler left behind would be called on a
    // destroyed component at the next event.
    EXPECT_EQ(secondary->AdEnded.Count(), 0u);
    EXPECT_EQ(secondary->Initialised.Count(), 0u);
}

}  // namespace
}  // namespace pel::test
