// The ads network stand-ins this product ships with, driven through their interfaces.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/services/ad_presenter.h"
#include "platform/services/local_primary_ads.h"
#include "platform/services/local_secondary_ads.h"
#include "platform/services/service_registry.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

// Counts what the game sees while an advert is up.
class GameProbe : public Component {
public:
    // Static because the scene builder creates the probe and the tests hold no pointer to it. The
    // values outlive one test, so SetUp has to reset both before an engine starts.
    static inline int ticks = 0;
    // One entry per notification, in order, so a comparison with {true, false} also catches a
    // missing or doubled pause.
    static inline std::vector<bool> pauses;
    void FrameTick() override { ++ticks; }
    void PauseChange(bool paused) override { pauses.push_back(paused); }
};

// One scene at index 0 with one entity carrying the probe, so ticks and pauses come from a single
// component and the counts need no dividing.
BuildList ProbeScene() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder& s) { s.Create("Probe").Add<GameProbe>(); }});
    return l;
}

// Turns the callbacks of three listener interfaces into strings in one list, so a test can check
// the order across initialisation, load and show with a single comparison. The free-text message
// of a failure is left out; the strings depend on the error code alone.
class Recorder : public PrimaryInitializationListener, public PrimaryLoadListener, public PrimaryShowListener {
public:
    std::vector<std::string> events;
    void OnInitializationComplete() override { events.push_back("init"); }
    void OnInitializationFailed(PrimaryInitializationError e, const std::string&) override {
        events.push_back(std::string("init-failed ") + ErrorName(e));
    }
    void OnPrimaryAdsAdLoaded(const std::string& id) override { events.push_back("loaded " + id); }
    void OnPrimaryAdsFailedToLoad(const std::string& id, PrimaryLoadError e, const std::string&) override {
        events.push_back(fmt::format("load-failed {} {}", id, ErrorName(e)));
    }
    void OnPrimaryAdsShowFailure(const std::string& id, PrimaryShowError e, const std::string&) override {
        events.push_back(fmt::format("show-failed {} {}", id, ErrorName(e)));
    }
    void OnPrimaryAdsShowStart(const std::string& id) override { events.push_back("start " + id); }
    void OnPrimaryAdsShowClick(const std::string& id) override { events.push_back("click " + id); }
    void OnPrimaryAdsShowComplete(const std::string& id, PrimaryShowCompletionState s) override {
        events.push_back(fmt::format("complete {} {}", id, StateName(s)));
    }
};

// Fixture for both networks. SetUp does not start the engine: a test first changes `options`, then
// calls Boot, and only then uses the accessors, which go through the engine.
class LocalAdsTest : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        GameProbe::ticks = 0;
        GameProbe::pauses.clear();
        // One second of load time; the tests step 1.1 s to get past it. A test that needs another
        // value overwrites this before Boot.
        options.adsLatency = 1.0;
    }
    void Boot() { Start(ProbeScene()); }
    // Looked up on every call instead of being kept in a member, because no engine exists yet when
    // the fixture is set up.
    PrimaryAdsNetwork& Primary() { return ServiceRegistry::Of(*engine).PrimaryAds(); }
    SecondaryAdsNetwork& Secondary() { return ServiceRegistry::Of(*engine).SecondaryAds(); }
    AdPresenter& Presenter() { return engine->System<AdPresenter>(); }
    // Initialises the primary network and loads `id`, waiting out the latency.
    void PrimaryWithLoaded(const std::string& id) {
        // The half second lets initialisation answer before Load is called; a load sent earlier is
        // refused with INITIALIZE_FAILED. Afterwards `rec` holds "init" and "loaded ...", which is
        // why callers clear it before looking at show events.
        Primary().Initialize("3819274", false, &rec);
        StepSeconds(0.5);
        Primary().Load(id, &rec);
        StepSeconds(1.1);
    }
    // Taps the middle of an element of the advert overlay ("Close", "Card").
    void TapAdvert(std::string_view path) {
        // A failed ASSERT here leaves this helper, not the calling test, so the caller's later
        // checks still run and may report follow-on failures.
        Entity* root = Presenter().AdvertRoot();
        ASSERT_NE(root, nullptr);
        Entity* e = root->FindDescendant(path);
        ASSERT_NE(e, nullptr) << path;
        // The tap goes in at the element's place on the screen, so layout and hit testing are
        // exercised along with the button's reaction.
        const glm::vec2 p = e->Get<UiRect>()->ScreenRect().Center();
        Tap(p.x, p.y);
    }
    // False when no overlay is up, when the element is missing and when it is inactive. A test
    // that means "overlay up, button hidden" therefore also checks Showing().
    bool AdvertShows(std::string_view path) {
        Entity* root = Presenter().AdvertRoot();
        Entity* e = root ? root->FindDescendant(path) : nullptr;
        return e && e->ActiveInHierarchy();
    }
    Recorder rec;
};

