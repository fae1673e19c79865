/*
 * Connects the shell to the ad, analytics and consent services by filling one table of callables,
 * which a namespace-scope constant assigns to ShellServices() during static initialisation. The ad
 * and analytics callbacks look up their Instance at each call, so the table can be built before
 * either exists.
 */
#include "app/service_hooks.h"

#include <utility>

#include "platform/core/scene.h"
#include "services/ads_manager.h"
#include "services/analytics_controller.h"
#include "services/button_gdpr.h"
#include "services/consent_controller.h"
#include "services/menu_services.h"
#include "shell/play_click_sound.h"
#include "shell/ui_kit.h"

namespace pel {

ShellServiceHooks ProductServiceHooks() {
    ShellServiceHooks h;
    // True means a manager took the request, whatever ShowInterstitial() returned; without one,
    // onFinish is dropped unstored and the result is false.
    h.offerInterstitial = [](std::function<void()> onFinish) {
        if (!AdsManager::Instance) return false;
        AdsManager::appRun.OnInterstitialFinish = std::move(onFinish);
        AdsManager::Instance->ShowInterstitial();
        return true;
    };
    // Here the result is ShowInterstitial()'s own. The callback is stored first, replacing the
    // previous one, even when there is no manager.
    h.showInterstitial = [](std::function<void()> onFinish) {
        AdsManager::appRun.OnInterstitialFinish = std::move(onFinish);
        return AdsManager::Instance && AdsManager::Instance->ShowInterstitial();
    };
    h.customEvent = [](const std::string& name) {
        if (!AnalyticsController::Instance) return false;
        AnalyticsController::Instance->CustomEvent(name);
        return true;
    };
    // The cast goes by number, so mobilePlatform and StoreBuild must keep matching values.
    h.storeBuild = [] { return static_cast<StoreBuild>(AdsManager::appRun.mobilePlatform); };
    h.menuServices = AddMenuServices;
    h.menuControls = AddPrivacyButton;
    h.privacyChoicesOffered = ConsentController::PrivacyChoicesOffered;
    h.openPrivacyChoices = ConsentController::OpenPrivacyChoices;
    return h;
}

void AddPrivacyButton(SceneBuilder& menu, Entity& canvas) {
    const ui::ButtonStyle style{palette::White, palette::Rgb(0xb197fc), palette::Purple};
    Button& privacy = ui::AddRoundButton(menu, canvas, "PrivacyButton", style, "services/privacy.svg", 150.f,
                                         {0.f, 1.f}, {115.f, -115.f});
    privacy.GetEntity().Add<ButtonGdpr>([&](ButtonGdpr& g) { g.button = privacy; });
    privacy.GetEntity().Add<PlayClickSound>();
}

namespace {
// Before main(): every run of the program, a test or a benchmark starts with these hooks.
const bool kProductHooks = (ShellServices() = ProductServiceHooks(), true);
}  // namespace

}  // namespace pel
