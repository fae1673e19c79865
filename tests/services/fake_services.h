/*
 * Tests steer these fakes through their public fields: they set the state, run the code under
 * test, then read the log and fire the listeners or callbacks that the fakes have kept. The fakes
 * hold the CallLog by reference, so it must outlive them, and giving them the same log is what
 * makes the order of calls across services visible. The const queries answer straight from the
 * fields and leave no line in the log.
 */
#pragma once
// Fake platform services for the ad, consent and analytics tests: they record every command
// in one shared list, in call order, and let the test deliver the results.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/analytics_service.h"
#include "platform/services/android_host.h"
#include "platform/services/consent_kit.h"
#include "platform/services/primary_ads.h"
#include "platform/services/secondary_ads.h"

namespace pel::test {

// Entries are only appended, and duplicates stay, so a position in calls gives the order and Count
// can tell one call from a repeated one.
struct CallLog {
    std::vector<std::string> calls;
    void Add(std::string c) { calls.push_back(std::move(c)); }
    bool Has(const std::string& c) const;
    int Count(const std::string& c) const;
    // Calls starting with `prefix`, in order.
    std::vector<std::string> Starting(const std::string& prefix) const;
};

// Commands do not move the state: Initialize leaves initialized false and BannerShow leaves
// bannerLoaded as it was. A test that plays a successful start sets the flag and calls the
// listener itself, in the order it wants to try.
class FakePrimaryAds : public PrimaryAdsNetwork {
public:
    explicit FakePrimaryAds(CallLog& log) : log_(log) {}
    void SetMetaData(const PrimaryMetaData& m) override;
    void Initialize(const std::string& gameId, bool testMode, PrimaryInitializationListener* l) override;
    bool IsInitialized() const override { return initialized; }
    void Load(const std::string& id, PrimaryLoadListener* l) override;
    void Show(const std::string& id, PrimaryShowListener* l) override;
    void BannerSetPosition(BannerPosition p) override;
    void BannerShow(const std::string& id) override;
    void BannerHide(bool destroy) override;
    bool BannerIsLoaded() const override { return bannerLoaded; }

    bool initialized = false;
    bool bannerLoaded = false;
    // Each of the three holds the listener from the latest matching call and is null until that
    // call comes. The fake does not own them, so they must still be alive when the test calls
    // them.
    PrimaryInitializationListener* initListener = nullptr;
    PrimaryLoadListener* loadListener = nullptr;
    PrimaryShowListener* showListener = nullptr;

private:
    CallLog& log_;
};

class FakeSecondaryAds : public SecondaryAdsNetwork {
public:
    explicit FakeSecondaryAds(CallLog& log) : log_(log) {}
    void EnableLogging(bool on) override;
    void Initialize(const std::string& appId) override;
    void UpdateConsentStatus(SecondaryConsentStatus s, const std::string& version) override;
    bool IsInitialized() const override { return initialized; }
    bool IsAdvertAvailable(const std::string& id) const override { return available.count(id) > 0; }
    void LoadAd(const std::string& id) override;
    void PlayAd(const std::string& id) override;
    void OnPause() override;
    void OnResume() override;

    bool initialized = false;
    // The ids that IsAdvertAvailable reports, matched exactly. LoadAd does not insert and PlayAd
    // does not erase, so an ad stays available after it was played until the test removes it.
    std::set<std::string> available;

private:
    CallLog& log_;
};

class FakeHost : public AndroidHost {
public:
    explicit FakeHost(CallLog& log) : log_(log) {}
    // The null answer plays the case of no current activity. Otherwise the pointer leads to a
    // member and is valid only as long as this fake.
    ContentResolver* CurrentActivityContentResolver() override { return noActivity ? nullptr : &resolver_; }
    SystemSettingRead SystemSettingsGetString(ContentResolver& r, const std::string& key) override;
    bool OpenUrl(const std::string& url) override;

    std::optional<std::string> testLabValue;
    bool failQuery = false;
    bool noActivity = false;
    // Counts failed reads too, so zero means that no read was tried at all.
    int queries = 0;

private:
    CallLog& log_;
    ContentResolver resolver_;
};

class FakeAnalytics : public AnalyticsService {
public:
    explicit FakeAnalytics(CallLog& log) : log_(log) {}
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool on) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) override;

    // Empty until CheckAndFixDependencies is called; calling it before that throws
    // std::bad_function_call. The other methods log whether or not the check was answered, so
    // holding events back is up to the code under test.
    std::function<void(DependencyStatus)> pendingCheck;

private:
    CallLog& log_;
};

class FakeConsentKit : public ConsentKit {
public:
    explicit FakeConsentKit(CallLog& log) : log_(log) {}
    bool IsConsentLawApplicable() override;
    bool IsDialogVisible() const override { return visible; }
    ConsentState GetConsentState(const std::string& id) override;
    void ShowDialog(const ConsentDialog& dialog, std::function<void()> onClosed) override;
    // The user closes the dialog with the first section's toggle at `on`.
    void Close(bool on);

    bool lawApplies = true;
    bool visible = false;
    // A test can preset this to play an answer from an earlier start; within the fake, only Close
    // changes it.
    ConsentState stored = ConsentState::Unknown;
    // Stays filled after Close, so the content can still be checked once the dialog is gone.
    ConsentDialog lastDialog;
    std::function<void()> closed;

private:
    CallLog& log_;
};

}  // namespace pel::test
