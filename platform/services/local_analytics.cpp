/*
 * Appends each logged event as one JSON line to a file and keeps a copy in memory, attaching the
 * user properties set so far. The dependency check answers through the main-thread queue, so the
 * caller hears back in a later frame. While collection is off, events reach neither the file nor
 * memory.
 */
#include "platform/services/local_analytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/data_sync.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace pel {

LocalAnalytics::LocalAnalytics(Engine& engine, const ServiceSettings& settings, std::string dataDir)
    : engine_(engine), settings_(settings), queue_(engine.System<MainThreadQueue>()) {
    if (!dataDir.empty()) path_ = dataDir + "/analytics.jsonl";
}

void LocalAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    const DependencyStatus status =
        settings_.analyticsAvailable ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    // The owner token drops the answer if this object is gone before the delay ends.
    queue_.Post(owner_.Token(), [done = std::move(done), status]() {
        if (done) done(status);
    }, settings_.analyticsCheckSeconds);
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    userProperties_[name] = value;
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!collecting_) return;
    AnalyticsRecord record{engine_.GetTime().UtcNow().Iso8601(), name, parameters};
    if (!path_.empty()) {
        // The documented keys first, in their documented order; the user properties after them.
        nlohmann::ordered_json line;
        line["time"] = record.time;
        line["event"] = record.event;
        line["params"] = nlohmann::ordered_json::object();
        // Parameters sharing a name collapse to one key holding the last value, while the
        // in-memory record keeps them all.
        for (const auto& p : parameters) line["params"][p.name] = p.value;
        if (!userProperties_.empty()) line["userProperties"] = userProperties_;
        std::ofstream out(path_, std::ios::app);
        out << line.dump() << '\n';
        // Flushing first brings a buffered write error into the stream state tested below.
        out.flush();
        // The flag is never reset, so one error is logged per object, though each later event
        // tries the file again.
        if (!out && !writeFailed_) {
            writeFailed_ = true;
            Log::Error("analytics: cannot write {}", path_);
        } else if (out) {
            DataFolderWritten();
        }
    }
    records_.push_back(std::move(record));
}

}  // namespace pel