// A mode of the primary network and the complete list of events expected from one fixed sequence:
// early load, initialise, second load.
struct LoadCase {
    const char* mode;
    std::vector<std::string> events;
};
// GoogleTest finds this by argument-dependent lookup and prints the mode in failure messages
// instead of the struct's raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.mode; }

// WithParamInterface adds the parameter to a fixture that is already a test class; TestWithParam
// would bring in a second test base.
class PrimaryModes : public LocalAdsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(PrimaryModes, InitialiseAndLoadAnswerAsTheModeSays) {
    options.adsPrimary = GetParam().mode;
    Boot();
    Primary().Initialize("3819274", false, &rec);
    Primary().Load("Interstitial_Android", &rec);  // before initialisation: fails
    StepSeconds(0.5);
    Primary().Load("Interstitial_Android", &rec);
    StepSeconds(1.1);
    // The whole list is compared, so an extra or repeated answer fails too. In "fail-init" the
    // second load is refused just like the first, because initialisation did not succeed in
    // between.
    EXPECT_EQ(rec.events, GetParam().events);
}

// "fail-show" expects the same events as "fill": the two modes part only at Show, which a separate
// test covers.
INSTANTIATE_TEST_SUITE_P(
    Modes, PrimaryModes,
    ::testing::Values(
        LoadCase{"fill", {"load-failed Interstitial_Android INITIALIZE_FAILED", "init", "loaded Interstitial_Android"}},
        LoadCase{"fail-show", {"load-failed Interstitial_Android INITIALIZE_FAILED", "init", "loaded Interstitial_Android"}},
        LoadCase{"nofill", {"load-failed Interstitial_Android INITIALIZE_FAILED", "init",
                            "load-failed Interstitial_Android NO_FILL"}},
        LoadCase{"fail-load", {"load-failed Interstitial_Android INITIALIZE_FAILED", "init",
                               "load-failed Interstitial_Android INTERNAL_ERROR"}},
        LoadCase{"fail-init", {"load-failed Interstitial_Android INITIALIZE_FAILED", "init-failed INTERNAL_ERROR",
                               "load-failed Interstitial_Android INITIALIZE_FAILED"}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so
        // "fail-show" becomes "failshow". The names must stay unique after the dash is gone.
        std::string n = info.param.mode;
        std::erase(n, '-');
        return n;
    });

TEST_F(LocalAdsTest, LoadTakesTheConfiguredLatency) {
    // Replaces the one second from SetUp, and has to come before Boot.
    options.adsLatency = 3.0;
    Boot();
    Primary().Initialize("3819274", false, &rec);
    StepSeconds(0.5);
    rec.events.clear();
    Primary().Load("Rewarded_Android", &rec);
    // The two steps bracket the deadline: nothing at 2.9 s, the answer by 3.1 s. A fixed delay of
    // one second would fail the first check.
    StepSeconds(2.9);
    EXPECT_TRUE(rec.events.empty());
    StepSeconds(0.2);
    EXPECT_EQ(rec.events, std::vector<std::string>{"loaded Rewarded_Android"});
}

TEST_F(LocalAdsTest, InterstitialHoldsTheGameCountsDownThenCloses) {
    Boot();
    PrimaryWithLoaded("Interstitial_Android");
    Step();
    rec.events.clear();
    // Taken right before Show, so frames already run while loading do not count against the
    // advert.
    const int ticksBefore = GameProbe::ticks;
    Primary().Show("Interstitial_Android", &rec);
    ASSERT_TRUE(Presenter().Showing());
    // Checked before any frame is stepped: the pause must reach the game inside Show itself, or
    // one more frame of play could slip in under the advert.
    EXPECT_EQ(GameProbe::pauses, std::vector<bool>{true});
    Step();
    EXPECT_EQ(rec.events, std::vector<std::string>{"start Interstitial_Android"});
    EXPECT_TRUE(AdvertShows("Caption"));
    EXPECT_EQ(Presenter().AdvertRoot()->FindChild("Caption")->Get<Label>()->text, "Advertisement");
    EXPECT_TRUE(AdvertShows("Countdown"));
    EXPECT_FALSE(AdvertShows("Close"));
    // While the countdown runs Close is hidden, so the tap is aimed at the countdown, and the
    // advert has to survive it.
    const glm::vec2 corner = Presenter().AdvertRoot()->FindChild("Countdown")->Get<UiRect>()->ScreenRect().Center();
    Tap(corner.x, corner.y);
    EXPECT_TRUE(Presenter().Showing()) << "no close button during the countdown";
    // Together with the frames already stepped, this takes the interstitial past the end of its
    // countdown, where Close replaces Countdown.
    StepSeconds(5.0);
    EXPECT_TRUE(Presenter().CloseAvailable());
    EXPECT_TRUE(AdvertShows("Close"));
    EXPECT_FALSE(AdvertShows("Countdown"));
    // More than five seconds of frames have passed and the probe's count has not moved, which
    // shows that frames ran on while game ticks were held.
    EXPECT_EQ(GameProbe::ticks, ticksBefore) << "no game ticks while the advert is up";
    TapAdvert("Close");
    EXPECT_FALSE(AdvertShows("Caption"));
    EXPECT_FALSE(Presenter().Showing());
    // The game is released as soon as the advert closes; it does not wait for the network's
    // "complete" event, which is checked after the next step.
    EXPECT_EQ(GameProbe::pauses, (std::vector<bool>{true, false}));
    Step();  // the network reports the end on the main thread, a frame later
    EXPECT_GT(GameProbe::ticks, ticksBefore);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"start Interstitial_Android",
                                                    "complete Interstitial_Android COMPLETED"}));
    // Shown once: it must be loaded again.
    Primary().Show("Interstitial_Android", &rec);
    // The refusal also arrives with a later frame, so without this step the last event would still
    // be the completion.
    Step();
    EXPECT_EQ(rec.events.back(), "show-failed Interstitial_Android NOT_READY");
}

