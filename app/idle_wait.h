#pragma once
// How long a windowed run waits for the player before its next frame. A screen that has stopped
// changing (the menu left alone, a paused game) needs no frame 60 times a second: once a few
// frames in a row have put nothing new on the screen and nothing is held down, the loop waits
// for input until the engine's next timed work falls due (Engine::SecondsUntilDue: delayed
// calls, routines, posted service answers, an advert's countdown, a held-back preference
// write), so those keep their times; input wakes it at once.
//
// Two lengths of wait:
// - Quiet frames: the game's code read no clock and drew no random number while it ticked
//   and drew (Engine::TicksReadClocks), and no background job was out when the frame began.
//   Such a frame does the same whenever it runs, so after kQuietFrames of them the loop waits
//   up to kMostQuietWait, and the span passes on the game clock as idle time
//   (Engine::CountIdleSpanNextFrame) when game time may jump (Engine::MayWaitLong: it stands
//   still, or nothing moves on with it by itself: no bodies to step, no animation playing).
// - Otherwise, after kStillFrames unchanged frames, at most kMostWait: short enough that
//   every frame's game time stays whole (under the longest frame the engine counts, within the
//   physics steps a frame may run) and a change that only a frame tick notices shows soon.

#include <cstdint>

namespace pel {

class Engine;

class IdleWait {
public:
    static constexpr int kStillFrames = 10;
    static constexpr int kQuietFrames = 3;
    static constexpr double kMostWait = 0.15;
    static constexpr double kMostQuietWait = 5.0;

    // After every frame: whether it presented a new picture, and whether it was quiet (above).
    void AfterFrame(bool presented, bool quiet) {
        still_ = presented ? 0 : still_ + 1;
        quiet_ = presented || !quiet ? 0 : quiet_ + 1;
    }
    // Seconds the next frame may wait for input (0: paced as usual).
    double Seconds(const Engine& engine) const;
    // Whether Seconds allows a quiet wait now (its span passes as idle game time).
    bool QuietWait(const Engine& engine) const;

private:
    int64_t still_ = 0;
    int64_t quiet_ = 0;
};

}  // namespace pel
