/*
 * Writes one text line per newly presented frame and remembers a failed write until the end. Open
 * writes the header and resets the state, AfterFrame adds lines, and Close tells whether the
 * writing succeeded. Times count from ProgramStart, so its first call must come before the work to
 * be timed.
 */
#include "app/frame_trace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pel {

namespace {
double Ms(FrameTrace::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
}  // namespace

FrameTrace::Clock::time_point FrameTrace::ProgramStart() {
    static const Clock::time_point start = Clock::now();
    return start;
}

FrameTrace::~FrameTrace() {
    // A destructor has nobody to tell, so call Close first to learn of a failure.
    std::string ignored;
    Close(ignored);
}

bool FrameTrace::Open(const std::string& path, std::string& error) {
    std::string closing;
    Close(closing);
    const Clock::time_point start = ProgramStart();
    // The wall clock at the trace's origin, so times can be set beside outside events.
    const auto wallNow = std::chrono::system_clock::now();
    // Steps back from the wall time by the time elapsed: opened 150 ms after the start, it gives
    // now minus 150 ms.
    const auto wallStart = wallNow - std::chrono::duration_cast<std::chrono::system_clock::duration>(Clock::now() - start);
    const long long startUs =
        std::chrono::duration_cast<std::chrono::microseconds>(wallStart.time_since_epoch()).count();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the frame trace " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    presents_ = 0;
    last_ = start;
    lines_ = 0;
    failed_ = false;
    if (std::fprintf(file_, "# frame scene time_ms work_ms interval_ms (time from the program's start at %lld us of the wall clock)\n",
                     startUs) < 0 ||
        std::fflush(file_) != 0)
        failed_ = true;
    return true;
}

void FrameTrace::AfterFrame(int64_t frame, const std::string& scene, Clock::time_point workStart, uint64_t presents,
                            double held) {
    // last_ stays as it is here, so the next line's interval spans the skipped frames.
    if (!file_ || presents == presents_) return;
    presents_ = presents;
    const Clock::time_point now = Clock::now();
    // held is in seconds: 16 ms since workStart with 0.014 held leaves 2 ms of work.
    const double since = Ms(now - ProgramStart()), work = std::max(0.0, Ms(now - workStart) - held * 1000.0), interval = Ms(now - last_);
    last_ = now;
    if (std::fprintf(file_, "%lld %s %.3f %.3f %.3f\n", static_cast<long long>(frame), scene.c_str(), since, work,
                     interval) < 0)
        failed_ = true;
    // Out at once, so a run can be followed while it goes on (scripts/measure-window reads it).
    if (std::fflush(file_) != 0) failed_ = true;
    ++lines_;
}

bool FrameTrace::Close(std::string& error) {
    if (!file_) return true;
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    // Closes even after a failed flush; with file_ then null, a second Close does nothing and
    // returns true.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (failed_ || !flushed || !closed) {
        error = "the frame trace " + path_ + " was not written whole";
        return false;
    }
    return true;
}

}  // namespace pel