TEST_F(LocalAdsTest, RewardedVideoClosedEarlyIsSkippedAndWatchedToTheEndCompletes) {
    Boot();
    PrimaryWithLoaded("Rewarded_Android");
    rec.events.clear();
    Primary().Show("Rewarded_Android", &rec);
    // Three of the ten seconds a rewarded video takes: 10 - 3 leaves the 7 in the countdown text,
    // and closing now counts as SKIPPED.
    StepSeconds(3);
    ASSERT_TRUE(Presenter().CloseAvailable()) << "a rewarded video can be closed at any time";
    EXPECT_EQ(Presenter().CountdownText(), "Reward in 7 s");
    TapAdvert("Close");
    Step();
    EXPECT_EQ(rec.events.back(), "complete Rewarded_Android SKIPPED");

    // The first show used up the loaded advert, so the second round needs a load of its own and
    // its latency again.
    Primary().Load("Rewarded_Android", &rec);
    StepSeconds(1.1);
    Primary().Show("Rewarded_Android", &rec);
    // Just past the ten seconds, so the same Close tap now gives COMPLETED.
    StepSeconds(10.1);
    EXPECT_EQ(Presenter().CountdownText(), "Reward earned");
    // Tapping the card reports a click but leaves the advert open; otherwise the Close tap after
    // it would find no overlay.
    TapAdvert("Card");
    TapAdvert("Close");
    Step();
    EXPECT_EQ(rec.events[rec.events.size() - 2], "click Rewarded_Android");
    EXPECT_EQ(rec.events.back(), "complete Rewarded_Android COMPLETED");
}

