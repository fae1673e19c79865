#pragma once
// Shows the adverts of the ads network stand-ins: a full-screen advert (an advert card for
// another game of this bundle, a countdown, then a close button; the overlay carries the word
// "Advertisement") and the banner strip. Both are interface entities on canvases that survive
// scene loads, drawn above every game canvas, so they appear in scene dumps and screenshots.
//
// While a full-screen advert is up the game is held as if the app were in the background
// (Engine::PushOverlayHold): no game ticks, PauseChange sent. The countdown runs in SystemTick
// on real seconds; the interface keeps dispatching presses to the overlay's buttons meanwhile.
// The back button (Escape) is the advert's while it is up: it closes it once the close button
// shows and does nothing before, and never reaches the game.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/services/primary_ads.h"

namespace pel {

// What an advert card advertises: a game (`scene`: its build-list name), shown by its name,
// one line about it, and its art (`icon`, an SVG asset) on its colour.
struct AdCreative {
    std::string title;
    std::string tagline;
    glm::vec4 color{1.f};
    std::string scene;
    std::string icon;
};
// The creatives in turn; the game being played (`activeScene`) is passed over, so an advert
// never promotes the game it interrupts. `creatives` must not be empty.
const AdCreative& CreativeFor(const std::vector<AdCreative>& creatives, int showIndex,
                              const std::string& activeScene = "");

enum class AdKind { Interstitial, Rewarded };

struct AdShowRequest {
    std::string placementId;
    AdKind kind = AdKind::Interstitial;
    double seconds = 5.0;                       // countdown
    std::function<void()> onClick;              // the card was pressed
    std::function<void(bool completed)> onClosed;
};

class AdPresenter : public EngineSystem {
public:
    explicit AdPresenter(Engine& engine) : engine_(engine) {}
    // Below the consent dialog, above everything else: it hears the back button second.
    int Order() const override { return -10; }

    // The house adverts shown (the product's games); an empty list keeps the one there is.
    void SetCreatives(std::vector<AdCreative> creatives);
    const std::vector<AdCreative>& Creatives() const { return creatives_; }

    // Full-screen advert; false when one is up already.
    bool Begin(AdShowRequest request);
    bool Showing() const { return showing_; }
    AdKind Kind() const { return request_.kind; }
    const std::string& Placement() const { return request_.placementId; }
    const AdCreative& Creative() const { return creative_; }
    double SecondsLeft() const { return remaining_; }
    // Interstitial: once the countdown ran out. Rewarded: at once (closing early skips it).
    bool CloseAvailable() const;
    bool CountdownDone() const { return remaining_ <= 0.0; }
    // What the close button and the card do when pressed.
    void PressClose();
    void PressCard();
    // The countdown ("3") or the reward line ("Reward in 7 s", "Reward earned").
    std::string CountdownText() const;

    // The banner of a loaded banner placement.
    void ShowBanner(const std::string& placementId, BannerPosition position);
    void HideBanner();
    bool BannerShown() const { return bannerShown_; }
    BannerPosition BannerAt() const { return bannerPosition_; }
    const std::string& BannerPlacement() const { return bannerPlacement_; }

    // The overlays' root entities (null until first shown).
    Entity* AdvertRoot() const { return advertRoot_.Get(); }
    Entity* BannerRoot() const { return bannerRoot_.Get(); }

    void SystemTick(double realSeconds) override;
    // While an advert is up: when its countdown shows the next second.
    double SecondsUntilDue() const override;

private:
    void End(bool completed);
    void BuildAdvert();
    void BuildBanner();
    void RefreshAdvert();
    void RefreshBanner();

    Engine& engine_;
    AdShowRequest request_;
    bool showing_ = false;
    double remaining_ = 0.0;
    int shownSecond_ = -1;
    int shows_ = 0;
    std::vector<AdCreative> creatives_{{"Pelmorix", "More games to play", {0.59f, 0.95f, 0.84f, 1.f}, "", ""}};
    AdCreative creative_ = creatives_.front();
    bool bannerShown_ = false;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    std::string bannerPlacement_;
    Ref<Entity> advertRoot_;
    Ref<Entity> bannerRoot_;
};

}  // namespace pel
