#pragma once
// The secondary ads network stand-in this product ships with: house adverts through the
// AdPresenter, behaviour from its AdNetworkMode. Placement kinds come from the ids as for the
// primary stand-in. An empty app id (the China build) never initialises and an empty
// placement never loads. While the app is paused, finished loads wait for the resume.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services/secondary_ads.h"
#include "platform/services/service_settings.h"
#include "platform/services/task_queue.h"

namespace pel {

class Engine;
class AdPresenter;

class LocalSecondaryAds : public SecondaryAdsNetwork {
public:
    LocalSecondaryAds(Engine& engine, const ServiceSettings& settings);

    void EnableLogging(bool enabled) override { logging_ = enabled; }
    void Initialize(const std::string& appId) override;
    void UpdateConsentStatus(SecondaryConsentStatus status, const std::string& messageVersion) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsAdvertAvailable(const std::string& placementId) const override;
    void LoadAd(const std::string& placementId) override;
    void PlayAd(const std::string& placementId) override;
    void OnPause() override { paused_ = true; }
    void OnResume() override;

    bool Paused() const { return paused_; }
    bool HasConsent() const { return hasConsent_; }
    SecondaryConsentStatus Consent() const { return consent_; }
    const std::string& ConsentMessageVersion() const { return consentVersion_; }

private:
    void Note(const std::string& text) const;
    void Prepare(const std::string& placementId, double delay);
    // Runs now, or after the resume when paused.
    void WhenRunning(std::function<void()> step);

    Engine& engine_;
    ServiceSettings settings_;
    MainThreadQueue& queue_;
    AdPresenter& presenter_;
    TaskOwner owner_;
    bool logging_ = true;
    bool initialized_ = false;
    bool initializing_ = false;
    bool paused_ = false;
    bool hasConsent_ = false;
    SecondaryConsentStatus consent_ = SecondaryConsentStatus::Denied;
    std::string consentVersion_;
    std::map<std::string, bool> available_;
    std::map<std::string, bool> loading_;
    std::vector<std::function<void()>> afterResume_;
};

}  // namespace pel
