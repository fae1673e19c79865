#pragma once
// Shows the adverts of the ads network stand-ins: a full-screen advert (an advert card for
// another game of this bundle, a countdown, then a close button) and the banner strip.
//
// While a full-screen advert is up the game is held as if the app were in the background
// (Engine::PushOverlayHold): no game ticks, PauseChange sent. The advert counts down in
// SystemTick on real seconds and takes its input there (a press counts as a click, since the
// held engine lets go of every press at once).

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/services/primary_ads.h"

namespace pel {

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left origin
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// What an advert card advertises: one of the bundle's games.
struct AdCreative {
    std::string title;
    std::string tagline;
    glm::vec4 color;
};
const AdCreative& CreativeFor(int showIndex);

enum class AdKind { Interstitial, Rewarded };

struct AdShowRequest {
    std::string placementId;
    AdKind kind = AdKind::Interstitial;
    double seconds = 5.0;                       // countdown
    std::function<void()> onClick;              // the card was pressed
    std::function<void(bool completed)> onClosed;
};

// Screen layout of the advert, in pixels from the bottom-left.
struct AdLayout {
    PixelRect screen, card, close, countdown, caption, banner;
    static AdLayout For(glm::ivec2 screenSize, BannerPosition bannerPosition);
};

class AdPresenter : public EngineSystem {
public:
    explicit AdPresenter(Engine& engine) : engine_(engine) {}
    int Order() const override { return 900; }

    // Full-screen advert; false when one is up already.
    bool Begin(AdShowRequest request);
    bool Showing() const { return showing_; }
    AdKind Kind() const { return request_.kind; }
    const std::string& Placement() const { return request_.placementId; }
    const AdCreative& Creative() const { return CreativeFor(shows_ - 1); }
    double SecondsLeft() const { return remaining_; }
    // Interstitial: once the countdown ran out. Rewarded: at once (closing early skips it).
    bool CloseAvailable() const;
    bool CountdownDone() const { return remaining_ <= 0.0; }
    // The close button and the card, as the player presses them.
    void PressClose();
    void PressCard();
    // Text of the countdown or reward line.
    std::string CountdownText() const;

    // The banner of a loaded banner placement.
    void ShowBanner(const std::string& placementId, BannerPosition position);
    void HideBanner();
    bool BannerShown() const { return bannerShown_; }
    BannerPosition BannerAt() const { return bannerPosition_; }
    const std::string& BannerPlacement() const { return bannerPlacement_; }

    AdLayout Layout() const { return AdLayout::For(engine_.ScreenSize(), bannerPosition_); }

    void SystemTick(double realSeconds) override;

    // Called whenever what is shown changes (the overlay view redraws from the state).
    std::function<void()> onChanged;

private:
    void End(bool completed);
    void Changed() {
        if (onChanged) onChanged();
    }

    Engine& engine_;
    AdShowRequest request_;
    bool showing_ = false;
    double remaining_ = 0.0;
    int shownSecond_ = -1;
    int shows_ = 0;
    bool bannerShown_ = false;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    std::string bannerPlacement_;
};

}  // namespace pel
