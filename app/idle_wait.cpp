/*
 * Picks the wait from the runs of unchanged and quiet frames, capped by the engine's next due
 * work.
 */
#include "app/idle_wait.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace pel {

bool IdleWait::QuietWait(const Engine& engine) const { return quiet_ >= kQuietFrames && engine.MayWaitLong(); }

double IdleWait::Seconds(const Engine& engine) const {
    if (still_ < kQuietFrames) return 0.0;
    if (const_cast<Engine&>(engine).GetInput().AnythingHeld()) return 0.0;
    const bool quiet = QuietWait(engine);
    if (!quiet && still_ < kStillFrames) return 0.0;
    // Work due in 0.4 s gives 0.4 when quiet, else 0.15.
    return std::clamp(engine.SecondsUntilDue(), 0.0, quiet ? kMostQuietWait : kMostWait);
}

}  // namespace pel
