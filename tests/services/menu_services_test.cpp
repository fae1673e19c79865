// The ad, consent and analytics services in the real menu scene, over the platform stand-ins
// this product ships with: start-up order, the consent dialog on a first start in a consent
// region, the stored answer on the next start, the privacy button, and the events that the
// menu tile and the game scene send.
#include <string>
#include <vector>

#include "platform/services/consent_dialog_presenter.h"
#include "platform/services/local_analytics.h"
#include "platform/services/service_registry.h"
#include "platform/ui/ui_rect.h"
#include "services/ads_manager.h"
#include "services/analytics_controller.h"
#include "services/consent_controller.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

using Status = AdsManager::ConsentStatus;

class MenuServices : public Headless {
protected:
    // The product's build list and stand-ins; scene 0 is the real menu.
    void StartMenu(bool consentRegion, bool adsFill = true) {
        options.consentRegion = consentRegion ? "eea" : "other";
        options.adsPrimary = options.adsSecondary = adsFill ? "fill" : "nofill";
        Start(0);
        Step(2);
    }
    ServiceRegistry& Services() { return ServiceRegistry::Of(*engine); }
    ConsentDialogPresenter& Dialog() { return engine->System<ConsentDialogPresenter>(); }
    bool NetworksStarted() { return Services().PrimaryAds().IsInitialized() || Services().SecondaryAds().IsInitialized(); }
    Entity* ManagerEntity() {
        for (Entity* e : engine->RootEntities())
            if (e->Name() == "AdsManager" && e->Alive()) return e;
        return nullptr;
    }
    void TapEntity(Entity* e) {
        ASSERT_NE(e, nullptr);
        const glm::vec2 c = e->Get<UiRect>()->ScreenRect().Center();
        Tap(c.x, c.y);
    }
    void TapNamed(std::string_view name) { TapEntity(Find(name)); }
    void TapDialog(std::string_view path) { TapEntity(Dialog().Root() ? Dialog().Root()->FindDescendant(path) : nullptr); }
    // Answers the first-start dialog with the toggle on or off and lets the networks start.
    void AnswerDialog(bool on) {
        ASSERT_TRUE(Dialog().Visible());
        if (Dialog().Toggle(0) != on) TapDialog("Panel/Section0/Toggle");
        TapDialog("Panel/Close");
        StepSeconds(0.5);
    }
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const AnalyticsRecord& r : dynamic_cast<LocalAnalytics&>(Services().Analytics()).Records())
            out.push_back(r.event);
        return out;
    }
    // From the menu into Lumberman by its tile, the tutorial closed.
    void EnterLumberman() {
        TapNamed("Tile_Lumberman");
        Step(2);
        ASSERT_EQ(engine->ActiveSceneName(), "Lumberman");
        if (Entity* ok = Find("TutorialPanel"); ok && ok->ActiveSelf()) TapEntity(ok->FindDescendant("Card/OkButton"));
    }
    void PauseAnd(std::string_view button) {
        TapNamed("PauseButton");
        ASSERT_TRUE(Find("PausePanel")->ActiveSelf());
        TapEntity(Find("PausePanel")->FindDescendant(std::string("Card/") + std::string(button)));
        Step(2);
    }
    bool PrivacyShown() { return Find("PrivacyButton") && Find("PrivacyButton")->ActiveSelf(); }
};

// The services join the menu in start-up order, the ad manager's entity switched off.
TEST_F(MenuServices, PersistentServicesComeAfterTheSoundManagerInStartUpOrder) {
    StartMenu(true);
    std::vector<std::string> order;
    for (Entity* e : engine->RootEntities())
        for (const char* name : {"SoundManager", "AnalyticsController", "AdsManager", "ConsentController"})
            if (e->Name() == name) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"SoundManager", "AnalyticsController", "AdsManager",
                                               "ConsentController"}));
    EXPECT_FALSE(ManagerEntity()->ActiveSelf());
    ASSERT_TRUE(AnalyticsController::Instance);
    StepSeconds(0.5);
    EXPECT_TRUE(AnalyticsController::Instance->analyticsInitialized) << "the dependency check does not wait for consent";
}

class FirstStartInRegion : public MenuServices, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstStartInRegion, DialogFirstNoNetworkUntilItClosesThenTheToggleDecides) {
    const bool on = GetParam();
    StartMenu(true);
    ASSERT_TRUE(Dialog().Visible());
    EXPECT_TRUE(engine->InBackground()) << "the dialog holds the menu";
    StepSeconds(5.0);
    EXPECT_FALSE(NetworksStarted());
    EXPECT_FALSE(AdsManager::Instance);
    EXPECT_FALSE(ManagerEntity()->ActiveSelf());
    EXPECT_EQ(AdsManager::appRun.consentStatus, Status::Undefined);
    EXPECT_FALSE(Logged("Primary ads initialization complete."));

    AnswerDialog(on);
    EXPECT_FALSE(Dialog().Visible());
    EXPECT_EQ(AdsManager::appRun.consentStatus, on ? Status::Accepted : Status::Denied);
    ASSERT_TRUE(AdsManager::Instance);
    EXPECT_TRUE(ManagerEntity()->ActiveSelf());
    EXPECT_TRUE(Services().PrimaryAds().IsInitialized());
    EXPECT_TRUE(Services().SecondaryAds().IsInitialized());
    EXPECT_TRUE(PrivacyShown());
}

