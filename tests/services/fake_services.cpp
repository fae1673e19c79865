/*
 * Each service method here turns its call into one line of text in the CallLog: a service prefix,
 * the method name and the arguments, separated by spaces, so tests can compare whole calls as
 * strings. A method that takes a listener or callback stores it and returns without running it, so
 * the result comes when the test delivers it. Queries log first and then answer from public fields
 * that the test sets. Close is the exception: it plays the user, logs nothing and runs the stored
 * callback itself.
 */
#include "tests/services/fake_services.h"

#include <algorithm>

#include <fmt/format.h>

namespace pel::test {

bool CallLog::Has(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
// Whole lines must match: "primary.Load a" is not counted for a logged "primary.Load ab". Has
// compares in the same way.
int CallLog::Count(const std::string& c) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), c));
}
std::vector<std::string> CallLog::Starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

void FakePrimaryAds::SetMetaData(const PrimaryMetaData& m) {
    std::string values;
    for (const auto& [k, v] : m.values) values += fmt::format(" {}={}", k, v);
    log_.Add("primary.SetMetaData " + m.category + values);
}
void FakePrimaryAds::Initialize(const std::string& gameId, bool testMode, PrimaryInitializationListener* l) {
    // The initialized flag is left alone, so the code under test still sees a network that is not
    // ready until the test changes the flag.
    initListener = l;
    log_.Add(fmt::format("primary.Initialize {} {}", gameId, testMode));
}
void FakePrimaryAds::Load(const std::string& id, PrimaryLoadListener* l) {
    loadListener = l;
    log_.Add("primary.Load " + id);
}
void FakePrimaryAds::Show(const std::string& id, PrimaryShowListener* l) {
    showListener = l;
    log_.Add("primary.Show " + id);
}
void FakePrimaryAds::BannerSetPosition(BannerPosition p) { log_.Add(std::string("primary.BannerSetPosition ") + PositionName(p)); }
void FakePrimaryAds::BannerShow(const std::string& id) { log_.Add("primary.BannerShow " + id); }
void FakePrimaryAds::BannerHide(bool destroy) { log_.Add(fmt::format("primary.BannerHide {}", destroy)); }

void FakeSecondaryAds::EnableLogging(bool on) { log_.Add(fmt::format("secondary.EnableLogging {}", on)); }
void FakeSecondaryAds::Initialize(const std::string& appId) { log_.Add("secondary.Initialize " + appId); }
void FakeSecondaryAds::UpdateConsentStatus(SecondaryConsentStatus s, const std::string& version) {
    log_.Add(fmt::format("secondary.UpdateConsentStatus {} {}", StatusName(s), version));
}
void FakeSecondaryAds::LoadAd(const std::string& id) { log_.Add("secondary.LoadAd " + id); }
void FakeSecondaryAds::PlayAd(const std::string& id) { log_.Add("secondary.PlayAd " + id); }
void FakeSecondaryAds::OnPause() { log_.Add("secondary.OnPause"); }
void FakeSecondaryAds::OnResume() { log_.Add("secondary.OnResume"); }

SystemSettingRead FakeHost::SystemSettingsGetString(ContentResolver&, const std::string& key) {
    // The count and the log line come before the failure check, so a failed read leaves the same
    // traces as a good one.
    ++queries;
    log_.Add("host.SystemSettingsGetString " + key);
    SystemSettingRead r;
    if (failQuery) return r;
    // An empty testLabValue still gives ok, which keeps "the setting is absent" apart from "the
    // query failed".
    r.ok = true;
    r.value = testLabValue;
    return r;
}
bool FakeHost::OpenUrl(const std::string& url) {
    log_.Add("host.OpenUrl " + url);
    return true;
}

void FakeAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    log_.Add("analytics.CheckAndFixDependencies");
    // A second check replaces a callback that has not been run yet.
    pendingCheck = std::move(done);
}
void FakeAnalytics::SetAnalyticsCollectionEnabled(bool on) {
    log_.Add(fmt::format("analytics.SetAnalyticsCollectionEnabled {}", on));
}
void FakeAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    log_.Add("analytics.SetUserProperty " + name + " " + value);
}
void FakeAnalytics::LogEvent(const std::string& name) { log_.Add("analytics.LogEvent " + name); }
void FakeAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) {
    std::string s = "analytics.LogEvent " + name;
    for (const auto& p : params) s += fmt::format(" {}={}", p.name, p.value);
    log_.Add(s);
}

bool FakeConsentKit::IsConsentLawApplicable() {
    log_.Add("consent.IsConsentLawApplicable");
    return lawApplies;
}
ConsentState FakeConsentKit::GetConsentState(const std::string& id) {
    log_.Add("consent.GetConsentState " + id);
    // The same answer goes out for whatever id is asked; the id shows up only in the log.
    return stored;
}
void FakeConsentKit::ShowDialog(const ConsentDialog& dialog, std::function<void()> onClosed) {
    log_.Add("consent.ShowDialog");
    lastDialog = dialog;
    visible = true;
    closed = std::move(onClosed);
}
void FakeConsentKit::Close(bool on) {
    // The new state is in place before the callback runs, so code that reads GetConsentState or
    // IsDialogVisible from inside it sees the closed dialog and the fresh answer.
    visible = false;
    stored = on ? ConsentState::Yes : ConsentState::No;
    // Moving the callback into a local first lets it call ShowDialog, which assigns closed,
    // without overwriting the function that is still running. With no callback stored, nothing
    // runs.
    if (auto c = std::move(closed)) c();
}

}  // namespace pel::test
