#pragma once
// When a paced frame loop begins each frame's work and when it shows the frame's picture.
//
// Pictures are due on a grid of whole periods, taken absolutely (each due time is the last one
// plus a period, never "now plus a period"), so neither the sleeps' granularity nor a late
// wake drifts the rate. A frame's work begins Lead() before its picture is due, and the drawn
// picture is held until it is due (the render device asks just before it shows it), so
// pictures reach the screen at even intervals however long each frame took to draw.
//
// The lead follows the work: up at once to the longest work of the last kWorkWindow frames
// plus kMargin, down by at most kLeadStepDown a frame, between kLeastLead and kMostLead of a
// period. At least half a period, since a frame's work jumps without warning (a block dropped,
// a burst of particles, a busy machine): the picture is then up to half a period older when
// shown than it would be shown as soon as drawn, which is the price of even intervals. A picture ready after its due time is shown at once, late; the next frame keeps its
// own due time, so a late frame or a late wake loses no frame. Only a loop more than a period
// behind starts a fresh grid, a period after the late picture (it does not rush frames out to
// catch up). After a wait for input the next frame runs at once and is shown when drawn; the
// grid starts from there.

#include <array>

namespace pel {

class FramePacer {
public:
    static constexpr double kMargin = 0.002;
    static constexpr double kLeastLead = 0.5;  // of a period
    static constexpr double kMostLead = 0.75;  // of a period
    static constexpr double kLeadStepDown = 0.0001;
    static constexpr int kWorkWindow = 240;

    // Before a frame's work, with the time it begins.
    void FrameBegins(double now) {
        begun_ = now;
        shownThisFrame_ = false;
    }
    // The frame's picture is drawn at `now`: when to show it (`now` or later). Counts the work.
    double ShowAt(double now);
    // After a paced frame: the period to the next picture and the time; returns when the next
    // frame's work should begin (may be `now` or earlier: at once).
    double NextWake(double period, double now);
    // After a wait for input, or a frame that was not paced: the grid starts afresh.
    void Restart() { anchored_ = false; }

    bool Anchored() const { return anchored_; }
    // When the frame now running (or next to run) is due on the screen.
    double Due() const { return due_; }
    double Lead() const { return lead_; }

private:
    void CountWork(double seconds);

    double period_ = 0.0;
    double due_ = 0.0;
    double begun_ = 0.0;
    double shown_ = 0.0;  // when the last picture was let go
    double lead_ = 0.0;
    bool anchored_ = false;
    bool shownThisFrame_ = false;
    std::array<double, kWorkWindow> work_{};
    int next_ = 0;
};

}  // namespace pel
