/*
 * Builds a scene that puts the ad, consent and analytics services behind four buttons and two
 * lines of text. BuildServicesPreview creates the service entities first, then the widgets, and
 * last the panel component that refers to them. The panel turns presses into calls on
 * AdsManager::Instance, which it tests for null each time, and receives outcomes through callbacks
 * stored in AdsManager::appRun. Callbacks and failed calls only set lastResult; the frame tick
 * copies it to the screen together with the state of the services.
 */
#include "tools/services_preview.h"

#include <fmt/format.h>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/services/overlay_ui.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_rect.h"
#include "services/ads_manager.h"
#include "services/analytics_controller.h"
#include "services/button_gdpr.h"
#include "services/consent_controller.h"

namespace pel {

namespace {
const glm::vec4 kWhite{1.f};
glm::vec4 Darker(glm::vec4 c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Entity& MakeButton(Entity& parent, const std::string& name, const std::string& text, glm::vec4 color, float y) {
    Entity& e = CreateShape(parent, name, color, Image::Shape::RoundedRect, 44.f);
    Place(e, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, y}, {760.f, 150.f});
    Image& face = *e.Get<Image>();
    face.shadow = true;
    // No blur and an offset straight down give a hard-edged lip under the face, in a darker tone
    // of the same colour.
    face.shadowBlur = 0.f;
    face.shadowOffset = {0.f, -12.f};
    face.shadowColor = Darker(color, 0.7f);
    e.Add<Button>();
    Entity& caption = CreateText(e, "Text", text, 60.f, kWhite, true);
    // The insets leave the caption 720 by 134 of the 760 by 150 face.
    caption.Get<UiRect>()->SetStretch(20.f, 8.f, 20.f, 8.f);
    caption.Get<Label>()->bestFit = true;
    return e;
}

// Wires the preview's buttons to the ad manager and shows where the services stand.
class ServicesPreviewPanel : public Component {
public:
    // Filled in by the scene builder. Each is tested before use, so a panel built without some of
    // them still runs.
    Ref<Button> interstitial, rewarded, banner;
    Ref<Label> status, result;
    bool bannerOn = true;  // the banner shows as soon as it has loaded
    std::string lastResult = "Nothing shown yet";

