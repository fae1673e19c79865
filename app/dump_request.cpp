/*
 * Turns a signal into a scene dump on disk: the handler only sets a flag, as little else is
 * allowed inside one, and the frame loop polls and clears it between frames.
 */
#include "app/dump_request.h"

#include <csignal>
#include <filesystem>
#include <system_error>

#include "platform/core/dump.h"
#include "platform/core/log.h"

namespace pel {

namespace {
volatile std::sig_atomic_t gRequested = 0;

#if defined(SIGUSR1) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
extern "C" void OnDumpSignal(int) { gRequested = 1; }
#endif
}  // namespace

void WatchDumpRequests() {
#if defined(SIGUSR1) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
    std::signal(SIGUSR1, OnDumpSignal);
#endif
}

bool TakeDumpRequest() {
    if (!gRequested) return false;
    gRequested = 0;
    return true;
}

bool WriteSceneDumpWhole(Engine& engine, const std::string& path) {
    // The part file sits beside the target because a rename can replace a file in one step only
    // within one file system.
    const std::string part = path + ".part";
    if (!WriteSceneDump(engine, part)) return false;
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        Log::Error("cannot write scene dump {}: {}", path, ec.message());
        return false;
    }
    return true;
}

}  // namespace pel
