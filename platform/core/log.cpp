/*
 * Sends each line to standard error, an optional file and an in-memory list, depending on what is
 * switched on. Info and Error both go through Write, which consults the one State that S() hands
 * out. Neither that state nor the single-threaded sinks take a lock, so calls must not overlap
 * across threads.
 */
#include "platform/core/log.h"

#include <memory>
#include <mutex>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace pel::Log {

namespace {
struct State {
    std::shared_ptr<spdlog::logger> stderrLog;
    std::shared_ptr<spdlog::logger> fileLog;
    bool toStderr = true;
    bool capturing = false;
    std::vector<std::string> captured;
};
State& S() {
    static State s;
    // Built on first use, so logging works before any setup call.
    if (!s.stderrLog) {
        s.stderrLog = std::make_shared<spdlog::logger>("pelmorix",
            std::make_shared<spdlog::sinks::stderr_sink_st>());
        s.stderrLog->set_pattern("[%l] %v");
        s.stderrLog->set_level(spdlog::level::info);
    }
    return s;
}

void Write(spdlog::level::level_enum lvl, std::string_view text) {
    State& s = S();
    if (s.toStderr) s.stderrLog->log(lvl, text);
    if (s.fileLog) {
        s.fileLog->log(lvl, text);
        // Flushed line by line, so a later crash does not lose lines still sitting in the buffer.
        s.fileLog->flush();
    }
    if (s.capturing) {
        // Matches by hand what the "[%l] %v" pattern prints.
        std::string line = lvl == spdlog::level::err ? "[error] " : "[info] ";
        line.append(text);
        s.captured.push_back(std::move(line));
    }
}
}  // namespace

void Info(std::string_view text) { Write(spdlog::level::info, text); }
void Error(std::string_view text) { Write(spdlog::level::err, text); }

void OpenFile(const std::string& dataDir) {
    State& s = S();
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(dataDir + "/pelmorix.log");
        s.fileLog = std::make_shared<spdlog::logger>("pelmorix-file", sink);
        s.fileLog->set_pattern("[%l] %v");
    } catch (const std::exception& e) {
        // Drops a previously opened file too, before Error runs, so the message goes only to the
        // remaining outputs.
        s.fileLog.reset();
        Error(fmt::format("cannot open log file in {}: {}", dataDir, e.what()));
    }
}

void CloseFile() { S().fileLog.reset(); }
void SetStderr(bool on) { S().toStderr = on; }
void StartCapture() {
    S().capturing = true;
    S().captured.clear();
}
void StopCapture() {
    S().capturing = false;
    // Captured() refers to this same vector, so read it before stopping.
    S().captured.clear();
}
const std::vector<std::string>& Captured() { return S().captured; }
bool CapturedContains(std::string_view fragment) {
    for (auto& l : S().captured)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace pel::Log
