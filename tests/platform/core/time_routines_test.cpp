// Time scale, delayed calls and timed routines.
#include "tests/support/headless.h"

namespace pel::test {
namespace {

// Records what the engine does to it so that tests can read the results after stepping. The
// physics fields change in PhysicsTick and resumedAt grows in Waiter, while invoked changes just
// through the lambda a test hands to Invoke.
class Timed : public Component {
public:
    int physicsTicks = 0;
    int invoked = 0;
    std::vector<double> resumedAt;
    void PhysicsTick() override {
        ++physicsTicks;
        physicsDt = GetTime().FrameTime();
    }
    float physicsDt = 0.f;
    // Resumes twice, first when the wait has run out and again on the next frame, so resumedAt
    // holds one entry right after the wait and two a frame later.
    Routine Waiter(double s) {
        co_await WaitSeconds(s);
        resumedAt.push_back(GetTime().GameClock());
        co_await NextFrame();
        resumedAt.push_back(GetTime().GameClock());
    }
};

BuildList OneScene() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder& s) { s.Create("t").Add<Timed>(); }});
    return l;
}

using TimeTest = Headless;

TEST_F(TimeTest, RoutineWaitingHalfASecondResumesWithinAFrameOfHalfASecond) {
    Start(OneScene());
    Step();
    auto* t = Find("t")->Get<Timed>();
    double begin = engine->GetTime().GameClock();
    t->StartRoutine(t->Waiter(0.5));
    int frames = 0;
    // The cap of 100 frames, about 1.67 s, keeps a routine that fails to resume from hanging the
    // test; the size check below then stops it before resumedAt[0] is read.
    while (t->resumedAt.empty() && frames < 100) {
        Step();
        ++frames;
    }
    ASSERT_EQ(t->resumedAt.size(), 1u);
    double waited = t->resumedAt[0] - begin;
    EXPECT_GE(waited, 0.5 - 1e-6);
    // The game clock moves in whole frames, so the wait may overshoot by up to one kDt but may not
    // end early.
    EXPECT_LT(waited, 0.5 + kDt + 1e-6);
    Step();
    EXPECT_EQ(t->resumedAt.size(), 2u);
}

TEST_F(TimeTest, TimeScaleZeroStopsGameTimeButNotRealTime) {
    Start(OneScene());
    Step(5);
    auto* t = Find("t")->Get<Timed>();
    // The call and the routine are both left pending at 0.1 s before the clock stops, so neither
    // has come due when the freeze begins.
    t->Invoke([t] { ++t->invoked; }, 0.1f);
    t->StartRoutine(t->Waiter(0.1));
    engine->GetTime().SetTimeScale(0.f);
    double clock = engine->GetTime().GameClock();
    double real = engine->GetTime().RealTimeSinceStart();
    int ticks = t->physicsTicks;
    auto utc = engine->GetTime().UtcNow();
    // Sixty frames are one real second, ten times the pending delays, so a timer running on real
    // time would fire here.
    Step(60);
    EXPECT_EQ(engine->GetTime().FrameTime(), 0.f);
    EXPECT_EQ(engine->GetTime().GameClock(), clock);
    EXPECT_EQ(t->physicsTicks, ticks);
    EXPECT_EQ(t->invoked, 0);
    EXPECT_TRUE(t->resumedAt.empty());
    EXPECT_NEAR(engine->GetTime().RealTimeSinceStart() - real, 1.0, 1e-3);
    EXPECT_NEAR(engine->GetTime().UtcNow().SecondsSince(utc), 1.0, 1e-3);
    engine->GetTime().SetTimeScale(1.f);
    // Eight frames give about 0.133 s of game time, just past the 0.1 s that both waits still
    // need.
    Step(8);
    EXPECT_EQ(t->invoked, 1);
    EXPECT_FALSE(t->resumedAt.empty());
}

TEST_F(TimeTest, PhysicsStepsAreFixedAndFollowTheTimeScale) {
    Start(OneScene());
    auto* t = Find("t")->Get<Timed>();
    StepSeconds(1.0);
    // One second holds 50 steps of 0.02 s; the margin of one allows for a step that falls on the
    // boundary between frames.
    EXPECT_NEAR(t->physicsTicks, 50, 1);
    EXPECT_FLOAT_EQ(t->physicsDt, 0.02f);
    engine->GetTime().SetTimeScale(2.f);
    int before = t->physicsTicks;
    StepSeconds(1.0);
    // At scale 2 a second of frames carries two seconds of game time, so there are 100 steps of
    // the same length, not 50 longer ones.
    EXPECT_NEAR(t->physicsTicks - before, 100, 1);
    EXPECT_NEAR(engine->GetTime().FrameTime(), 2.0 * kDt, 1e-6);
}

TEST_F(TimeTest, DelayedCallsRunInDueOrderAndEndWithTheirEntity) {
    Start(OneScene());
    Step();
    auto* t = Find("t")->Get<Timed>();
    std::vector<int> order;
    // The later call is queued first, so running the calls in the order they were added would give
    // 2, 1 and fail.
    t->Invoke([&] { order.push_back(2); }, 0.2f);
    t->Invoke([&] { order.push_back(1); }, 0.1f);
    StepSeconds(0.3);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    t->Invoke([&] { order.push_back(3); }, 0.1f);
    // The third call is still 0.1 s away when its entity goes, so the list must stay at two
    // entries.
    engine->Destroy(t->GetEntity());
    StepSeconds(0.3);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(TimeTest, TimeSinceSceneLoadRestartsOnLoad) {
    Start(OneScene());
    StepSeconds(1.0);
    EXPECT_NEAR(engine->GetTime().TimeSinceSceneLoad(), 1.0, 0.02);
    engine->LoadScene(0);
    Step();
    // One frame of about 0.0167 s may already have passed in the new scene, which the limit of
    // 0.02 s allows.
    EXPECT_LT(engine->GetTime().TimeSinceSceneLoad(), 0.02);
}

TEST(UtcTimeTest, MinValueIsYearOneAndIsoFormat) {
    EXPECT_EQ(UtcTime::MinValue().Iso8601(), "0001-01-01T00:00:00.000Z");
    EXPECT_EQ(UtcTime::FromUnixSeconds(0).Iso8601(), "1970-01-01T00:00:00.000Z");
    // The fraction .25 is exact in binary, so it must print as 250 milliseconds with no rounding.
    EXPECT_EQ(UtcTime::FromUnixSeconds(1798000000.25).Iso8601(), "2026-12-23T04:26:40.250Z");
    UtcTime a = UtcTime::FromUnixSeconds(100);
    EXPECT_DOUBLE_EQ(a.AddSeconds(60.5).SecondsSince(a), 60.5);
}

}  // namespace
}  // namespace pel::test
