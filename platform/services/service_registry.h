#pragma once
// Where the components reach the platform services of this run:
//
//     auto& services = ServiceRegistry::Of(GetEngine());
//     services.PrimaryAds().Initialize(gameId, testMode, this);
//
// The app installs the local stand-ins from its settings (InstallServices); a service asked
// for before one was installed is a stand-in with default settings. Tests put fakes in with
// the Set... calls before the scene that uses them loads.

#include <memory>

#include "platform/core/engine.h"
#include "platform/services/analytics_service.h"
#include "platform/services/android_host.h"
#include "platform/services/consent_kit.h"
#include "platform/services/overlay_ui.h"
#include "platform/services/primary_ads.h"
#include "platform/services/secondary_ads.h"
#include "platform/services/service_settings.h"

namespace pel {

class ServiceRegistry : public EngineSystem {
public:
    // Also brings up the task queue and the presenters the stand-ins draw with, so no system
    // is added later from inside a frame phase.
    explicit ServiceRegistry(Engine& engine);
    ~ServiceRegistry() override;
    static ServiceRegistry& Of(Engine& engine) { return engine.System<ServiceRegistry>(); }

    const ServiceSettings& Settings() const { return settings_; }
    // Replaces every service by a stand-in with these settings.
    void InstallStandIns(const ServiceSettings& settings);

    PrimaryAdsNetwork& PrimaryAds();
    SecondaryAdsNetwork& SecondaryAds();
    AnalyticsService& Analytics();
    ConsentKit& Consent();
    AndroidHost& Host();

    void SetPrimaryAds(std::unique_ptr<PrimaryAdsNetwork> s) { primary_ = std::move(s); }
    void SetSecondaryAds(std::unique_ptr<SecondaryAdsNetwork> s) { secondary_ = std::move(s); }
    void SetAnalytics(std::unique_ptr<AnalyticsService> s) { analytics_ = std::move(s); }
    void SetConsent(std::unique_ptr<ConsentKit> s) { consent_ = std::move(s); }
    void SetHost(std::unique_ptr<AndroidHost> s) { host_ = std::move(s); }

    // The look of the adverts and the consent dialog drawn for this run.
    const OverlayTheme& Theme() const { return theme_; }
    void SetOverlayTheme(OverlayTheme theme) { theme_ = std::move(theme); }

private:
    Engine& engine_;
    ServiceSettings settings_;
    std::unique_ptr<PrimaryAdsNetwork> primary_;
    std::unique_ptr<SecondaryAdsNetwork> secondary_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<ConsentKit> consent_;
    std::unique_ptr<AndroidHost> host_;
    OverlayTheme theme_;
};

// Installs the stand-ins of this product's platform services into `engine`.
void InstallServices(Engine& engine, const ServiceSettings& settings);

}  // namespace pel
