/*
 * Creates the service entities and the privacy button, and hands each component the reference it
 * depends on.
 */
#include "services/menu_services.h"

#include "platform/core/scene.h"
#include "services/ads_manager.h"
#include "services/analytics_controller.h"
#include "services/button_gdpr.h"
#include "services/consent_controller.h"
#include "shell/play_click_sound.h"
#include "shell/ui_kit.h"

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

void AddPrivacyButton(SceneBuilder& menu, Entity& canvas) {
    const ui::ButtonStyle style{palette::White, palette::Rgb(0xb197fc), palette::Purple};
    Button& privacy = ui::AddRoundButton(menu, canvas, "PrivacyButton", style, "services/privacy.svg", 150.f,
                                         {0.f, 1.f}, {115.f, -115.f});
    // The component shares the button's entity, so hiding that entity hides the whole button.
    privacy.GetEntity().Add<ButtonGdpr>([&](ButtonGdpr& g) { g.button = privacy; });
    privacy.GetEntity().Add<PlayClickSound>();
}

}  // namespace pel
