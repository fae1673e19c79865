#pragma once
// The primary ads network stand-in this product ships with. It serves house adverts for the
// bundle's games through the AdPresenter and behaves as its AdNetworkMode says.
//
// Placement kinds come from their ids, as the network's dashboard would set them up: an id
// containing "reward" (any case) is a rewarded video, one containing "banner" a banner, any
// other an interstitial.

#include <map>
#include <string>

#include "platform/services/primary_ads.h"
#include "platform/services/service_settings.h"
#include "platform/services/task_queue.h"

namespace pel {

class Engine;
class AdPresenter;

enum class PlacementKind { Interstitial, Rewarded, Banner };
PlacementKind PlacementKindOf(const std::string& placementId);

class LocalPrimaryAds : public PrimaryAdsNetwork {
public:
    LocalPrimaryAds(Engine& engine, const ServiceSettings& settings);

    void SetMetaData(const PrimaryMetaData& metaData) override;
    void Initialize(const std::string& gameId, bool testMode, PrimaryInitializationListener* listener) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(const std::string& placementId, PrimaryLoadListener* listener) override;
    void Show(const std::string& placementId, PrimaryShowListener* listener) override;
    void BannerSetPosition(BannerPosition position) override { bannerPosition_ = position; }
    void BannerShow(const std::string& placementId) override;
    void BannerHide(bool destroy) override;
    bool BannerIsLoaded() const override;

    // What the network was told (for the scene dump and tests).
    const std::map<std::string, std::map<std::string, std::string>>& MetaData() const { return metaData_; }
    bool TestMode() const { return testMode_; }
    const std::string& GameId() const { return gameId_; }
    bool IsLoaded(const std::string& placementId) const;

private:
    template <class L, class F>
    void Answer(L* listener, F&& call, double delay = 0.0);

    Engine& engine_;
    ServiceSettings settings_;
    MainThreadQueue& queue_;
    AdPresenter& presenter_;
    TaskOwner owner_;
    std::map<std::string, std::map<std::string, std::string>> metaData_;
    std::map<std::string, bool> loaded_;
    std::string gameId_;
    bool testMode_ = false;
    bool initialized_ = false;
    bool initializing_ = false;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
};

}  // namespace pel
