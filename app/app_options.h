#pragma once
// Options of one program run, filled from the command line.

#include <cstdint>
#include <optional>
#include <string>

namespace pel {

struct AppOptions {
    std::string scene;            // index or name; empty: the menu
    bool headless = false;
    int width = 0, height = 0;    // 0: the default for the mode
    int64_t frames = -1;          // quit after this many frames; -1: run until closed
    bool quitAfterFirstFrame = false;  // draw and present one frame (also headless), then quit
    double fixedDt = 0.0;         // 0: real time (headless implies 1/60)
    std::string inputFile;
    bool seeded = false;
    uint32_t seed = 0;
    std::string dataDir;
    std::string screenshot;
    std::string dumpScene;
    std::string frameTrace;       // a line per presented frame to this file (app/frame_trace.h)
    bool listScenes = false;
    // Settings of the local stand-ins for the platform services.
    std::string consentRegion = "other";   // eea | other
    std::string adsPrimary = "fill";       // fill | nofill | fail-init | fail-load | fail-show
    std::string adsSecondary = "fill";
    double adsLatency = 1.0;
    bool testLab = false;
    std::string analytics = "available";   // available | unavailable
    // Reliability runs (docs/reliability.md). A soak or a thrash runs headless.
    std::string soak;             // --soak SECONDS_OR_FRAMES as given; empty: no soak
    int64_t soakFrames = 0;       // the same in frames at the fixed frame step
    int thrashRounds = 0;         // --thrash ROUNDS; 0: no thrash
    bool soakIncludeBroken = false;   // adds the test-only faulty scenes
    double soakFrameTimeout = 30.0;   // seconds a frame may take before the run is failed
    double thrashLimitPercent = 2.0;  // resident-memory growth a thrash tolerates (from round 10)
    std::string soakTrace;        // the soak player's gestures, one line each, to this file
};

// Parses argv. Returns an exit code to stop with (0 after --help, 2 for bad arguments), or
// nullopt to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& out);

}  // namespace pel
