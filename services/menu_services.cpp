#include "services/menu_services.h"

#include "platform/core/scene.h"
#include "services/ads_manager.h"
#include "services/analytics_controller.h"
#include "services/consent_controller.h"

namespace pel {

void AddMenuServices(SceneBuilder& menu) {
    menu.Create("AnalyticsController").Add<AnalyticsController>();

    Entity& ads = menu.Create("AdsManager");
    AdsManager& manager = ads.Add<AdsManager>();
    ads.SetActive(false);  // the consent controller switches it on once the consent is settled

    // The controller must receive this manager: with an empty adsManager it would still settle the
    // consent, but ActivateAdsManager would do nothing and the ad entity would stay off.
    menu.Create("ConsentController").Add<ConsentController>([&](ConsentController& c) { c.adsManager = &manager; });
}

}  // namespace pel
