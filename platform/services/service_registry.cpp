#include "platform/services/service_registry.h"

#include "platform/services/ad_presenter.h"
#include "platform/services/consent_dialog_presenter.h"
#include "platform/services/local_analytics.h"
#include "platform/services/local_consent_kit.h"
#include "platform/services/local_host.h"
#include "platform/services/local_primary_ads.h"
#include "platform/services/local_secondary_ads.h"

namespace pel {

ServiceRegistry::ServiceRegistry(Engine& engine) : engine_(engine) {
    engine.System<MainThreadQueue>();
    engine.System<AdPresenter>();
    engine.System<ConsentDialogPresenter>();
}

ServiceRegistry::~ServiceRegistry() = default;

void ServiceRegistry::InstallStandIns(const ServiceSettings& settings) {
    settings_ = settings;
    primary_ = std::make_unique<LocalPrimaryAds>(engine_, settings_);
    secondary_ = std::make_unique<LocalSecondaryAds>(engine_, settings_);
    analytics_ = std::make_unique<LocalAnalytics>(engine_, settings_, engine_.Options().dataDir);
    consent_ = std::make_unique<LocalConsentKit>(engine_, settings_, engine_.Options().dataDir);
    host_ = std::make_unique<LocalHost>(engine_, settings_);
}

PrimaryAdsNetwork& ServiceRegistry::PrimaryAds() {
    // Also covers a slot emptied by setting a null pointer: the next call fills it again.
    if (!primary_) primary_ = std::make_unique<LocalPrimaryAds>(engine_, settings_);
    return *primary_;
}

SecondaryAdsNetwork& ServiceRegistry::SecondaryAds() {
    if (!secondary_) secondary_ = std::make_unique<LocalSecondaryAds>(engine_, settings_);
    return *secondary_;
}

AnalyticsService& ServiceRegistry::Analytics() {
    if (!analytics_) analytics_ = std::make_unique<LocalAnalytics>(engine_, settings_, engine_.Options().dataDir);
    return *analytics_;
}

ConsentKit& ServiceRegistry::Consent() {
    if (!consent_) consent_ = std::make_unique<LocalConsentKit>(engine_, settings_, engine_.Options().dataDir);
    return *consent_;
}

AndroidHost& ServiceRegistry::Host() {
    if (!host_) host_ = std::make_unique<LocalHost>(engine_, settings_);
    return *host_;
}

void InstallServices(Engine& engine, const ServiceSettings& settings) {
    ServiceRegistry::Of(engine).InstallStandIns(settings);
}

}  // namespace pel
