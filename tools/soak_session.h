#pragma once
// One program run of a reliability harness (soak or thrash): the headless backend wrapped for
// injected input, a data directory (a fresh temporary one unless --data-dir names one), the
// log going to that directory only, and an engine that can be started again on the same
// backend and data (a quit from the menu is a player closing the app and opening it again).

#include <cstdint>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "tools/soak_backend.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace pel {

class SoakSession {
public:
    SoakSession(const AppOptions& options, BuildList scenes, uint32_t seed);
    ~SoakSession();
    SoakSession(const SoakSession&) = delete;
    SoakSession& operator=(const SoakSession&) = delete;

    // False when no backend could be made (nothing can run).
    bool Ready() const { return backend_ != nullptr; }
    // Ends the running engine, if any, and starts a new one on `scene`. The n-th start seeds
    // its generator with seed + n, so a run with restarts repeats exactly too.
    Engine& Start(int scene);
    // Ends the running engine.
    void End();
    Engine& GetEngine() { return *engine_; }
    SoakBackend& Backend() { return *backend_; }

    const std::string& DataDir() const { return dataDir_; }
    // The temporary data directory stays after the run (a failure keeps it for a look).
    void KeepDataDir() { keep_ = true; }
    // App starts so far (the first one included).
    int Starts() const { return starts_; }
    // Scene loads of every engine of the run.
    int64_t SceneLoads() const;
    // The last lines of the run's log file.
    std::string LogTail(int lines) const;

private:
    AppOptions options_;
    BuildList scenes_;
    uint32_t seed_;
    std::unique_ptr<pel::Backend> device_;
    std::unique_ptr<SoakBackend> backend_;
    std::unique_ptr<Engine> engine_;
    std::string dataDir_;
    bool ownDataDir_ = false;
    bool keep_ = false;
    int starts_ = 0;
    int64_t endedLoads_ = 0;
};

// The command that runs the same reliability run again ("pelmorix --soak 20000 --seed 7 ...").
std::string ReplayCommand(const AppOptions& options, uint32_t seed);
// The scene named by --scene (index or name, listed or not), or nullptr.
const SceneInfo* FindScene(const BuildList& list, const std::string& wanted);
// Live entities, surviving ones and children included (templates excluded).
int64_t CountLiveEntities(const Engine& engine);

}  // namespace pel
