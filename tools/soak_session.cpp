/*
 * Owns what a reliability run needs around the engine: a data directory, the log, a headless
 * backend and one engine at a time. Start can be called repeatedly; each call replaces the engine
 * but keeps the directory, so saved data carries over as it would when an app is reopened. The
 * free functions build the replay command, look up scenes and count entities for the runs.
 */
#include "tools/soak_session.h"

#include <unistd.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "app/platform_setup.h"
#include "platform/core/log.h"

namespace pel {

namespace fs = std::filesystem;

SoakSession::SoakSession(const AppOptions& options, BuildList scenes, uint32_t seed)
    : options_(options), scenes_(std::move(scenes)), seed_(seed) {
    options_.headless = true;
    if (options_.dataDir.empty()) {
        static std::atomic<int> counter{0};
        // Process id, seed and counter keep sessions apart, in one process or several. A leftover
        // directory of the same name is emptied first, so old preferences cannot affect the run.
        fs::path p = fs::temp_directory_path() /
                     fmt::format("pelmorix-soak-{}-{}-{}", ::getpid(), seed, counter++);
        std::error_code ec;
        fs::remove_all(p, ec);
        fs::create_directories(p, ec);
        dataDir_ = p.string();
        ownDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
        std::error_code ec;
        fs::create_directories(dataDir_, ec);
    }
    options_.dataDir = dataDir_;
    // Needs the directory made above, and comes before the backend so that its messages reach the
    // file.
    Log::OpenFile(dataDir_);
    // The harness's own lines are all a run prints; the game's log is in the data directory.
    Log::SetStderr(false);
    device_ = MakeBackend(options_);
    if (device_) backend_ = std::make_unique<SoakBackend>(*device_);
}

SoakSession::~SoakSession() {
    // Goes from user to used: the engine refers to the backend, which wraps the device. The log is
    // closed before its directory is removed.
    End();
    backend_.reset();
    device_.reset();
    Log::SetStderr(true);
    Log::CloseFile();
    if (ownDataDir_ && !keep_) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

// The old engine is gone before the new one opens the same data.
Engine& SoakSession::Start(int scene) {
    End();
    EngineOptions eo;
    eo.fixedDt = options_.fixedDt;
    eo.seeded = true;
    // Each start gets its own seed, still fixed by the run's: seed 7 gives 7, 8, 9.
    eo.seed = seed_ + static_cast<uint32_t>(starts_);
    eo.dataDir = dataDir_;
    ++starts_;
    engine_ = std::make_unique<Engine>(*backend_, scenes_, eo);
    InstallSystems(*engine_, options_);
    engine_->LoadSceneNow(scene);
    return *engine_;
}

void SoakSession::End() {
    if (!engine_) return;
    // Saved before the engine and its counter go, so SceneLoads covers all starts.
    endedLoads_ += engine_->SceneLoadCount();
    engine_.reset();
}

int64_t SoakSession::SceneLoads() const { return endedLoads_ + (engine_ ? engine_->SceneLoadCount() : 0); }

std::string SoakSession::LogTail(int lines) const {
    std::ifstream f(dataDir_ + "/pelmorix.log");
    std::deque<std::string> tail;
    for (std::string line; std::getline(f, line);) {
        tail.push_back(line);
        // Holds at most `lines` entries while reading, however long the log; a file that cannot be
        // opened gives an empty string.
        if (static_cast<int>(tail.size()) > lines) tail.pop_front();
    }
    std::string out;
    for (auto& l : tail) out += "    " + l + "\n";
    return out;
}

// Writes the seed every time, even one drawn from the clock, but most other options only when they
// differ from the literals here, which therefore have to match the defaults in AppOptions.
std::string ReplayCommand(const AppOptions& o, uint32_t seed) {
    std::string cmd = "pelmorix";
    if (!o.soak.empty()) cmd += " --soak " + o.soak;
    if (o.thrashRounds > 0) cmd += fmt::format(" --thrash {}", o.thrashRounds);
    cmd += fmt::format(" --seed {}", seed);
    if (!o.scene.empty()) cmd += " --scene " + o.scene;
    if (o.soakIncludeBroken) cmd += " --soak-include-broken";
    if (o.width > 0) cmd += fmt::format(" --size {}x{}", o.width, o.height);
    if (o.fixedDt != 0.0166667) cmd += fmt::format(" --fixed-dt {}", o.fixedDt);
    if (o.consentRegion != "other") cmd += " --consent-region " + o.consentRegion;
    if (o.adsPrimary != "fill") cmd += " --ads-primary " + o.adsPrimary;
    if (o.adsSecondary != "fill") cmd += " --ads-secondary " + o.adsSecondary;
    if (o.adsLatency != 1.0) cmd += fmt::format(" --ads-latency {}", o.adsLatency);
    if (o.testLab) cmd += " --test-lab";
    if (o.analytics != "available") cmd += " --analytics " + o.analytics;
    if (o.soakFrameTimeout != 30.0) cmd += fmt::format(" --soak-frame-timeout {}", o.soakFrameTimeout);
    if (o.thrashRounds > 0 && o.thrashLimitPercent != 2.0) cmd += fmt::format(" --thrash-limit {}", o.thrashLimitPercent);
    return cmd;
}

const SceneInfo* FindScene(const BuildList& list, const std::string& wanted) {
    bool digits = !wanted.empty() && wanted.find_first_not_of("0123456789") == std::string::npos;
    // At most eight digits, so std::stoi cannot overflow; a longer number is looked up as a name.
    if (digits && wanted.size() < 9) return list.ByIndex(std::stoi(wanted));
    return list.ByName(wanted);
}

namespace {
// Counts the entity itself plus its living descendants; a child that is not alive is skipped with
// everything below it.
int64_t CountTree(const Entity& e) {
    int64_t n = 1;
    for (const Entity* c : e.Children())
        if (c->Alive()) n += CountTree(*c);
    return n;
}
}  // namespace

int64_t CountLiveEntities(const Engine& engine) {
    int64_t n = 0;
    for (const Entity* root : engine.RootEntities()) n += CountTree(*root);
    return n;
}

}  // namespace pel
