#pragma once
// The primary ads network: interstitial, rewarded-video and banner placements. Every result
// arrives later, on the main thread, through the listener passed with the call.

#include <map>
#include <string>

#include "platform/services/service_listener.h"

namespace pel {

enum class PrimaryInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class PrimaryLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class PrimaryShowError {
    Unknown, NotInitialized, NotReady, VideoPlayerError, InvalidArgument, NoConnection, AlreadyShowing,
    InternalError,
};
enum class PrimaryShowCompletionState { Skipped, Completed, Unknown };
enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

const char* ErrorName(PrimaryInitializationError e);
const char* ErrorName(PrimaryLoadError e);
const char* ErrorName(PrimaryShowError e);
const char* StateName(PrimaryShowCompletionState s);
const char* PositionName(BannerPosition p);

// A named record of string values handed to the network ("gdpr" with "consent" = "true").
struct PrimaryMetaData {
    std::string category;
    std::map<std::string, std::string> values;
    explicit PrimaryMetaData(std::string name) : category(std::move(name)) {}
    void Set(const std::string& key, const std::string& value) { values[key] = value; }
};

class PrimaryInitializationListener : public virtual ServiceListener {
public:
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(PrimaryInitializationError error, const std::string& message) = 0;
};

class PrimaryLoadListener : public virtual ServiceListener {
public:
    virtual void OnPrimaryAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnPrimaryAdsFailedToLoad(const std::string& placementId, PrimaryLoadError error,
                                          const std::string& message) = 0;
};

class PrimaryShowListener : public virtual ServiceListener {
public:
    virtual void OnPrimaryAdsShowFailure(const std::string& placementId, PrimaryShowError error,
                                         const std::string& message) = 0;
    virtual void OnPrimaryAdsShowStart(const std::string& placementId) = 0;
    virtual void OnPrimaryAdsShowClick(const std::string& placementId) = 0;
    virtual void OnPrimaryAdsShowComplete(const std::string& placementId, PrimaryShowCompletionState state) = 0;
};

class PrimaryAdsNetwork {
public:
    virtual ~PrimaryAdsNetwork() = default;
    virtual void SetMetaData(const PrimaryMetaData& metaData) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode, PrimaryInitializationListener* listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(const std::string& placementId, PrimaryLoadListener* listener) = 0;
    virtual void Show(const std::string& placementId, PrimaryShowListener* listener) = 0;
    // The banner of a loaded banner placement.
    virtual void BannerSetPosition(BannerPosition position) = 0;
    virtual void BannerShow(const std::string& placementId) = 0;
    // Hides the banner; `destroy` false keeps it loaded for the next show.
    virtual void BannerHide(bool destroy) = 0;
    virtual bool BannerIsLoaded() const = 0;
};

}  // namespace pel
