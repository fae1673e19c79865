// The shell reaches the product's ad and analytics services through their static Instance
// and skips every call while one is absent.
#include "shell/shell_services.h"

#include "services/ads_manager.h"
#include "shell/panel_menu.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

// One scene at index 0 holding a single entity, so Start has something to load while none of the
// product's own scenes are built.
BuildList Empty() {
    BuildList l;
    l.Add({0, "Menu", "scenes/Menu", [](SceneBuilder& s) { s.Create("Nothing"); }});
    return l;
}

using ShellServicesTest = Headless;

TEST_F(ShellServicesTest, AbsentServicesAreSkipped) {
    Start(Empty());
    // Stops here if an instance exists, since the false results below would then say nothing about
    // absence.
    ASSERT_FALSE(AdsManager::Instance);
    bool finished = false;
    EXPECT_FALSE(shell::OfferInterstitial([&] { finished = true; }));
    EXPECT_FALSE(AdsManager::appRun.OnInterstitialFinish) << "no callback is set without an ad manager";
    EXPECT_FALSE(shell::ReportEvent("Play_Menu"));
    EXPECT_FALSE(finished);
}

TEST_F(ShellServicesTest, StoreLinksFollowTheAdManagersStoreBuild) {
    Start(Empty());
    // appRun is static and outlives the engine, so its value is kept here and put back after the
    // loop for the tests that follow.
    const auto saved = AdsManager::appRun.mobilePlatform;
    struct Case {
        AdsManager::MobilePlatform platform;
        const char* rate;
    };
    for (Case c : {Case{AdsManager::MobilePlatform::Amazon, "amzn://apps/android?p=com.brintago.pelmorix"},
                   Case{AdsManager::MobilePlatform::China, "market://details?id=com.brintago.pelmorix"},
                   Case{AdsManager::MobilePlatform::GooglePlay, "market://details?id=com.brintago.pelmorix"}}) {
        AdsManager::appRun.mobilePlatform = c.platform;
        // Emptied for each case, so a size of 1 means this one call opened one address and index 0
        // is its own.
        backend.openedUrls.clear();
        PanelMenu::ShowRateUs(*engine);
        ASSERT_EQ(backend.openedUrls.size(), 1u);
        EXPECT_EQ(backend.openedUrls[0], c.rate);
    }
    AdsManager::appRun.mobilePlatform = saved;
}

}  // namespace
}  // namespace pel::test
