#include "app/idle_wait.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace pel {

double IdleWait::Seconds(const Engine& engine) const {
    if (still_ < kStillFrames) return 0.0;
    if (const_cast<Engine&>(engine).GetInput().AnythingHeld()) return 0.0;
    return std::clamp(engine.SecondsUntilDue(), 0.0, kMostWait);
}

}  // namespace pel
