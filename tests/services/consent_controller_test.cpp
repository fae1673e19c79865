// Settling the advertising consent before any ad network starts.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/consent_dialog_presenter.h"
#include "platform/services/local_consent_kit.h"
#include "services/ads_manager.h"
#include "services/consent_controller.h"
#include "services/button_gdpr.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_rect.h"
#include "tests/services/services_fixture.h"

namespace pel::test {
namespace {

using Platform = AdsManager::MobilePlatform;
using Status = AdsManager::ConsentStatus;

BuildList ConsentScenes() {
    BuildList l;
    l.Add({0, "Boot", "scenes/Boot", [](SceneBuilder&) {}});
    l.Add({1, "Menu", "scenes/Menu", [](SceneBuilder& s) {
               Entity& ads = s.Create("AdsManager");
               AdsManager& manager = ads.Add<AdsManager>();
               // The manager must start switched off: the tests take its entity becoming active as
               // the sign that consent is settled.
               ads.SetActive(false);
               // The controller keeps the manager's address, so the manager has to be created
               // before it.
               s.Create("ConsentController").Add<ConsentController>([&](ConsentController& c) { c.adsManager = &manager; });
               Entity& canvas = CreateCanvas(s.GetEngine(), "Canvas");
               Entity& privacy = CreateImage(canvas, "Privacy", {0.2f, 0.5f, 0.9f, 1.f});
               Button& b = privacy.Add<Button>();
               privacy.Add<ButtonGdpr>([&](ButtonGdpr& g) { g.button = &b; });
           }});
    l.Add({2, "Game", "scenes/Game", [](SceneBuilder& s) { s.Create("Game"); }});
    return l;
}

class ConsentTest : public ServicesTest {
protected:
    // The defaults describe a first start in a consent region with nothing stored, the case that
    // opens the dialog.
    void BootMenu(Platform platform = Platform::GooglePlay, bool lawApplies = true,
                  ConsentState stored = ConsentState::Unknown) {
        Boot(ConsentScenes(), [&] {
            // The platform lives in static state of the class, not in the engine, so each boot
            // through here sets it explicitly.
            AdsManager::appRun.mobilePlatform = platform;
            consent->lawApplies = lawApplies;
            consent->stored = stored;
        });
    }
    // Returns the first match by name. After a return to the menu two root entities share this
    // name, so a test that must tell them apart compares addresses instead.
    Entity* ManagerEntity() {
        for (Entity* e : engine->RootEntities())
            if (e->Name() == "AdsManager") return e;
        return nullptr;
    }
    Entity* Privacy() {
        Entity* e = engine->FindEntity("Privacy");
        return e;
    }
    // Any recorded call to either network counts, not just Initialize, so even a logging switch
    // sent too early is noticed.
    bool NetworksTouched() const { return !log.Starting("primary.").empty() || !log.Starting("secondary.").empty(); }
};

// The parameter is the toggle's state at the moment the dialog closes.
class FirstStart : public ConsentTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstStart, DialogComesFirstAndTheToggleDecides) {
    const bool toggleOn = GetParam();
    BootMenu();
    // Several steps pass before the count, so a controller that opened the dialog again on each
    // step would fail it.
    Step(5);
    ASSERT_EQ(log.Count("consent.ShowDialog"), 1);
    const ConsentDialog& d = consent->lastDialog;
    ASSERT_EQ(d.sections.size(), 1u);
    EXPECT_EQ(d.sections[0].id, "Ads");
    EXPECT_EQ(d.sections[0].title, "Ads Personalization");
    EXPECT_EQ(d.sections[0].description,
              "When enabled, you'll see ads that are more relevant to you. Otherwise, you will still receive ads, "
              "but they will no longer be tailored toward you.");
    EXPECT_TRUE(d.sections[0].toggleInitiallyOn);
    ASSERT_EQ(d.privacyPolicies.size(), 2u);
    EXPECT_NE(d.privacyPolicies[0].find("analytics"), std::string::npos) << "the analytics provider's policy first";
    EXPECT_NE(d.privacyPolicies[1].find("ads"), std::string::npos);
    EXPECT_FALSE(NetworksTouched()) << "no ad network starts before the dialog closes";
    EXPECT_FALSE(ManagerEntity()->ActiveSelf());
    // Undefined means no answer yet and is distinct from Denied, which is a settled answer.
    EXPECT_EQ(AdsManager::appRun.consentStatus, Status::Undefined);

