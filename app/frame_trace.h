#pragma once
// --frame-trace FILE: one line per presented frame, so frame pacing, switch hitches and work
// per frame can be read from any run:
//
//     # frame scene time_ms work_ms interval_ms (time from the program's start at 1767225600123456 us of the wall clock)
//     0 Menu 152.310 131.004 152.310
//     1 Menu 169.020 2.113 16.710
//
// `frame` is the engine's frame index, `scene` the name of the scene that frame drew, `time_ms`
// when the frame had been presented (milliseconds from the program's start), `work_ms` how long
// the frame's work took (logic, drawing and the present, not the waits for the frame's time) and
// `interval_ms` the time since the previous presented frame (since the start for the first).
// Frames that put nothing new on the screen (an unchanged picture, a hidden window, headless
// frames that are not kept) have no line.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace pel {

class FrameTrace {
public:
    using Clock = std::chrono::steady_clock;

    // The trace's origin: the first call fixes it (main calls it first thing).
    static Clock::time_point ProgramStart();

    FrameTrace() = default;
    ~FrameTrace();
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    // Creates FILE and writes its header line; false with `error` when it cannot.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return file_ != nullptr; }

    // After each frame: `presents` is the device's count of presented frames after the frame,
    // `workStart` when the frame began, `held` how long its drawn picture waited for its time
    // (RenderDevice::LastHoldSeconds; not work). Writes the frame's line when the count moved.
    void AfterFrame(int64_t frame, const std::string& scene, Clock::time_point workStart, uint64_t presents,
                    double held = 0.0);
    // Lines written so far.
    int64_t Lines() const { return lines_; }

    // Writes out what is buffered and closes the file; false with `error` when that failed.
    bool Close(std::string& error);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    uint64_t presents_ = 0;
    Clock::time_point last_{};
    int64_t lines_ = 0;
    bool failed_ = false;
};

}  // namespace pel