INSTANTIATE_TEST_SUITE_P(Toggle, FirstStartInRegion, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(MenuServices, StoredAnswerSettlesAtOnceOnTheNextStart) {
    StartMenu(true);
    AnswerDialog(false);
    ASSERT_EQ(AdsManager::appRun.consentStatus, Status::Denied);

    Restart(0);
    Step(2);
    EXPECT_FALSE(Dialog().Visible());
    EXPECT_EQ(AdsManager::appRun.consentStatus, Status::Denied);
    EXPECT_TRUE(AdsManager::Instance);
    EXPECT_TRUE(PrivacyShown()) << "the answer can still be changed";
    StepSeconds(0.5);
    EXPECT_TRUE(Services().PrimaryAds().IsInitialized());
}

TEST_F(MenuServices, OutsideAConsentRegionAcceptedAtOnceAndNoPrivacyButton) {
    StartMenu(false);
    EXPECT_FALSE(Dialog().Visible());
    EXPECT_EQ(AdsManager::appRun.consentStatus, Status::Accepted);
    EXPECT_TRUE(AdsManager::Instance);
    ASSERT_NE(Find("PrivacyButton"), nullptr);
    EXPECT_FALSE(PrivacyShown());
}

// The privacy button reopens the dialog on the first visit; after a game and a return to the
// menu it is still shown but opens nothing. Each visit brings copies that remove themselves.
TEST_F(MenuServices, PrivacyButtonWorksOnTheFirstVisitOnlyAndTheServicesStayOne) {
    StartMenu(true, false);
    AnswerDialog(true);
    TapNamed("PrivacyButton");
    ASSERT_TRUE(Dialog().Visible()) << "the first visit's controller answers the button";
    TapDialog("Panel/Close");
    Step(2);
    ASSERT_FALSE(Dialog().Visible());

    const Ref<AdsManager> manager = AdsManager::Instance;
    const Ref<AnalyticsController> analytics = AnalyticsController::Instance;
    for (int visit = 0; visit < 2; ++visit) {
        EnterLumberman();
        PauseAnd("MainMenuButton");
        ASSERT_EQ(engine->ActiveSceneIndex(), 0);
    }
    EXPECT_EQ(engine->FindComponent<ConsentController>(true), nullptr);
    EXPECT_TRUE(manager && analytics) << "the first visit's services live on";
    EXPECT_EQ(AdsManager::Instance.Get(), manager.Get());
    EXPECT_EQ(AnalyticsController::Instance.Get(), analytics.Get());
    EXPECT_EQ(engine->FindComponents<AnalyticsController>(true).size(), 1u);
    EXPECT_EQ(engine->FindComponents<AdsManager>().size(), 1u) << "the copy in the menu stays off";

    ASSERT_TRUE(PrivacyShown()) << "still shown in a consent region";
    TapNamed("PrivacyButton");
    Step(2);
    EXPECT_FALSE(Dialog().Visible());
    EXPECT_FALSE(engine->InBackground());
    EXPECT_EQ(AdsManager::appRun.consentStatus, Status::Accepted);
}

// The back button on the privacy dialog closes the dialog (its answer stored, as Close does)
// and goes no further: the menu underneath would quit the app on it.
TEST_F(MenuServices, EscapeClosesThePrivacyDialogAndReachesNothingBeneath) {
    StartMenu(true, false);
    ASSERT_TRUE(Dialog().Visible());
    KeyTap(Key::Escape);
    EXPECT_FALSE(Dialog().Visible());
    EXPECT_FALSE(engine->QuitRequested()) << "the menu's back key did not hear it";
    StepSeconds(0.5);
    EXPECT_EQ(AdsManager::appRun.consentStatus, Status::Accepted) << "the toggle's state, as on Close";
    EXPECT_TRUE(NetworksStarted());
    KeyTap(Key::Escape);
    EXPECT_TRUE(engine->QuitRequested()) << "with the dialog gone the menu has the key";
}

// "Selected_" carries the scene's path, "Play_" its name, on entry and on every restart; the
// return to the menu sends nothing.
TEST_F(MenuServices, TileAndGameReportPathThenNameAndRestartReportsAgain) {
    StartMenu(false, false);
    StepSeconds(0.5);
    EnterLumberman();
    Step();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Selected_scenes/Lumberman", "Play_Lumberman"}));
    PauseAnd("RestartButton");
    EXPECT_EQ(Events().back(), "Play_Lumberman");
    EXPECT_EQ(Events().size(), 3u);
    PauseAnd("MainMenuButton");
    Step(3);
    EXPECT_EQ(Events().size(), 3u);
}

// Events sent before the dependency check has answered are dropped, not queued.
TEST_F(MenuServices, EventsBeforeAnalyticsIsReadyAreDroppedWithTheInfoLine) {
    options.adsPrimary = options.adsSecondary = "nofill";
    Start(0);
    Step();
    ASSERT_FALSE(AnalyticsController::Instance->analyticsInitialized);
    EnterLumberman();
    StepSeconds(1.0);
    ASSERT_TRUE(AnalyticsController::Instance->analyticsInitialized);
    EXPECT_TRUE(Logged("the event Selected_scenes/Lumberman cannot be reported"));
    EXPECT_TRUE(Logged("the event Play_Lumberman cannot be reported"));
    EXPECT_TRUE(Events().empty());
    PauseAnd("RestartButton");
    EXPECT_EQ(Events(), std::vector<std::string>{"Play_Lumberman"});
}

}  // namespace
}  // namespace pel::test