    // Status and entity are checked with no step in between, so closing must settle both within
    // the call. The network calls are compared after one more step.
    consent->Close(toggleOn);
    const Status expected = toggleOn ? Status::Accepted : Status::Denied;
    EXPECT_EQ(AdsManager::appRun.consentStatus, expected);
    EXPECT_TRUE(ManagerEntity()->ActiveSelf());
    Step();
    // The secondary network is initialized before it receives the consent, while the primary one
    // receives it before Initialize. With the toggle off the two consent entries read "Denied 1.0"
    // and "consent=false".
    const std::vector<std::string> starting{
        "secondary.EnableLogging false", "secondary.Initialize 5f2c8a1e9b3d4c7a6e0f1b2d",
        std::string("secondary.UpdateConsentStatus ") + (toggleOn ? "Accepted" : "Denied") + " 1.0",
        std::string("primary.SetMetaData gdpr consent=") + (toggleOn ? "true" : "false"), "primary.Initialize 3819274 false"};
    // Keeps the network calls in their recorded order and drops the consent kit's own; rfind with
    // position 0 is a prefix test.
    std::vector<std::string> network;
    for (const auto& c : log.calls)
        if (c.rfind("primary.", 0) == 0 || c.rfind("secondary.", 0) == 0) network.push_back(c);
    EXPECT_EQ(network, starting);
}

INSTANTIATE_TEST_SUITE_P(Toggle, FirstStart, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(ConsentTest, ClosingWithTheSectionUnansweredCountsAsDenied) {
    BootMenu();
    Step();
    // Plays the close by hand instead of through Close, which needs a toggle value. The state
    // stays Unknown when the callback runs, and the controller must settle on Denied rather than
    // remain Undefined.
    consent->visible = false;
    consent->stored = ConsentState::Unknown;
    consent->closed();
    EXPECT_EQ(AdsManager::appRun.consentStatus, Status::Denied);
}

struct StoredCase {
    ConsentState stored;
    Status status;
};
// GoogleTest finds PrintTo through the argument's namespace, so it must stay beside its type for
// failure messages to name the case.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << StateName(c.stored); }

class StoredAnswer : public ConsentTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredAnswer, SettlesAtOnceWithoutADialog) {
    BootMenu(Platform::GooglePlay, true, GetParam().stored);
    Step();
    EXPECT_EQ(log.Count("consent.ShowDialog"), 0);
    EXPECT_EQ(AdsManager::appRun.consentStatus, GetParam().status);
    EXPECT_TRUE(ManagerEntity()->ActiveSelf());
    // Beyond an active entity, this shows that the manager has registered itself.
    EXPECT_TRUE(AdsManager::Instance);
}

INSTANTIATE_TEST_SUITE_P(States, StoredAnswer,
                         ::testing::Values(StoredCase{ConsentState::No, Status::Denied},
                                           StoredCase{ConsentState::Yes, Status::Accepted}),
                         [](const auto& info) { return StateName(info.param.stored); });

TEST_F(ConsentTest, OutsideAConsentRegionEveryoneHasAccepted) {
    BootMenu(Platform::GooglePlay, false);
    Step();
    EXPECT_EQ(AdsManager::appRun.consentStatus, Status::Accepted);
    // The stored state is not even queried. It is Unknown in this boot, which inside a consent
    // region would open the dialog.
    EXPECT_TRUE(log.Starting("consent.GetConsentState").empty());
    EXPECT_EQ(log.Count("consent.ShowDialog"), 0);
    EXPECT_TRUE(ManagerEntity()->ActiveSelf());
}

TEST_F(ConsentTest, AmazonBuildSkipsConsentAndStartsTheManagerAtOnce) {
    BootMenu(Platform::Amazon, true);
    Step();
    EXPECT_TRUE(log.Starting("consent.").empty());
    // The manager runs here with an undefined status, and accordingly no consent status is passed
    // to the secondary network below.
    EXPECT_EQ(AdsManager::appRun.consentStatus, Status::Undefined);
    EXPECT_TRUE(ManagerEntity()->ActiveSelf());
    EXPECT_TRUE(log.Has("secondary.Initialize a71d03e5c94b28f6d1e7092c"));
    EXPECT_TRUE(log.Starting("secondary.UpdateConsentStatus").empty());
}

TEST_F(ConsentTest, ShowDialogWhileOneIsVisibleDoesNothing) {
    // A stored Yes keeps the dialog closed at start, so the count of 1 below comes from the two
    // explicit calls alone.
    BootMenu(Platform::GooglePlay, true, ConsentState::Yes);
    Step();
    auto* controller = engine->FindComponent<ConsentController>();
    ASSERT_NE(controller, nullptr) << "the controller stays after settling, for the privacy button";
    controller->ShowDialog();
    controller->ShowDialog();
    EXPECT_EQ(log.Count("consent.ShowDialog"), 1);
}

TEST_F(ConsentTest, AfterReturningToTheMenuThereIsNoControllerAndTheCopyStaysInactive) {
    BootMenu(Platform::GooglePlay, false);
    Step();
    const Ref<AdsManager> manager = AdsManager::Instance;
    engine->LoadScene(2);
    Step(2);
    // The second build of the menu creates another manager entity and another controller. The
    // controller must be gone after the steps, and the new manager must stay switched off because
    // nothing activates it.
    engine->LoadScene(1);
    Step(3);
    EXPECT_EQ(engine->FindComponent<ConsentController>(true), nullptr);
    EXPECT_TRUE(manager) << "the first ad manager lives on";
    EXPECT_EQ(AdsManager::Instance.Get(), manager.Get());
    int copies = 0;
    // The survivor is skipped by address since both entities carry the same name.
    for (Entity* e : engine->RootEntities())
        if (e->Name() == "AdsManager" && e != &manager->GetEntity()) {
            ++copies;
            EXPECT_FALSE(e->ActiveSelf());
        }
    // Guards the loop above: with no copy found, its check would pass without having run.
    EXPECT_EQ(copies, 1);
}

struct ButtonCase {
    const char* name;
    Platform platform;
    bool lawApplies;
    // The expected result, written out per row instead of being derived from the platform and the
    // region.
    bool shown;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class PrivacyButton : public ConsentTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PrivacyButton, ShownOnlyWhereTheConsentLawApplies) {
    // The stored Yes settles consent without a dialog, so the button's state depends on the
    // platform and the region here.
    BootMenu(GetParam().platform, GetParam().lawApplies, ConsentState::Yes);
    Step();
    // A hidden button is inactive but still exists, and the lookup has to find it in that state
    // too.
    ASSERT_NE(engine->FindEntity("Privacy"), nullptr);
    EXPECT_EQ(engine->FindEntity("Privacy")->ActiveSelf(), GetParam().shown);
}

// The Amazon row is the one where the region alone would give the wrong answer: the law applies,
// yet the button is hidden because that build skips consent.
INSTANTIATE_TEST_SUITE_P(Builds, PrivacyButton,
                         ::testing::Values(ButtonCase{"GooglePlayInRegion", Platform::GooglePlay, true, true},
                                           ButtonCase{"GooglePlayOutside", Platform::GooglePlay, false, false},
                                           ButtonCase{"ChinaInRegion", Platform::China, true, true},
                                           ButtonCase{"AmazonInRegion", Platform::Amazon, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentTest, TwoQuickPressesOfThePrivacyButtonOpenOneDialog) {
    BootMenu(Platform::GooglePlay, true, ConsentState::Yes);
    Step();
    Button* b = Privacy()->Get<Button>();
    // No step lies between the clicks, so the second one arrives while the first dialog is still
    // visible.
    b->Click();
    b->Click();
    EXPECT_EQ(log.Count("consent.ShowDialog"), 1);
}

TEST_F(ConsentTest, PrivacyButtonDoesNothingAfterAReturnToTheMenu) {
    BootMenu(Platform::GooglePlay, true, ConsentState::Yes);
    Step();
    engine->LoadScene(2);
    Step(2);
    engine->LoadScene(1);
    Step(2);
    ASSERT_NE(Privacy(), nullptr);
    EXPECT_TRUE(Privacy()->ActiveSelf()) << "still shown in a consent region";
    // No controller is left to answer the press, so the click has to pass without opening
    // anything.
    Privacy()->Get<Button>()->Click();
    Step();
    EXPECT_EQ(log.Count("consent.ShowDialog"), 0);
}

// A consent withdrawn through the privacy button reaches the running networks at once.
TEST_F(ConsentTest, ChangedConsentIsPassedToBothNetworksWhenTheDialogCloses) {
    BootMenu(Platform::GooglePlay, true, ConsentState::Yes);
    Step(2);
    ASSERT_TRUE(AdsManager::Instance);
    // Drops the start-up calls, so the exact list below holds just what the changed answer causes.
    // A second Initialize would fail it.
    log.calls.clear();
    engine->FindComponent<ConsentController>()->ShowDialog();
    consent->Close(false);
    EXPECT_EQ(AdsManager::appRun.consentStatus, Status::Denied);
    std::vector<std::string> network;
    for (const auto& c : log.calls)
        if (c.rfind("primary.", 0) == 0 || c.rfind("secondary.", 0) == 0) network.push_back(c);
    EXPECT_EQ(network, (std::vector<std::string>{"secondary.UpdateConsentStatus Denied 1.0",
                                                 "primary.SetMetaData gdpr consent=false"}));
}

TEST_F(ConsentTest, ChangedConsentOnChinaBuildReachesOnlyTheSecondaryNetwork) {
    // The stored No is the opposite of the answer given below, so Accepted can come from the
    // dialog alone.
    BootMenu(Platform::China, true, ConsentState::No);
    Step(2);
    log.calls.clear();
    engine->FindComponent<ConsentController>()->ShowDialog();
    consent->Close(true);
    EXPECT_EQ(log.Starting("secondary.UpdateConsentStatus"),
              std::vector<std::string>{"secondary.UpdateConsentStatus Accepted 1.0"});
    // The log was cleared after start-up, so this speaks of the consent change and not of what the
    // primary network did before it.
    EXPECT_TRUE(log.Starting("primary.").empty());
}

// The consent kit this product ships with: a drawn dialog, answered by presses, stored. ------

class ShippedKitConsent : public ConsentTest {
protected:
    // Calling this a second time in one test acts as a later start: both boots use the same data
    // directory, so the answer stored by the first is there for the second.
    void BootWithShippedKit() {
        Boot(ConsentScenes(), [&] {
            ServiceSettings settings;
            settings.consentLawApplies = true;
            ServiceRegistry::Of(*engine).SetConsent(std::make_unique<LocalConsentKit>(*engine, settings, data->Path()));
        });
    }
    ConsentDialogPresenter& Dialog() { return engine->System<ConsentDialogPresenter>(); }
    void TapAt(glm::vec2 p) { Tap(p.x, p.y); }
    void TapDialog(std::string_view path) {
        // A dialog without a root yields null, so the assertion reports the path instead of the
        // test dereferencing nothing.
        Entity* e = Dialog().Root() ? Dialog().Root()->FindDescendant(path) : nullptr;
        ASSERT_NE(e, nullptr) << path;
        // The tap goes to the middle of the element on the screen, so layout and hit testing are
        // exercised along with the handler.
        const glm::vec2 p = e->Get<UiRect>()->ScreenRect().Center();
        Tap(p.x, p.y);
    }
};

TEST_F(ShippedKitConsent, PressesOnTheDialogAnswerAndALaterStartReadsTheStoredNo) {
    BootWithShippedKit();
    Step(3);
    ASSERT_TRUE(Dialog().Visible());
    EXPECT_TRUE(engine->InBackground()) << "the dialog holds the game";
    EXPECT_TRUE(Dialog().Toggle(0));
    // The toggle starts on, so a single tap turns it off and closing will mean Denied.
    TapDialog("Panel/Section0/Toggle");
    EXPECT_FALSE(Dialog().Toggle(0));
    // Link1 is the second policy, counted from 0, and so opens the ads policy. The dialog stays
    // open and the networks stay untouched.
    TapDialog("Panel/Link1");
    EXPECT_EQ(log.Starting("host.OpenUrl"),
              std::vector<std::string>{std::string("host.OpenUrl ") + ConsentController::kAdsPrivacyPolicy});
    EXPECT_FALSE(NetworksTouched());
    TapDialog("Panel/Close");
    Step(2);
    EXPECT_FALSE(Dialog().Visible());
    EXPECT_FALSE(engine->InBackground());
    EXPECT_EQ(AdsManager::appRun.consentStatus, Status::Denied);
    EXPECT_TRUE(log.Has("secondary.UpdateConsentStatus Denied 1.0"));
    EXPECT_TRUE(std::filesystem::exists(data->Path() + "/consent.db"));

    // The privacy button reopens it; closing it with the toggle on reaches the running networks.
    log.calls.clear();
    // The position is read once and reused, which lets a later tap hit the same spot while the
    // dialog covers the button.
    const glm::vec2 privacy = Privacy()->Get<UiRect>()->ScreenRect().Center();
    Tap(privacy.x, privacy.y);
    ASSERT_TRUE(Dialog().Visible());
    Tap(privacy.x, privacy.y);  // lands on the dialog's backdrop
    EXPECT_TRUE(Dialog().Visible());
    // The toggle is not touched this time, and the result is Accepted although the stored answer
    // was No: the reopened dialog starts with its toggle on again.
    TapDialog("Panel/Close");
    Step(2);
    EXPECT_EQ(AdsManager::appRun.consentStatus, Status::Accepted);
    EXPECT_EQ(log.Starting("secondary.UpdateConsentStatus"),
              std::vector<std::string>{"secondary.UpdateConsentStatus Accepted 1.0"});
    EXPECT_TRUE(log.Has("primary.SetMetaData gdpr consent=true"));
    TapAt(privacy);
    ASSERT_TRUE(Dialog().Visible());
    // Stores a No once more, so the start below has to read Denied from the store and not the Yes
    // given just before.
    TapDialog("Panel/Section0/Toggle");
    ASSERT_FALSE(Dialog().Toggle(0));
    TapDialog("Panel/Close");
    Step(2);
    ASSERT_EQ(AdsManager::appRun.consentStatus, Status::Denied);

    // Without this the "Denied 1.0" entry from the last close would satisfy the final check,
    // whatever the new start did.
    log.calls.clear();
    BootWithShippedKit();
    Step(2);
    EXPECT_FALSE(Dialog().Visible());
    EXPECT_EQ(AdsManager::appRun.consentStatus, Status::Denied);
    EXPECT_TRUE(log.Has("secondary.UpdateConsentStatus Denied 1.0"));
}

}  // namespace
}  // namespace pel::test
