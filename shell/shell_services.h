#pragma once
// How the shell reaches the persistent ad and analytics services, which it does not include.
// The hooks start out empty (no ad, no event); the program's own, calling AdsManager and
// AnalyticsController through their static Instance, are put in by app/service_hooks.cpp when
// the program starts. A hook returns false when that Instance is empty, so every caller works
// while a service is absent: no ad is offered, no event is sent. Tests put fakes in the same
// slots (ScopedShellServices restores what was there), and `menuServices` / `menuControls` are
// where the services add their entities and their privacy button to the menu scene.

#include <functional>
#include <string>

namespace pel {

class Engine;
class Entity;
class SceneBuilder;

// The store build. Values as the ad manager's MobilePlatform.
enum class StoreBuild { GooglePlay = 0, Amazon = 1, China = 2 };

struct ShellServiceHooks {
    // When AdsManager.Instance exists: OnInterstitialFinish := onFinish (replacing the previous
    // callback), call ShowInterstitial() and return true. Otherwise touch nothing, return false.
    std::function<bool(std::function<void()> onFinish)> offerInterstitial;
    // OnInterstitialFinish := onFinish; then, when AdsManager.Instance exists, ShowInterstitial()
    // and return what it returned (whether an interstitial started); else false.
    std::function<bool(std::function<void()> onFinish)> showInterstitial;
    // When AnalyticsController.Instance exists: CustomEvent(name), return true; else false.
    std::function<bool(const std::string& name)> customEvent;
    // AdsManager.mobilePlatform; empty: the build's PELMORIX_STORE setting.
    std::function<StoreBuild()> storeBuild;
    // Adds the persistent service entities (AnalyticsController, the inactive AdsManager,
    // ConsentController) to the menu scene; called by the menu builder right after it made the
    // SoundManager, on every load of the menu (later copies remove themselves).
    std::function<void(SceneBuilder& menu)> menuServices;
    // Adds the services' controls to the menu canvas (the privacy button); called after the
    // settings gear is made and before the settings panel, so the open panel covers them.
    std::function<void(SceneBuilder& menu, Entity& canvas)> menuControls;
    // Whether the player's privacy choices can be reopened (a consent region, not the Amazon
    // build): the settings panel then has its "Privacy" row, which calls openPrivacyChoices
    // (the consent dialog, whose answer reaches the ad networks at once), on any visit.
    std::function<bool(Engine& engine)> privacyChoicesOffered;
    std::function<void(Engine& engine)> openPrivacyChoices;
};

// The hooks of this program run.
ShellServiceHooks& ShellServices();

// Swaps in other hooks for a scope and puts the previous ones back (tests).
class ScopedShellServices {
public:
    explicit ScopedShellServices(ShellServiceHooks hooks);
    ~ScopedShellServices();
    ScopedShellServices(const ScopedShellServices&) = delete;
    ScopedShellServices& operator=(const ScopedShellServices&) = delete;

private:
    ShellServiceHooks saved_;
};

namespace shell {
// Offers an interstitial through the ad manager; false when there is none.
bool OfferInterstitial(std::function<void()> onFinish);
// Registers `onFinish` for the end of an interstitial and shows one now; true when one started.
bool ShowInterstitial(std::function<void()> onFinish);
// Sends an analytics event; skipped (false) when there is no analytics controller.
bool ReportEvent(const std::string& name);
// The store build of this run.
StoreBuild CurrentStoreBuild();
// The build's compile-time store setting.
StoreBuild CompiledStoreBuild();
}  // namespace shell

}  // namespace pel
