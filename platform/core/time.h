#pragma once
// Game time. Frame time and the game clock follow the time scale; real time and the UTC clock
// do not. With a fixed frame step (headless runs, tests) every clock is virtual and advances
// by that step each frame, so runs repeat exactly.

#include <cstdint>

#include "platform/core/clock.h"

namespace pel {

class Time {
public:
    static constexpr float kPhysicsStep = 0.02f;      // game seconds per physics step
    static constexpr float kMaxFrameTime = 0.25f;     // longest unscaled frame counted
    static constexpr int kMaxStepsPerFrame = 8;       // physics catch-up cap

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0.f ? 0.f : s; }

    // Scaled seconds of this frame; inside PhysicsTick, the physics step.
    float FrameTime() const { return ++gameReads_, inPhysics_ ? kPhysicsStep : frameTime_; }
    float UnscaledFrameTime() const { return ++realReads_, unscaledFrameTime_; }
    float PhysicsStep() const { return kPhysicsStep; }
    // Scaled seconds since the app started.
    double GameClock() const { return ++gameReads_, gameClock_; }
    // Scaled seconds since the active scene loaded.
    double TimeSinceSceneLoad() const { return ++gameReads_, gameClock_ - sceneLoadClock_; }
    double RealTimeSinceStart() const { return ++realReads_, realTime_; }
    UtcTime UtcNow() const { return ++realReads_, startUtc_.AddSeconds(realTime_); }
    uint64_t FrameCount() const { return ++realReads_, frameCount_; }

    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Refresh rate of the display's current mode in whole hertz (60 when unknown).
    int DisplayRefreshRate() const { return displayRefreshRate_; }

    // Engine side ------------------------------------------------------------------------
    void BeginFrame(double unscaledSeconds);
    // Real seconds in which no frame ran (a still screen's wait) go by on the game clock at the
    // time scale, outside any frame and any physics step.
    void PassIdle(double unscaledSeconds) {
        gameClock_ += unscaledSeconds * timeScale_;
        idlePending_ += unscaledSeconds * timeScale_;
    }
    // Game seconds that went by as idle time just before this frame (PassIdle); 0 mostly. What
    // follows the game clock frame by frame (a sound's position) adds it to the frame time.
    double IdleBeforeFrame() const { return idleBefore_; }
    void MarkSceneLoaded() { sceneLoadClock_ = gameClock_; }
    void SetInPhysics(bool v) { inPhysics_ = v; }
    void SetDisplayRefreshRate(int hz) { displayRefreshRate_ = hz > 0 ? hz : 60; }
    void SetStartUtc(UtcTime t) { startUtc_ = t; }
    void SetRealTime(double seconds) { realTime_ = seconds; }
    void AdvanceRealTime(double seconds) { realTime_ += seconds; }
    // Physics accumulator: how many steps this frame owes (capped).
    int TakePhysicsSteps();
    // How often the clocks were read: the game's (frame time, game clock) and the real ones
    // (unscaled frame time, real time, UTC, frame count). A still screen's frame loop asks
    // whether the game's code read any while it ticked (Engine::TicksReadClocks).
    uint64_t GameClockReads() const { return gameReads_; }
    uint64_t RealClockReads() const { return realReads_; }

private:
    float timeScale_ = 1.f;
    float frameTime_ = 0.f;
    float unscaledFrameTime_ = 0.f;
    double gameClock_ = 0.0;
    double sceneLoadClock_ = 0.0;
    double realTime_ = 0.0;
    double accumulator_ = 0.0;
    UtcTime startUtc_ = UtcTime::SystemNow();
    uint64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    int displayRefreshRate_ = 60;
    bool inPhysics_ = false;
    double idlePending_ = 0.0;
    double idleBefore_ = 0.0;
    mutable uint64_t gameReads_ = 0;
    mutable uint64_t realReads_ = 0;
};

}  // namespace pel
