/*
 * Simulates an ad network whose outcomes are chosen by the settings and delivered through the
 * main-thread queue. A placement passes from Initialize to Load to Show or BannerShow, with
 * loaded_ recording which ids are ready. Full-screen adverts and banners are both drawn by the
 * shared presenter, so its state also decides whether a show may begin. Listeners are held as a
 * raw pointer plus a weak token, and the token is tested just before a call.
 */
#include "platform/services/local_primary_ads.h"

#include <algorithm>
#include <cctype>

#include "platform/core/engine.h"
#include "platform/services/ad_presenter.h"

namespace pel {

// The reward test comes first, so an id such as "Reward_Banner" is Rewarded. An id with neither
// word, the empty one included, is an Interstitial.
PlacementKind PlacementKindOf(const std::string& placementId) {
    std::string lower = placementId;
    // The unsigned char parameter matters: tolower is undefined for negative char values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.find("reward") != std::string::npos) return PlacementKind::Rewarded;
    if (lower.find("banner") != std::string::npos) return PlacementKind::Banner;
    return PlacementKind::Interstitial;
}

LocalPrimaryAds::LocalPrimaryAds(Engine& engine, const ServiceSettings& settings)
    : engine_(engine),
      settings_(settings),
      queue_(engine.System<MainThreadQueue>()),
      presenter_(engine.System<AdPresenter>()) {}

// Posts a call to the listener after the delay. The token is taken now and tested at delivery, so
// a listener destroyed in between is skipped. With a null listener nothing is posted, so work that
// must happen regardless cannot go through here.
template <class L, class F>
void LocalPrimaryAds::Answer(L* listener, F&& call, double delay) {
    if (!listener) return;
    std::weak_ptr<void> alive = listener->ListenerToken();
    queue_.Post(owner_.Token(), [alive, listener, call = std::forward<F>(call)]() {
        if (!alive.expired()) call(*listener);
    }, delay);
}

void LocalPrimaryAds::SetMetaData(const PrimaryMetaData& metaData) {
    // Merges by category and key: a repeated key takes the new value, while other keys of that
    // category stay.
    for (const auto& [key, value] : metaData.values) metaData_[metaData.category][key] = value;
}

void LocalPrimaryAds::Initialize(const std::string& gameId, bool testMode, PrimaryInitializationListener* listener) {
    // A repeated call is dropped without an answer to its listener. Both failure paths below leave
    // the two flags false, so Initialize may be called again after a failure.
    if (initialized_ || initializing_) return;
    gameId_ = gameId;
    testMode_ = testMode;
    // The empty test is needed because all_of is true for an empty range. "12345" passes; "123a"
    // and "-1" do not.
    const bool validId = !gameId.empty() && std::all_of(gameId.begin(), gameId.end(), [](unsigned char c) {
        return std::isdigit(c) != 0;
    });
    if (!validId) {
        Answer(listener, [gameId](PrimaryInitializationListener& l) {
            l.OnInitializationFailed(PrimaryInitializationError::InvalidArgument, "invalid game id '" + gameId + "'");
        }, settings_.adsInitSeconds);
        return;
    }
    if (settings_.primary == AdNetworkMode::FailInit) {
        Answer(listener, [](PrimaryInitializationListener& l) {
            l.OnInitializationFailed(PrimaryInitializationError::InternalError, "the ads service could not be reached");
        }, settings_.adsInitSeconds);
        return;
    }
    // Set before posting, so a second call during the delay returns at the top.
    initializing_ = true;
    std::weak_ptr<void> alive = listener ? listener->ListenerToken() : std::weak_ptr<void>();
    // Posted directly rather than through Answer, because the flags must change even when the
    // listener is null or gone.
    queue_.Post(owner_.Token(), [this, alive, listener]() {
        initializing_ = false;
        initialized_ = true;
        if (listener && !alive.expired()) listener->OnInitializationComplete();
    }, settings_.adsInitSeconds);
}

void LocalPrimaryAds::Load(const std::string& placementId, PrimaryLoadListener* listener) {
    if (!initialized_) {
        Answer(listener, [placementId](PrimaryLoadListener& l) {
            l.OnPrimaryAdsFailedToLoad(placementId, PrimaryLoadError::InitializeFailed, "the ads service is not initialised");
        });
        return;
    }
    if (placementId.empty()) {
        Answer(listener, [placementId](PrimaryLoadListener& l) {
            l.OnPrimaryAdsFailedToLoad(placementId, PrimaryLoadError::InvalidArgument, "no placement id");
        });
        return;
    }
    const double latency = settings_.adsLatency;
    // Only these two modes fail here. FailShow takes the default branch and loads normally, so
    // that its failure appears in Show.
    switch (settings_.primary) {
        case AdNetworkMode::NoFill:
            Answer(listener, [placementId](PrimaryLoadListener& l) {
                l.OnPrimaryAdsFailedToLoad(placementId, PrimaryLoadError::NoFill, "no advert to serve for this placement");
            }, latency);
            return;
        case AdNetworkMode::FailLoad:
            Answer(listener, [placementId](PrimaryLoadListener& l) {
                l.OnPrimaryAdsFailedToLoad(placementId, PrimaryLoadError::InternalError, "the advert could not be downloaded");
            }, latency);
            return;
        default: break;
    }
    std::weak_ptr<void> alive = listener ? listener->ListenerToken() : std::weak_ptr<void>();
    // The placement becomes loaded only when this task runs, so a Show before the latency has
    // passed answers NotReady. As in Initialize, the state changes without a live listener too.
    queue_.Post(owner_.Token(), [this, alive, listener, placementId]() {
        loaded_[placementId] = true;
        if (listener && !alive.expired()) listener->OnPrimaryAdsAdLoaded(placementId);
    }, latency);
}

bool LocalPrimaryAds::IsLoaded(const std::string& placementId) const {
    auto it = loaded_.find(placementId);
    return it != loaded_.end() && it->second;
}

void LocalPrimaryAds::Show(const std::string& placementId, PrimaryShowListener* listener) {
    // Failures are posted with no delay rather than called directly, so the listener is not
    // re-entered from inside Show.
    auto fail = [&](PrimaryShowError error, std::string message) {
        Answer(listener, [placementId, error, message](PrimaryShowListener& l) {
            l.OnPrimaryAdsShowFailure(placementId, error, message);
        });
    };
    // The order of these checks decides which error is reported: a banner id gives InvalidArgument
    // even when it is loaded, and an unloaded placement gives NotReady even while another advert
    // is showing.
    if (!initialized_) return fail(PrimaryShowError::NotInitialized, "the ads service is not initialised");
    const PlacementKind kind = PlacementKindOf(placementId);
    if (kind == PlacementKind::Banner) return fail(PrimaryShowError::InvalidArgument, "a banner placement is not shown full screen");
    if (!IsLoaded(placementId)) return fail(PrimaryShowError::NotReady, "the placement is not loaded");
    if (presenter_.Showing()) return fail(PrimaryShowError::AlreadyShowing, "another advert is being shown");
    // Cleared only after the checks above, so a refused show keeps the advert. The FailShow path
    // below does spend it, and a new Load is needed.
    loaded_[placementId] = false;  // an advert is shown once
    if (settings_.primary == AdNetworkMode::FailShow)
        return fail(PrimaryShowError::VideoPlayerError, "the video player could not play the advert");

    std::weak_ptr<void> alive = listener ? listener->ListenerToken() : std::weak_ptr<void>();
    // The presenter keeps copies of this closure inside the request, so the owner's token is
    // tested before queue_ is reached through this. The listener's own token is tested later, when
    // the posted task runs.
    auto answer = [this, token = owner_.Token(), alive, listener](std::function<void(PrimaryShowListener&)> call) {
        if (token.expired()) return;
        queue_.Post(token, [alive, listener, call = std::move(call)]() {
            if (listener && !alive.expired()) call(*listener);
        });
    };
    AdShowRequest request;
    request.placementId = placementId;
    request.kind = kind == PlacementKind::Rewarded ? AdKind::Rewarded : AdKind::Interstitial;
    request.seconds = kind == PlacementKind::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    request.onClick = [answer, placementId]() {
        answer([placementId](PrimaryShowListener& l) { l.OnPrimaryAdsShowClick(placementId); });
    };
    // Only a completed run reports Completed; closing early reports Skipped, for interstitials and
    // rewarded videos alike.
    request.onClosed = [answer, placementId](bool completed) {
        auto state = completed ? PrimaryShowCompletionState::Completed : PrimaryShowCompletionState::Skipped;
        answer([placementId, state](PrimaryShowListener& l) { l.OnPrimaryAdsShowComplete(placementId, state); });
    };
    presenter_.Begin(std::move(request));
    answer([placementId](PrimaryShowListener& l) { l.OnPrimaryAdsShowStart(placementId); });
}

void LocalPrimaryAds::BannerShow(const std::string& placementId) {
    // Refusals are silent, as there is no listener to tell. Unlike Show, this leaves the placement
    // loaded, so the banner can be hidden and shown again.
    if (!initialized_ || !IsLoaded(placementId) || PlacementKindOf(placementId) != PlacementKind::Banner) return;
    presenter_.ShowBanner(placementId, bannerPosition_);
}

void LocalPrimaryAds::BannerHide(bool destroy) {
    // Destroying unloads all banner placements, not just the visible one, so a new Load must
    // finish before BannerShow works again.
    if (destroy)
        for (auto& [id, loaded] : loaded_)
            if (PlacementKindOf(id) == PlacementKind::Banner) loaded = false;
    presenter_.HideBanner();
}

bool LocalPrimaryAds::BannerIsLoaded() const {
    // Entries stay in the map with false once spent or destroyed, so the flag is tested as well as
    // the kind.
    for (const auto& [id, loaded] : loaded_)
        if (loaded && PlacementKindOf(id) == PlacementKind::Banner) return true;
    return false;
}

}  // namespace pel