    // Listeners are attached once, here, so the button references have to be set before this runs.
    void OnCreate() override {
        if (interstitial) interstitial->AddListener([this] { ShowInterstitial(); });
        if (rewarded) rewarded->AddListener([this] { PlayRewarded(); });
        if (banner) banner->AddListener([this] { ToggleBanner(); });
    }
    void FrameTick() override {
        // Without a status label the tick ends here, and the result line is not written either.
        if (!status) return;
        std::string ads = AdsManager::Instance ? "running" : "waiting for consent";
        // The instance is tested before its flag is read, which gives three answers: absent, ready
        // and not ready.
        std::string analytics = !AnalyticsController::Instance                           ? "absent"
                                : AnalyticsController::Instance->analyticsInitialized ? "ready"
                                                                                      : "not ready";
        status->text = fmt::format("Consent: {}\nAd manager: {}\nAnalytics: {}",
                                   StatusName(AdsManager::appRun.consentStatus), ads, analytics);
        if (result) result->text = lastResult;
    }
    void DumpFields(FieldSink& out) const override {
        out.Field("bannerOn", bannerOn);
        out.Field("lastResult", lastResult);
    }

private:
    void ShowInterstitial() {
        if (!AdsManager::Instance) return;
        // appRun is static, so the callback stored in it can outlast this panel. It holds a Ref
        // instead of a bare this, and does nothing once the Ref tests false.
        Ref<ServicesPreviewPanel> self(this);
        // Set before the call below, so that an advert which finishes during the call still finds
        // its callback.
        AdsManager::appRun.OnInterstitialFinish = [self] {
            if (self) self->lastResult = "Interstitial finished";
        };
        bool shown = AdsManager::Instance->ShowInterstitial();
        if (!shown) lastResult = "No interstitial ready";
    }
    void PlayRewarded() {
        if (!AdsManager::Instance) return;
        Ref<ServicesPreviewPanel> self(this);
        // Same arrangement as for the interstitial, but the callback is also told whether the
        // video was completed, and the result line shows which it was.
        AdsManager::appRun.OnRewardedVideoFinish = [self](bool completed) {
            if (self) self->lastResult = completed ? "Reward earned" : "Rewarded video skipped";
        };
        if (!AdsManager::Instance->PlayRewardedVideo()) lastResult = "No rewarded video ready";
    }
    void ToggleBanner() {
        if (!AdsManager::Instance) return;
        // The flag flips only after the null check, so a press without an ad manager leaves it
        // matching the last request made.
        bannerOn = !bannerOn;
        if (bannerOn) AdsManager::Instance->RequestBanner();
        else AdsManager::Instance->HideBanner();
    }
};
}  // namespace

void BuildServicesPreview(SceneBuilder& scene) {
    Engine& engine = scene.GetEngine();
    scene.Create("AnalyticsController").Add<AnalyticsController>();
    Entity& ads = scene.Create("AdsManager");
    // The reference is kept because the consent controller below is given this component's
    // address.
    AdsManager& manager = ads.Add<AdsManager>([](AdsManager& m) { m.BannerEnabled = true; });
    // The ad manager's entity starts switched off, and nothing in this function switches it on
    // again.
    ads.SetActive(false);
    // The initialisers here capture locals by reference, so they are only good for use during the
    // Add call.
    scene.Create("ConsentController").Add<ConsentController>([&](ConsentController& c) { c.adsManager = &manager; });
    scene.Create("EventSystem").Add<EventSystem>();

    Entity& canvas = CreateCanvas(engine, "Canvas");
    CreateShape(canvas, "Background", Rgb(0x3B7DD8), Image::Shape::Rect).Get<UiRect>()->SetStretch();
    Entity& title = CreateText(canvas, "Title", "Services", 110.f, kWhite, true);
    Place(title, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -180.f}, {900.f, 150.f});
    title.Get<Label>()->shadow = true;
    Entity& status = CreateText(canvas, "Status", "", 48.f, Rgb(0xEAF2FF), false, UiAlign::UpperCenter);
    Place(status, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -360.f}, {900.f, 220.f});
    Entity& result = CreateText(canvas, "Result", "", 50.f, Rgb(0xFFE08A), true);
    Place(result, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -600.f}, {900.f, 90.f});

    // The four buttons step down by 200 with a height of 150, which leaves 50 between faces, 12 of
    // it taken by the shadow.
    Entity& inter = MakeButton(canvas, "ShowInterstitial", "Show interstitial", Rgb(0xFF6B6B), 120.f);
    Entity& reward = MakeButton(canvas, "PlayRewarded", "Rewarded video", Rgb(0x4CC38A), -80.f);
    Entity& banner = MakeButton(canvas, "BannerToggle", "Banner on / off", Rgb(0xFFB13C), -280.f);
    Entity& privacy = MakeButton(canvas, "Privacy", "Privacy settings", Rgb(0x9B5DE5), -480.f);
    // The panel holds no reference to this button; ButtonGdpr gets the Button of its own entity
    // instead.
    privacy.Add<ButtonGdpr>([&](ButtonGdpr& g) { g.button = privacy.Get<Button>(); });

    // Added last, because it refers to buttons and labels made above.
    canvas.Add<ServicesPreviewPanel>([&](ServicesPreviewPanel& p) {
        p.interstitial = inter.Get<Button>();
        p.rewarded = reward.Get<Button>();
        p.banner = banner.Get<Button>();
        p.status = status.Get<Label>();
        p.result = result.Get<Label>();
    });
}

}  // namespace pel