TEST_F(LocalAdsTest, FailShowModeReportsAShowFailureWithoutAnOverlay) {
    // Initialisation and loading still succeed in this mode, so the helper works as usual and the
    // failure first appears in Show.
    options.adsPrimary = "fail-show";
    Boot();
    PrimaryWithLoaded("Interstitial_Android");
    rec.events.clear();
    Primary().Show("Interstitial_Android", &rec);
    EXPECT_FALSE(Presenter().Showing());
    EXPECT_TRUE(rec.events.empty()) << "answered later, not inside Show";
    Step();
    EXPECT_EQ(rec.events, std::vector<std::string>{"show-failed Interstitial_Android VIDEO_PLAYER_ERROR"});
}

TEST_F(LocalAdsTest, BannerShowsOnlyWhenLoadedAndHidingKeepsItLoaded) {
    Boot();
    Primary().Initialize("3819274", false, &rec);
    StepSeconds(0.5);
    // Initialised but not loaded: the call has no visible effect.
    Primary().BannerShow("Banner_Android");
    EXPECT_FALSE(Presenter().BannerShown());
    Primary().Load("Banner_Android", &rec);
    StepSeconds(1.1);
    EXPECT_TRUE(Primary().BannerIsLoaded());
    Primary().BannerSetPosition(BannerPosition::BottomCenter);
    Primary().BannerShow("Banner_Android");
    ASSERT_TRUE(Presenter().BannerShown());
    const UiBox strip = Presenter().BannerRoot()->FindChild("Banner")->Get<UiRect>()->ScreenRect();
    // Screen rectangles have their origin at the bottom, so a strip on the lower edge has y = 0.
    EXPECT_NEAR(strip.y, 0.f, 0.01f);
    EXPECT_FLOAT_EQ(strip.x + strip.width * 0.5f, 540.f) << "bottom centre of a 1080-wide screen";
    EXPECT_FALSE(engine->InBackground()) << "a banner does not hold the game";
    // With false the banner leaves the screen but stays loaded, as the two checks below confirm.
    Primary().BannerHide(false);
    EXPECT_FALSE(Presenter().BannerShown());
    EXPECT_TRUE(Primary().BannerIsLoaded());
}

TEST_F(LocalAdsTest, AnswerForAListenerThatIsGoneIsDropped) {
    Boot();
    auto gone = std::make_unique<Recorder>();
    Primary().Initialize("3819274", false, gone.get());
    // Destroyed while the answer is still pending. Nothing is unregistered by hand, so the network
    // has to notice by itself that the listener has gone; initialisation must still complete.
    gone.reset();
    StepSeconds(0.5);  // ASan would catch a call into the freed listener
    EXPECT_TRUE(Primary().IsInitialized());
}

// Secondary ---------------------------------------------------------------------------------

class SecondaryEvents {
public:
    // Construct it after Boot and before Initialize, or the first event is missed. The handlers
    // hold `this`, so the object has to stay where it is for as long as the network can raise
    // events.
    explicit SecondaryEvents(SecondaryAdsNetwork& n) {
        n.Initialised.Subscribe([this] { events.push_back("initialised"); });
        n.PlacementPrepared.Subscribe([this](const std::string& id, const std::string&) { events.push_back("prepared " + id); });
        n.AdRewarded.Subscribe([this](const std::string& id) { events.push_back("rewarded " + id); });
        n.AdEnded.Subscribe([this](const std::string& id) { events.push_back("ended " + id); });
    }
    std::vector<std::string> events;
};

