#pragma once
// The driver of the frame loop, the one place that knows who calls the frames.
//
// On the desktop RunFrameLoop calls `frame` until it returns false, then calls `done` and
// returns. When `period` gives a positive number of seconds the frames are paced
// (platform/core/frame_pacer.h): each picture is due a whole period after the one before, the
// loop sleeps until the next frame's work is due to begin (a little before its picture is due),
// and the backend's render device holds each drawn picture until it is due
// (RenderDevice::SetShowHold), so pictures reach the screen at even intervals.
//
// A still screen: when `idle` gives more seconds than the period, the loop waits that long for
// an app event instead (Backend::WaitUntil), then runs the next frame at once, shows it when it
// is drawn and paces from there; input wakes it at once.
//
// In a browser a page may not block: RunFrameLoop returns at once and the page's animation
// frames call `frame` from then on (the browser paces them, `period` is not asked); after the
// last frame `done` runs and the page is told that the program has ended. Everything the
// callbacks use must therefore live on in them, not on the caller's stack.

#include <functional>

namespace pel {

class Backend;

struct FrameLoop {
    std::function<bool()> frame;    // runs one frame; false: that was the last
    std::function<double()> period;  // seconds to the next frame when paced, else 0 (may be empty)
    std::function<void()> done;      // after the last frame (may be empty)
    std::function<double()> idle;    // seconds the next frame may wait for input (may be empty)
};

void RunFrameLoop(Backend& backend, FrameLoop loop);

}  // namespace pel
