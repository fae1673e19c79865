/*
 * Simulates an ad network that reports through events instead of listeners. Initialize must finish
 * before LoadAd does anything, and a prepared placement can be played once before it must be
 * prepared again. Delayed work returns through the main-thread queue and then WhenRunning, which
 * holds it back while the app is paused. Failures are only logged, so callers learn of readiness
 * from PlacementPrepared or IsAdvertAvailable.
 */
#include "platform/services/local_secondary_ads.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/ad_presenter.h"
#include "platform/services/local_primary_ads.h"

namespace pel {

LocalSecondaryAds::LocalSecondaryAds(Engine& engine, const ServiceSettings& settings)
    : engine_(engine),
      settings_(settings),
      queue_(engine.System<MainThreadQueue>()),
      presenter_(engine.System<AdPresenter>()) {}

void LocalSecondaryAds::Note(const std::string& text) const {
    if (logging_) Log::Info("secondary ads: {}", text);
}

void LocalSecondaryAds::WhenRunning(std::function<void()> step) {
    if (paused_) afterResume_.push_back(std::move(step));
    else step();
}

void LocalSecondaryAds::OnResume() {
    paused_ = false;
    // The held steps are moved out first, leaving the list empty for the next pause, and are
    // posted in the order they were held.
    auto steps = std::move(afterResume_);
    afterResume_.clear();
    for (auto& s : steps) queue_.Post(owner_.Token(), std::move(s));
}

void LocalSecondaryAds::Initialize(const std::string& appId) {
    // Repeated calls are ignored while starting or once started. The refusals below leave both
    // flags false, so a later call can try again.
    if (initialized_ || initializing_) return;
    if (appId.empty()) {
        Note("no app id, not initialising");
        return;
    }
    if (settings_.secondary == AdNetworkMode::FailInit) {
        Note("initialisation failed: the ads service could not be reached");
        return;
    }
    initializing_ = true;
    queue_.Post(owner_.Token(), [this]() {
        // The pause is tested when the delay ends, not when Initialize is called. The flags change
        // before the event, so a handler can call LoadAd at once.
        WhenRunning([this]() {
            initializing_ = false;
            initialized_ = true;
            Initialised.Raise();
        });
    }, settings_.adsInitSeconds);
}

void LocalSecondaryAds::UpdateConsentStatus(SecondaryConsentStatus status, const std::string& messageVersion) {
    hasConsent_ = true;
    consent_ = status;
    consentVersion_ = messageVersion;
}

bool LocalSecondaryAds::IsAdvertAvailable(const std::string& placementId) const {
    auto it = available_.find(placementId);
    // An advert counts only once the network is initialised; an unknown id is simply unavailable.
    return initialized_ && it != available_.end() && it->second;
}

void LocalSecondaryAds::Prepare(const std::string& placementId, double delay) {
    // Marks the placement as loading until the advert is delivered, a pause included, so LoadAd
    // ignores repeats meanwhile.
    loading_[placementId] = true;
    queue_.Post(owner_.Token(), [this, placementId]() {
        WhenRunning([this, placementId]() {
            loading_[placementId] = false;
            available_[placementId] = true;
            PlacementPrepared.Raise(placementId, std::string());
        });
    }, delay);
}

void LocalSecondaryAds::LoadAd(const std::string& placementId) {
    if (!initialized_ || placementId.empty()) {
        Note("load of '" + placementId + "' ignored: not initialised or no placement");
        return;
    }
    // Indexing loading_ adds an unseen id as false, which reads as not loading.
    if (IsAdvertAvailable(placementId) || loading_[placementId]) return;
    // Neither failure raises an event or sets the loading flag, so the same placement may be
    // requested again straight away.
    switch (settings_.secondary) {
        case AdNetworkMode::NoFill: Note("no fill for " + placementId); return;
        case AdNetworkMode::FailLoad: Note("loading " + placementId + " failed"); return;
        default: break;
    }
    Prepare(placementId, settings_.adsLatency);
}

void LocalSecondaryAds::PlayAd(const std::string& placementId) {
    if (!IsAdvertAvailable(placementId)) {
        Note("no advert ready for " + placementId);
        return;
    }
    if (presenter_.Showing()) {
        Note("another advert is being shown");
        return;
    }
    // Spent only after both refusals above, so an advert blocked by another one stays available.
    available_[placementId] = false;
    if (settings_.secondary == AdNetworkMode::FailShow) {
        // The advert is spent; the network caches a fresh one by itself.
        Note("playing " + placementId + " failed");
        Prepare(placementId, settings_.adsLatency);
        return;
    }
    const bool rewarded = PlacementKindOf(placementId) == PlacementKind::Rewarded;
    AdShowRequest request;
    request.placementId = placementId;
    request.kind = rewarded ? AdKind::Rewarded : AdKind::Interstitial;
    request.seconds = rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    // The presenter holds this callback, so the token guards the use of this. Raising the events
    // from a posted task keeps their handlers out of the presenter's close call.
    request.onClosed = [this, placementId, rewarded, token = owner_.Token()](bool completed) {
        if (token.expired()) return;
        queue_.Post(token, [this, placementId, rewarded, completed]() {
            // The reward comes before the end event. A skipped rewarded video or any interstitial
            // raises AdEnded alone.
            if (rewarded && completed) AdRewarded.Raise(placementId);
            AdEnded.Raise(placementId);
        });
    };
    presenter_.Begin(std::move(request));
}

}  // namespace pel
