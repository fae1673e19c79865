// The settings panel's "Privacy" row: there only where privacy choices can be made, and it
// reopens the consent dialog on every visit to the menu (not only the first, as the privacy
// button does), with a changed answer reaching both ad networks at once.
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"
#include "app/game_records.h"
#include "services/ads_manager.h"
#include "services/consent_controller.h"
#include "shell/menu_scene.h"
#include "tests/services/services_fixture.h"

namespace pel::test {
namespace {

using Platform = AdsManager::MobilePlatform;
using Status = AdsManager::ConsentStatus;

BuildList MenuAndAGame() {
    BuildList l;
    l.Add({0, "Boot", "scenes/Boot", [](SceneBuilder&) {}});
    SceneInfo menu = MenuScene(GameRecords());
    menu.index = 1;
    l.Add(menu);
    l.Add({2, "Game", "scenes/Game", [](SceneBuilder& s) { s.Create("Game"); }});
    return l;
}

class PrivacyRowTest : public ServicesTest {
protected:
    void BootMenu(Platform platform, bool lawApplies, ConsentState stored = ConsentState::Yes) {
        Boot(MenuAndAGame(), [&] {
            AdsManager::appRun.mobilePlatform = platform;
            consent->lawApplies = lawApplies;
            consent->stored = stored;
        });
        Step(2);
    }
    void TapOn(const std::string& name) {
        Entity* e = Find(name);
        ASSERT_NE(e, nullptr) << name;
        ASSERT_TRUE(e->ActiveInHierarchy()) << name;
        const glm::vec2 c = e->Get<UiRect>()->ScreenRect().Center();
        Tap(c.x, c.y);
    }
    std::vector<std::string> NetworkCalls() const {
        std::vector<std::string> out;
        for (const auto& c : log.calls)
            if (c.rfind("primary.", 0) == 0 || c.rfind("secondary.", 0) == 0) out.push_back(c);
        return out;
    }
};

struct RowCase {
    Platform platform;
    bool lawApplies;
    bool row;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << static_cast<int>(c.platform) << (c.lawApplies ? " consent region" : " elsewhere");
}

class PrivacyRowWhere : public PrivacyRowTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(PrivacyRowWhere, OnlyWherePrivacyChoicesCanBeMade) {
    const RowCase& c = GetParam();
    BootMenu(c.platform, c.lawApplies);
    ASSERT_EQ(Find("PrivacyRow") != nullptr, c.row);
    if (c.row) EXPECT_EQ(Find("PrivacyRow")->FindDescendant("Face/Text")->Get<Label>()->Text(), "Privacy");
    ASSERT_NE(Find("ResetProgressRow"), nullptr) << "the rest of the panel is the same";
    // The panel keeps its rows inside its card either way.
    TapOn("SettingsButton");
    const UiBox card = Find("SettingsPanel")->FindChild("Card")->Get<UiRect>()->ScreenRect();
    const UiBox last = Find("ResetProgressRow")->Get<UiRect>()->ScreenRect();
    EXPECT_GT(last.y, card.y);
}

INSTANTIATE_TEST_SUITE_P(Builds, PrivacyRowWhere,
                         ::testing::Values(RowCase{Platform::GooglePlay, true, true},
                                           RowCase{Platform::GooglePlay, false, false},
                                           RowCase{Platform::Amazon, true, false},
                                           RowCase{Platform::China, true, true}),
                         [](const auto& info) {
                             const RowCase& c = info.param;
                             const char* p = c.platform == Platform::GooglePlay ? "GooglePlay"
                                             : c.platform == Platform::Amazon   ? "Amazon"
                                                                                : "China";
                             return std::string(p) + (c.lawApplies ? "ConsentRegion" : "Elsewhere");
                         });

// After a game, the first visit's consent controller is gone and the privacy button does
// nothing; the row still opens the dialog, and withdrawing consent there reaches both running
// networks as the dialog closes. Giving it back works the same way.
TEST_F(PrivacyRowTest, OnALaterVisitTheRowReopensTheDialogAndAChangeReachesBothNetworksAtOnce) {
    BootMenu(Platform::GooglePlay, true, ConsentState::Yes);
    ASSERT_TRUE(AdsManager::Instance);
    ASSERT_EQ(AdsManager::appRun.consentStatus, Status::Accepted);
    engine->LoadSceneNow(2);
    Step();
    engine->LoadSceneNow(1);
    Step(2);
    ASSERT_EQ(engine->FindComponent<ConsentController>(true), nullptr) << "a later visit";
    log.calls.clear();

    TapOn("SettingsButton");
    TapOn("PrivacyRow");
    ASSERT_EQ(log.Count("consent.ShowDialog"), 1);
    EXPECT_EQ(consent->lastDialog.sections.at(0).id, "Ads");
    EXPECT_EQ(consent->lastDialog.policyCaptions, (std::vector<std::string>{"Privacy policy", "Our partners"}));
    ConsentController::OpenPrivacyChoices(*engine);
    EXPECT_EQ(log.Count("consent.ShowDialog"), 1) << "one dialog while one is up";

    consent->Close(false);
    EXPECT_EQ(AdsManager::appRun.consentStatus, Status::Denied);
    EXPECT_EQ(NetworkCalls(), (std::vector<std::string>{"secondary.UpdateConsentStatus Denied 1.0",
                                                        "primary.SetMetaData gdpr consent=false"}));

    log.calls.clear();
    TapOn("PrivacyRow");
    consent->Close(true);
    EXPECT_EQ(AdsManager::appRun.consentStatus, Status::Accepted);
    EXPECT_EQ(NetworkCalls(), (std::vector<std::string>{"secondary.UpdateConsentStatus Accepted 1.0",
                                                        "primary.SetMetaData gdpr consent=true"}));
}

// On the first visit the row asks the run's consent controller, like the privacy button.
TEST_F(PrivacyRowTest, OnTheFirstVisitTheRowGoesThroughTheConsentController) {
    BootMenu(Platform::GooglePlay, true, ConsentState::No);
    ASSERT_NE(engine->FindComponent<ConsentController>(), nullptr);
    ASSERT_EQ(AdsManager::appRun.consentStatus, Status::Denied);
    log.calls.clear();
    TapOn("SettingsButton");
    TapOn("PrivacyRow");
    ASSERT_EQ(log.Count("consent.ShowDialog"), 1);
    consent->Close(true);
    EXPECT_EQ(AdsManager::appRun.consentStatus, Status::Accepted);
    EXPECT_EQ(NetworkCalls(), (std::vector<std::string>{"secondary.UpdateConsentStatus Accepted 1.0",
                                                        "primary.SetMetaData gdpr consent=true"}));
}

}  // namespace
}  // namespace pel::test
