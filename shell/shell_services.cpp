/*
 * Routes the shell's ad, analytics and store calls through one replaceable set of hooks.
 * ProductHooks fills the set on first use, the shell functions look up their slot at each call,
 * and ScopedShellServices swaps the whole set for a scope. These functions accept an empty slot:
 * offers and events then return false, and the store build falls back to the compile-time setting.
 */
#include "shell/shell_services.h"

#include <utility>

#include "services/ads_manager.h"
#include "services/analytics_controller.h"
#include "services/menu_services.h"

namespace pel {

namespace {
// The product's services, reached through their static Instance.
ShellServiceHooks ProductHooks() {
    ShellServiceHooks h;
    h.offerInterstitial = [](std::function<void()> onFinish) {
        if (!AdsManager::Instance) return false;
        // Stored before the show call, so the callback is in place however soon the ad finishes.
        AdsManager::OnInterstitialFinish = std::move(onFinish);
        AdsManager::Instance->ShowInterstitial();
        return true;
    };
    h.customEvent = [](const std::string& name) {
        if (!AnalyticsController::Instance) return false;
        AnalyticsController::Instance->CustomEvent(name);
        return true;
    };
    h.storeBuild = [] { return static_cast<StoreBuild>(AdsManager::mobilePlatform); };
    h.menuServices = AddMenuServices;
    h.menuControls = AddPrivacyButton;
    return h;
}
}  // namespace

ShellServiceHooks& ShellServices() {
    static ShellServiceHooks hooks = ProductHooks();
    return hooks;
}

// The previous set waits in saved_ until the destructor, so nested scopes must end in reverse
// order.
ScopedShellServices::ScopedShellServices(ShellServiceHooks hooks) : saved_(std::exchange(ShellServices(), std::move(hooks))) {}

ScopedShellServices::~ScopedShellServices() { ShellServices() = std::move(saved_); }

namespace shell {

bool OfferInterstitial(std::function<void()> onFinish) {
    auto& hook = ShellServices().offerInterstitial;
    return hook && hook(std::move(onFinish));
}

bool ReportEvent(const std::string& name) {
    auto& hook = ShellServices().customEvent;
    return hook && hook(name);
}

StoreBuild CompiledStoreBuild() {
#if defined(PELMORIX_STORE_Amazon)
    return StoreBuild::Amazon;
#elif defined(PELMORIX_STORE_China)
    return StoreBuild::China;
#else
    return StoreBuild::GooglePlay;
#endif
}

StoreBuild CurrentStoreBuild() {
    auto& hook = ShellServices().storeBuild;
    return hook ? hook() : CompiledStoreBuild();
}

}  // namespace shell
}  // namespace pel
