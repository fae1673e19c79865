#pragma once
// The analytics service stand-in this product ships with: events go to analytics.jsonl in
// the data directory, one JSON object a line:
//   {"time": "2026-12-22T10:00:00.123Z", "event": "Play_Lumberman", "params": {},
//    "userProperties": {"sign_up_method": "Google"}}
// ("userProperties" only once one is set). Its dependency check answers after a short delay,
// available or not as the settings say.

#include <map>
#include <string>
#include <vector>

#include "platform/services/analytics_service.h"
#include "platform/services/service_settings.h"
#include "platform/services/task_queue.h"

namespace pel {

class Engine;

struct AnalyticsRecord {
    std::string time;
    std::string event;
    std::vector<AnalyticsParameter> params;
};

class LocalAnalytics : public AnalyticsService {
public:
    // Writes to `dataDir`/analytics.jsonl; an empty dir keeps the records in memory only.
    LocalAnalytics(Engine& engine, const ServiceSettings& settings, std::string dataDir);

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting_ = enabled; }
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name) override { LogEvent(name, {}); }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    const std::vector<AnalyticsRecord>& Records() const { return records_; }
    const std::map<std::string, std::string>& UserProperties() const { return userProperties_; }
    bool Collecting() const { return collecting_; }
    const std::string& FilePath() const { return path_; }

private:
    Engine& engine_;
    ServiceSettings settings_;
    MainThreadQueue& queue_;
    TaskOwner owner_;
    std::string path_;
    bool collecting_ = true;
    bool writeFailed_ = false;
    std::map<std::string, std::string> userProperties_;
    std::vector<AnalyticsRecord> records_;
};

}  // namespace pel
