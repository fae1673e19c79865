#include "platform/core/time.h"

#include <algorithm>

namespace pel {

void Time::BeginFrame(double unscaledSeconds) {
    double dt = std::clamp(unscaledSeconds, 0.0, static_cast<double>(kMaxFrameTime));
    unscaledFrameTime_ = static_cast<float>(dt);
    frameTime_ = static_cast<float>(dt * timeScale_);
    gameClock_ += static_cast<double>(frameTime_);
    idleBefore_ = idlePending_;
    idlePending_ = 0.0;
    accumulator_ += static_cast<double>(frameTime_);
    ++frameCount_;
}

int Time::TakePhysicsSteps() {
    // A small tolerance keeps a frame of exactly 0.02 s from being short by a rounding error.
    constexpr double eps = 1e-7;
    int steps = 0;
    while (accumulator_ + eps >= kPhysicsStep && steps < kMaxStepsPerFrame) {
        accumulator_ -= kPhysicsStep;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame && accumulator_ >= kPhysicsStep) accumulator_ = 0.0;
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    return steps;
}

}  // namespace pel
