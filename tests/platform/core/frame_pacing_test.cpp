// A paced frame loop shows its pictures on a grid of whole periods (platform/core/frame_pacer.h):
// the work of a frame begins a lead before its picture is due and the drawn picture is held
// until it is due, so uneven work gives even intervals; a late frame or a late wake is shown
// late without moving the grid or losing a frame; a loop more than a period behind starts a
// fresh grid instead of rushing frames out. On a virtual clock: no test here sleeps.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/backend/null_backend.h"
#include "platform/core/frame_loop.h"
#include "platform/core/frame_pacer.h"

namespace pel::test {
namespace {

constexpr double kPeriod = 1.0 / 60.0;
constexpr double kSwap = 0.001;  // the swap after the hold

// A backend on a virtual clock whose next sleep may wake late, or whose sleeps round to whole
// milliseconds as a coarse timer does.
class PacedBackend : public NullBackend {
public:
    PacedBackend() : NullBackend({100, 100}) {}
    double Seconds() const override { return now_; }
    void SleepUntil(double s) override {
        double until = std::max(now_, s);
        if (wholeMs) until = now_ + std::round((until - now_) * 1000.0) / 1000.0;
        until += std::exchange(lateNext, 0.0);
        now_ = std::max(now_, until);
    }
    void WaitUntil(double s) override { now_ = std::max(now_, s); }
    void Spend(double s) { now_ += s; }