TEST_F(LocalAdsTest, SecondaryRewardedSkippedEndsWithoutRewardAndWatchedRewardsFirst) {
    Boot();
    SecondaryEvents ev(Secondary());
    const std::string id = "REWARDED_ANDROID-4823017";
    Secondary().Initialize("5f2c8a1e9b3d4c7a6e0f1b2d");
    StepSeconds(0.5);
    Secondary().LoadAd(id);
    // LoadAd returns before the advert is there; availability changes after the configured
    // latency.
    EXPECT_FALSE(Secondary().IsAdvertAvailable(id));
    StepSeconds(1.1);
    ASSERT_TRUE(Secondary().IsAdvertAvailable(id));
    Secondary().PlayAd(id);
    // Playing takes the advert at once, not when it ends, so a second PlayAd cannot reuse it.
    EXPECT_FALSE(Secondary().IsAdvertAvailable(id));
    // Two of ten seconds: closing now gives "ended" with no "rewarded" before it.
    StepSeconds(2);
    TapAdvert("Close");
    Step();
    EXPECT_EQ(ev.events, (std::vector<std::string>{"initialised", "prepared " + id, "ended " + id}));

    Secondary().LoadAd(id);
    StepSeconds(1.1);
    Secondary().PlayAd(id);
    StepSeconds(10.1);
    TapAdvert("Close");
    Step();
    // The list runs on from the first round. In the second, "rewarded" must come before "ended",
    // so a game that resumes on the end event already has its reward.
    EXPECT_EQ(ev.events, (std::vector<std::string>{"initialised", "prepared " + id, "ended " + id, "prepared " + id,
                                                   "rewarded " + id, "ended " + id}));
}

TEST_F(LocalAdsTest, SecondaryWithEmptyIdsNeverInitialisesOrLoads) {
    Boot();
    SecondaryEvents ev(Secondary());
    Secondary().Initialize("");
    Secondary().LoadAd("");
    // Longer than initialisation and the one-second latency together, so a late answer would have
    // shown up by now.
    StepSeconds(3);
    EXPECT_FALSE(Secondary().IsInitialized());
    EXPECT_FALSE(Secondary().IsAdvertAvailable(""));
    EXPECT_TRUE(ev.events.empty());
}

TEST_F(LocalAdsTest, SecondaryLoadFinishedWhilePausedWaitsForTheResume) {
    Boot();
    SecondaryEvents ev(Secondary());
    Secondary().Initialize("5f2c8a1e9b3d4c7a6e0f1b2d");
    StepSeconds(0.5);
    Secondary().LoadAd("INTERSTITIAL_ANDROID-4823016");
    // Paused straight after LoadAd, before the one-second latency is over, so the load falls due
    // during the pause.
    Secondary().OnPause();
    StepSeconds(3);
    EXPECT_FALSE(Secondary().IsAdvertAvailable("INTERSTITIAL_ANDROID-4823016"));
    Secondary().OnResume();
    // The held result is delivered in a frame after the resume, both as availability and as the
    // "prepared" event.
    Step();
    EXPECT_TRUE(Secondary().IsAdvertAvailable("INTERSTITIAL_ANDROID-4823016"));
    EXPECT_EQ(ev.events.back(), "prepared INTERSTITIAL_ANDROID-4823016");
}

// What a mode of the secondary network leads to: whether it initialises, and whether an advert is
// there after a load.
struct SecondaryModeCase {
    const char* mode;
    bool initialises;
    bool available;
};
void PrintTo(const SecondaryModeCase& c, std::ostream* os) { *os << c.mode; }

class SecondaryModes : public LocalAdsTest, public ::testing::WithParamInterface<SecondaryModeCase> {};

