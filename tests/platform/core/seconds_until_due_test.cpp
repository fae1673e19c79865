// How long a still screen's frame loop may wait for the player: Engine::SecondsUntilDue is the
// nearest timed work of the engine (delayed calls, routines, delayed destructions, in game
// time) and of its systems (posted service answers, in real time), so each keeps its time.
#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/frame_loop.h"
#include "platform/services/task_queue.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

class Timed : public Component {
public:
    Routine WaitFor(double s) { co_await WaitSeconds(s); }
    Routine TwoFrames() {
        co_await NextFrame();
        co_await NextFrame();
    }
};

BuildList OneScene() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder& s) { s.Create("t").Add<Timed>(); }});
    return l;
}

using SecondsUntilDue = Headless;
constexpr double kNever = std::numeric_limits<double>::infinity();

TEST_F(SecondsUntilDue, EachKindOfTimedWorkComesDueWhenItIsDue) {
    struct Case {
        const char* what;
        std::function<void(Engine&, Timed&)> set;
        double due;
    };
    const Case cases[] = {
        {"nothing timed", [](Engine&, Timed&) {}, kNever},
        {"a delayed call in 2 s", [](Engine&, Timed& t) { t.Invoke([] {}, 2.f); }, 2.0},
        {"the nearest of two delayed calls", [](Engine&, Timed& t) { t.Invoke([] {}, 3.f), t.Invoke([] {}, 0.5f); }, 0.5},
        {"a delayed call in 2 s of game time at half speed",
         [](Engine& e, Timed& t) { e.GetTime().SetTimeScale(0.5f), t.Invoke([] {}, 2.f); }, 4.0},
        {"a delayed call while game time is stopped",
         [](Engine& e, Timed& t) { e.GetTime().SetTimeScale(0.f), t.Invoke([] {}, 2.f); }, kNever},
        {"a delayed call while an overlay holds the game",
         [](Engine& e, Timed& t) { e.PushOverlayHold(), t.Invoke([] {}, 2.f); }, kNever},
        {"a routine waiting 1.5 s", [](Engine&, Timed& t) { t.StartRoutine(t.WaitFor(1.5)); }, 1.5},
        {"a routine waiting for the next frame", [](Engine&, Timed& t) { t.StartRoutine(t.TwoFrames()); }, 0.0},
        {"a destruction in 3 s", [](Engine& e, Timed& t) { e.Destroy(t.GetEntity(), 3.f); }, 3.0},
        {"a service answer posted for 0.75 s",
         [](Engine& e, Timed&) { e.System<MainThreadQueue>().Post([] {}, 0.75); }, 0.75},
        {"a service answer while the game is held, in real time",
         [](Engine& e, Timed&) { e.PushOverlayHold(), e.System<MainThreadQueue>().Post([] {}, 0.75); }, 0.75},
        {"a scene load asked for", [](Engine& e, Timed&) { e.LoadScene(0); }, 0.0},
    };
    for (const Case& c : cases) {
        Start(OneScene());
        StepSeconds(5.0);  // the start-up's own answers (the services starting) have come
        ASSERT_EQ(engine->SecondsUntilDue(), kNever) << "something still due after start-up";
        Timed& t = *Find("t")->Get<Timed>();
        c.set(*engine, t);
        const double due = engine->SecondsUntilDue();
        if (std::isinf(c.due)) EXPECT_TRUE(std::isinf(due)) << c.what << ": " << due;
        else EXPECT_NEAR(due, c.due, 1e-6) << c.what;
    }
}

TEST_F(SecondsUntilDue, AStartWaitingForItsEntityIsNotWorkButOneThatCanRunIs) {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder& s) { s.Create("t").Add<Timed>(); }});
    Start(std::move(l));
    StepSeconds(5.0);
    Entity& off = engine->CreateEntity("off");
    off.SetActive(false);
    off.Add<Timed>();
    EXPECT_EQ(engine->SecondsUntilDue(), kNever) << "its start waits until it is switched on";
    off.SetActive(true);
    EXPECT_EQ(engine->SecondsUntilDue(), 0.0) << "its start runs in the next frame";
}

// A backend on a virtual clock that records how the loop waited.
class WaitingBackend : public NullBackend {
public:
    WaitingBackend() : NullBackend({100, 100}) {}
    double Seconds() const override { return now_; }
    void SleepUntil(double s) override { sleeps.push_back(s - now_), now_ = std::max(now_, s); }
    void WaitUntil(double s) override { waits.push_back(s - now_), now_ = std::max(now_, s); }
    std::vector<double> sleeps, waits;

private:
    double now_ = 10.0;
};

TEST(FrameLoopIdle, AStillFrameWaitsForInputForWhatIdleGivesAndPacesAgainAfter) {
    WaitingBackend backend;
    int frames = 0;
    const double idle[] = {0.0, 0.12, 0.0, 0.01};  // the last is under a period: paced as usual
    FrameLoop loop;
    loop.frame = [&] { return ++frames < 5; };
    loop.period = [] { return 1.0 / 50.0; };
    loop.idle = [&] { return idle[(frames - 1) % 4]; };
    RunFrameLoop(backend, std::move(loop));
    EXPECT_EQ(frames, 5);
    ASSERT_EQ(backend.waits.size(), 1u);
    EXPECT_NEAR(backend.waits[0], 0.12, 1e-9);
    ASSERT_EQ(backend.sleeps.size(), 3u);
    for (double s : backend.sleeps) EXPECT_NEAR(s, 0.02, 1e-9) << "whole periods from the frame after the wait";
}

}  // namespace
}  // namespace pel::test