    double lateNext = 0.0;  // the next sleep wakes this late
    bool wholeMs = false;

private:
    double now_ = 5.0;
};

struct Shown {
    std::vector<double> shown;  // when each frame's picture went to the screen
};

// Runs `frames` paced frames; frame i works work(i) seconds, then presents (held by the loop),
// then swaps. The sleep before frame `lateFrame` wakes `lateBy` late.
template <typename Work>
Shown RunPaced(PacedBackend& backend, int frames, Work work, int lateFrame = -1, double lateBy = 0.0) {
    Shown run;
    FrameLoop loop;
    int i = 0;
    loop.frame = [&] {
        backend.Spend(work(i));
        backend.Device().Present();
        run.shown.push_back(backend.Seconds());
        backend.Spend(kSwap);
        if (++i == lateFrame) backend.lateNext = lateBy;
        return i < frames;
    };
    loop.period = [] { return kPeriod; };
    RunFrameLoop(backend, std::move(loop));
    return run;
}

// Frame i's picture is shown `i - from` whole periods after frame `from`'s.
::testing::AssertionResult OnTheGrid(const Shown& run, int from, int i) {
    const double expected = run.shown[from] + (i - from) * kPeriod;
    if (std::abs(run.shown[i] - expected) < 1e-9) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frame " << i << " shown " << (run.shown[i] - expected) * 1000.0
                                         << " ms off the grid of frame " << from;
}

TEST(FramePacing, UnevenWorkIsShownAtEvenIntervals) {
    PacedBackend backend;
    const double works[] = {0.001, 0.006, 0.002, 0.009, 0.003, 0.0005, 0.008};
    const Shown run = RunPaced(backend, 200, [&](int i) { return works[i % 7]; });
    ASSERT_EQ(run.shown.size(), 200u);
    // The first frames find the lead; from then on every picture is on the grid.
    for (int i = 20; i < 200; ++i) EXPECT_TRUE(OnTheGrid(run, 20, i));
    EXPECT_GE(backend.Device().LastHoldSeconds(), 0.0);
}

// One disturbance at frame 100 of a run whose frames work 3 ms: the frame is shown late, every
// other frame where it was due, on the grid of the frames before it (no drift, no frame lost).
TEST(FramePacing, ALateFrameOrALateWakeIsShownLateAndTheNextKeepsItsTime) {
    struct Case {
        const char* what;
        double longFrame;  // frame 100's work (0: as the others)
        double lateWake;   // the sleep before frame 100 wakes this late
    };
    const Case cases[] = {
        {"a frame whose work outruns its lead", 0.015, 0.0},
        {"a frame that runs a period and a half", 1.5 * kPeriod, 0.0},
        {"a wake 10 ms late", 0.0, 0.010},
        {"a wake a whole period late", 0.0, kPeriod},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PacedBackend backend;
        const Shown run = RunPaced(
            backend, 160, [&](int i) { return i == 100 && c.longFrame > 0 ? c.longFrame : 0.003; }, 100, c.lateWake);
        ASSERT_EQ(run.shown.size(), 160u);
        EXPECT_GT(run.shown[100], run.shown[20] + 80 * kPeriod + 1e-4) << "frame 100 is shown late";
        for (int i = 20; i < 160; ++i)
            // Past a period late, frame 101 too may begin after its time (at once) and be late.
            if (i != 100 && !(i == 101 && (c.longFrame > kPeriod || c.lateWake >= kPeriod)))
                EXPECT_TRUE(OnTheGrid(run, 20, i));
    }
}

TEST(FramePacing, ALoopMoreThanAPeriodBehindStartsAFreshGridInsteadOfRushing) {
    PacedBackend backend;
    const Shown run = RunPaced(backend, 80, [](int i) { return i == 40 ? 3 * kPeriod : 0.003; });
    ASSERT_EQ(run.shown.size(), 80u);
    for (int i = 40; i < 80; ++i) EXPECT_TRUE(OnTheGrid(run, 40, i)) << "a period after the late picture, and on";
}

TEST(FramePacing, SleepsRoundedToWholeMillisecondsDoNotDriftTheRate) {
    PacedBackend backend;
    backend.wholeMs = true;
    const Shown run = RunPaced(backend, 600, [](int i) { return 0.002 + 0.0003 * (i % 5); });
    // Frames 20 and 595 do the same work: what lies between is the loop's rate alone.
    EXPECT_NEAR(run.shown[595] - run.shown[20], 575 * kPeriod, 0.001);
}

TEST(FramePacing, AfterAWaitForInputTheFrameIsShownAtOnceAndTheGridStartsFromIt) {
    PacedBackend backend;
    Shown run;
    FrameLoop loop;
    int i = 0;
    double begun = 0.0;
    loop.frame = [&] {
        if (i == 30) begun = backend.Seconds();
        backend.Spend(0.004);
        backend.Device().Present();
        run.shown.push_back(backend.Seconds());
        backend.Spend(kSwap);
        return ++i < 60;
    };
    loop.period = [] { return kPeriod; };
    loop.idle = [&] { return i == 30 ? 0.5 : 0.0; };  // after frame 29: a still screen's wait
    RunFrameLoop(backend, std::move(loop));
    ASSERT_EQ(run.shown.size(), 60u);
    EXPECT_NEAR(run.shown[30] - begun, 0.004, 1e-9) << "not held after the wait";
    EXPECT_GT(run.shown[30] - run.shown[29], 0.5);
    for (int i = 31; i < 60; ++i) EXPECT_TRUE(OnTheGrid(run, 30, i));
}

TEST(FramePacing, TheLeadCoversTheLongestRecentWorkAndComesBackDownSlowly) {
    FramePacer pacer;
    double now = 0.0;
    auto frame = [&](double work) {
        pacer.FrameBegins(now);
        now += work;
        now = pacer.ShowAt(now);
        now = std::max(now, pacer.NextWake(kPeriod, now));
    };
    for (int i = 0; i < 10; ++i) frame(0.002);
    EXPECT_NEAR(pacer.Lead(), FramePacer::kLeastLead * kPeriod, 1e-12) << "at least half a period";
    frame(0.0095);
    EXPECT_NEAR(pacer.Lead(), 0.0095 + FramePacer::kMargin, 1e-12) << "up at once";
    for (int i = 0; i < FramePacer::kWorkWindow; ++i) frame(0.002);
    EXPECT_NEAR(pacer.Lead(), 0.0095 + FramePacer::kMargin - FramePacer::kLeadStepDown, 1e-12)
        << "a step down once the long frame left the window";
    frame(0.030);
    EXPECT_NEAR(pacer.Lead(), FramePacer::kMostLead * kPeriod, 1e-12) << "never more than most of a period";
}

}  // namespace
}  // namespace pel::test