TEST_P(SecondaryModes, ModeDecidesInitialisationAndFill) {
    options.adsSecondary = GetParam().mode;
    Boot();
    Secondary().Initialize("5f2c8a1e9b3d4c7a6e0f1b2d");
    StepSeconds(0.5);
    Secondary().LoadAd("INTERSTITIAL_ANDROID-4823016");
    StepSeconds(1.5);
    EXPECT_EQ(Secondary().IsInitialized(), GetParam().initialises);
    EXPECT_EQ(Secondary().IsAdvertAvailable("INTERSTITIAL_ANDROID-4823016"), GetParam().available);
    // Reached for "fill" and "fail-show". Both have an advert ready, but in "fail-show" PlayAd
    // opens no overlay. The std::string makes this a comparison of text, not of pointers.
    if (GetParam().available) {
        Secondary().PlayAd("INTERSTITIAL_ANDROID-4823016");
        EXPECT_EQ(Presenter().Showing(), std::string(GetParam().mode) != "fail-show");
    }
}

// "nofill" and "fail-load" expect the same pair, since this test looks at availability and not at
// the reason for a failed load.
INSTANTIATE_TEST_SUITE_P(Modes, SecondaryModes,
                         ::testing::Values(SecondaryModeCase{"fill", true, true}, SecondaryModeCase{"nofill", true, false},
                                           SecondaryModeCase{"fail-load", true, false},
                                           SecondaryModeCase{"fail-init", false, false},
                                           SecondaryModeCase{"fail-show", true, true}),
                         [](const auto& info) {
                             std::string n = info.param.mode;
                             std::erase(n, '-');
                             return n;
                         });

// The kind is read from the name whatever its letter case, and a numeric suffix does not matter:
// "Rewarded_Android" and "REWARDED_ANDROID-4823017" give the same answer.
TEST(PlacementKinds, KindComesFromTheId) {
    EXPECT_EQ(PlacementKindOf("Rewarded_Android"), PlacementKind::Rewarded);
    EXPECT_EQ(PlacementKindOf("REWARDED_ANDROID-4823017"), PlacementKind::Rewarded);
    EXPECT_EQ(PlacementKindOf("Banner_Android"), PlacementKind::Banner);
    EXPECT_EQ(PlacementKindOf("Interstitial_Android"), PlacementKind::Interstitial);
    EXPECT_EQ(PlacementKindOf("INTERSTITIAL_ANDROID-4823016"), PlacementKind::Interstitial);
}

// House adverts take the bundle's games in turn and pass over the game being played.
TEST_F(LocalAdsTest, TheGameBeingPlayedIsNeverAdvertised) {
    Start(0);  // the product's build list
    const std::vector<AdCreative>& all = engine->System<AdPresenter>().Creatives();
    ASSERT_EQ(all.size(), 8u) << "the product's games";
    std::vector<std::string> turn;
    // Without a scene to avoid, show numbers 0 to 7 walk through the list; number 8 is back at the
    // first title.
    for (int show = 0; show < 8; ++show) turn.push_back(CreativeFor(all, show).title);
    EXPECT_EQ(turn.front(), "Lumberman");
    EXPECT_EQ(CreativeFor(all, 8).title, turn.front()) << "the turn comes round again";
    for (int show = 0; show < 8; ++show) {
        const AdCreative& own = CreativeFor(all, show);
        // Passing the creative's own scene as the game in play makes the choice move on by one.
        // For show 7 that is (7 + 1) % 8 = 0, so the skip wraps round to the first title.
        const AdCreative& shown = CreativeFor(all, show, own.scene);
        EXPECT_NE(shown.scene, own.scene) << own.title;
        EXPECT_EQ(shown.title, turn[static_cast<size_t>(show + 1) % turn.size()]);
        // "Menu" is not the scene of an advertised game, so nothing is skipped and the usual turn
        // stands.
        EXPECT_EQ(CreativeFor(all, show, "Menu").title, own.title);
    }
}

}  // namespace
}  // namespace pel::test
