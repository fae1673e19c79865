#pragma once
// The secondary ads network: interstitial and rewarded-video placements. It keeps its own
// state; results arrive later on the main thread as events.

#include <string>

#include "platform/core/event.h"

namespace pel {

enum class SecondaryConsentStatus { Accepted, Denied };
const char* StatusName(SecondaryConsentStatus s);

class SecondaryAdsNetwork {
public:
    virtual ~SecondaryAdsNetwork() = default;
    virtual void EnableLogging(bool enabled) = 0;
    virtual void Initialize(const std::string& appId) = 0;
    virtual void UpdateConsentStatus(SecondaryConsentStatus status, const std::string& messageVersion) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsAdvertAvailable(const std::string& placementId) const = 0;
    virtual void LoadAd(const std::string& placementId) = 0;
    virtual void PlayAd(const std::string& placementId) = 0;
    // The app went to the background and came back.
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;

    Event<> Initialised;
    Event<const std::string&> AdRewarded;                      // placement id
    Event<const std::string&, const std::string&> PlacementPrepared;  // placement id, extra text
    Event<const std::string&> AdEnded;                         // placement id
};

}  // namespace pel
