#pragma once
// Makes a reliability run name its seed and frame however it ends badly: a frame that does not
// finish in time (a watchdog thread interrupts it and prints its stack), a crash signal, an
// abort, or a sanitizer report (through the sanitizer's death callback). The line printed is
//     PREFIX frame N (scene NAME): REASON
//     REPLAY
// on standard error. One watch is active at a time.

#include <cstdint>
#include <string>

namespace pel {

class SoakWatch {
public:
    SoakWatch(const std::string& prefix, const std::string& replay, double frameTimeoutSeconds);
    ~SoakWatch();
    SoakWatch(const SoakWatch&) = delete;
    SoakWatch& operator=(const SoakWatch&) = delete;

    // The frame about to run (its clock starts) and the one that just finished.
    void BeginFrame(int64_t frame);
    void EndFrame();
    void SetScene(const std::string& name);
};

}  // namespace pel
