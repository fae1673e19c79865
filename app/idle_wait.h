#pragma once
// How long a windowed run waits for the player before its next frame. A screen that has stopped
// changing (the menu left alone, a paused game) needs no frame 60 times a second: once a few
// frames in a row have put nothing new on the screen and nothing is held down, the loop waits
// for input until the engine's next timed work falls due (Engine::SecondsUntilDue: delayed
// calls, routines, posted service answers, an advert's countdown), so those keep their times;
// input wakes it at once. A wait is never longer than kMostWait, which keeps every frame's
// game time whole (under the longest frame the engine counts, within the physics steps a frame
// may run) and bounds how late a change that only a frame tick would notice can show.

#include <cstdint>

namespace pel {

class Engine;

class IdleWait {
public:
    static constexpr int kStillFrames = 10;
    static constexpr double kMostWait = 0.15;

    // After every frame: whether it presented a new picture.
    void AfterFrame(bool presented) { still_ = presented ? 0 : still_ + 1; }
    // Seconds the next frame may wait for input (0: paced as usual).
    double Seconds(const Engine& engine) const;

private:
    int64_t still_ = 0;
};

}  // namespace pel
