// How long a still screen's frame loop may wait for the player: Engine::SecondsUntilDue is the
// nearest timed work of the engine (delayed calls, routines, delayed destructions, in game
// time) and of its systems (posted service answers, in real time; a sound's end), so each keeps
// its time. A frame whose ticks read no clock may be followed by a long wait, whose span then
// passes on the game clock (Engine::TicksReadClocks, MayWaitLong, CountIdleSpanNextFrame).
#include <cmath>
#include <functional>
#include <limits>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/frame_loop.h"
#include "platform/core/frame_pacer.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/services/task_queue.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

// Drives a headless engine, or a bare frame loop over a fake backend, and checks how long the loop
// may wait: the time to the next timed work, whether a frame's ticks read a clock, and whether a
// long wait is allowed at all. Timed and Reader are components that give the tests something to
// schedule and something to run inside the ticks. The engine tests start a scene, step past its
// start-up, set up a situation and then ask the engine. Where a wait itself is tested, fixed steps
// are off and the backend's clock is moved before the frame runs.
class Timed : public Component {
public:
    Routine WaitFor(double s) { co_await WaitSeconds(s); }
    // Waits for frames and not for a span of time, so a routine held here makes the due time 0:
    // the next frame has to run to resume it.
    Routine TwoFrames() {
        co_await NextFrame();
        co_await NextFrame();
    }
};

// A sound of `seconds` started on the component's entity (its source).
void PlaySound(Component& c, double seconds, bool loop, float pitch) {
    // The entity must already carry an AudioSource, as the result of Get is dereferenced at once;
    // OneScene gives its entity one.
    auto& source = *c.GetEntity().Get<AudioSource>();
    // The clip is silence with two values per sample period, so 1.5 s makes 3 * kSampleRate zeros.
    // Its length is what counts: at pitch 1 it plays for 1.5 s, at pitch 2 for 0.75 s.
    source.clip = std::make_shared<const AudioClip>(
        "tone", std::vector<int16_t>(static_cast<size_t>(seconds * AudioClip::kSampleRate) * 2, 0));
    source.loop = loop;
    source.pitch = pitch;
    source.Play();
}

BuildList OneScene() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder& s) {
               auto& t = s.Create("t");
               t.Add<Timed>();
               t.Add<AudioSource>();
           }});
    return l;
}

using SecondsUntilDue = Headless;
// Infinity is the engine's answer when no timed work is pending, or when what is pending cannot
// come due while game time stands still.
constexpr double kNever = std::numeric_limits<double>::infinity();

TEST_F(SecondsUntilDue, EachKindOfTimedWorkComesDueWhenItIsDue) {
    struct Case {
        const char* what;
        std::function<void(Engine&, Timed&)> set;
        double due;
    };
    // Due times are in real seconds. Game-time work is divided by the time scale, so 2 s at half
    // speed is 2 / 0.5 = 4 s, and at scale 0 or under a hold it never comes due. A posted service
    // answer runs in real time and keeps its 0.75 s under a hold.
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
        {"a sound of 1.5 s playing", [](Engine&, Timed& t) { PlaySound(t, 1.5, false, 1.f); }, 1.5},
        {"a sound of 1.5 s played at double pitch", [](Engine&, Timed& t) { PlaySound(t, 1.5, false, 2.f); }, 0.75},
        {"a looping sound", [](Engine&, Timed& t) { PlaySound(t, 1.5, true, 1.f); }, kNever},
        {"a sound while game time is stopped",
         [](Engine& e, Timed& t) { e.GetTime().SetTimeScale(0.f), PlaySound(t, 1.5, false, 1.f); }, kNever},
    };
    // Each case gets a run of its own: a hold or a time scale carried over from the case before
    // would turn later due times into never.
    for (const Case& c : cases) {
        Start(OneScene());
        StepSeconds(5.0);  // the start-up's own answers (the services starting) have come
        ASSERT_EQ(engine->SecondsUntilDue(), kNever) << "something still due after start-up";
        Timed& t = *Find("t")->Get<Timed>();
        c.set(*engine, t);
        // No frame runs between the set-up and the question, so the whole span is still ahead: a
        // call in 2 s answers 2.0, not 2.0 less a frame.
        const double due = engine->SecondsUntilDue();
        // Infinity needs its own branch, since infinity minus infinity is not a number and
        // EXPECT_NEAR would fail on two equal infinities.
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
    // Switched off before the component is added, so that its start is already held back when the
    // engine is asked.
    off.SetActive(false);
    off.Add<Timed>();
    EXPECT_EQ(engine->SecondsUntilDue(), kNever) << "its start waits until it is switched on";
    off.SetActive(true);
    EXPECT_EQ(engine->SecondsUntilDue(), 0.0) << "its start runs in the next frame";
    engine->PushOverlayHold();
    EXPECT_EQ(engine->SecondsUntilDue(), kNever) << "a held game starts nothing (an advert over a scene just loaded)";
    engine->PopOverlayHold();
}

// What a component's code reads while it ticks, for TicksReadClocks.
class Reader : public Component {
public:
    // Set by a test from outside; an empty one is skipped, so a fresh Reader ticks without reading
    // anything.
    std::function<void(Component&)> onFrame, onLate, onPhysics;
    void FrameTick() override {
        if (onFrame) onFrame(*this);
    }
    void LateTick() override {
        if (onLate) onLate(*this);
    }
    void PhysicsTick() override {
        if (onPhysics) onPhysics(*this);
    }
};

BuildList ReaderScene() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder& s) { s.Create("r").Add<Reader>(); }});
    return l;
}

TEST_F(SecondsUntilDue, AFrameReadsClocksWhenItsTicksReadTimeThatMovesOrDrawRandomNumbers) {
    struct Case {
        const char* what;
        float timeScale;
        std::function<void(Reader&)> set;
        bool reads;
    };
    // At time scale 0 the scaled frame time stays at zero and does not count as a clock read,
    // while the unscaled one still moves and does. The frame count and random numbers count too,
    // as they can change what a tick does without any input.
    const Case cases[] = {
        {"ticks that read nothing", 1.f, [](Reader&) {}, false},
        {"the frame time in a frame tick", 1.f, [](Reader& r) { r.onFrame = [](Component& c) { (void)c.GetTime().FrameTime(); }; }, true},
        {"the game clock in a late tick", 1.f, [](Reader& r) { r.onLate = [](Component& c) { (void)c.GetTime().GameClock(); }; }, true},
        {"the frame time while game time stands still", 0.f,
         [](Reader& r) { r.onFrame = [](Component& c) { (void)c.GetTime().FrameTime(); }; }, false},
        {"the unscaled frame time while game time stands still", 0.f,
         [](Reader& r) { r.onFrame = [](Component& c) { (void)c.GetTime().UnscaledFrameTime(); }; }, true},
        {"the frame count", 1.f, [](Reader& r) { r.onLate = [](Component& c) { (void)c.GetTime().FrameCount(); }; }, true},
        {"a random number in a physics tick", 1.f,
         [](Reader& r) { r.onPhysics = [](Component& c) { (void)c.GetEngine().GetRandom().Value(); }; }, true},
    };
    for (const Case& c : cases) {
        Start(ReaderScene());
        StepSeconds(1.0);
        // Scale and hooks are set after the start-up second, so the frames asked about below are
        // the first ones to run with them.
        engine->GetTime().SetTimeScale(c.timeScale);
        c.set(*Find("r")->Get<Reader>());
        bool reads = false;
        for (int i = 0; i < 4; ++i) {  // physics steps come every 0.02 s, not every frame
            Step();
            // The answer is about the ticks of the latest frame, so the frames are or-ed together:
            // the physics case needs just one of the four to hold a physics step.
            reads = reads || engine->TicksReadClocks();
        }
        EXPECT_EQ(reads, c.reads) << c.what;
    }
}

// A real-time run on the test's clock: the frame loop waited `seconds` for the player, and the
// frame after it runs.
void RunAfterWait(Engine& engine, NullBackend& backend, double seconds, bool idleSpan) {
    // The order matters: the clock moves first, as the frame measures its time from it, and the
    // idle span must be announced before RunFrame, since it applies to the next frame only.
    backend.AdvanceClock(seconds);
    if (idleSpan) engine.CountIdleSpanNextFrame();
    engine.RunFrame();
}

TEST_F(SecondsUntilDue, AWaitedSpanGoesByOnTheGameClockSoADelayedCallRunsWhenItFallsDue) {
    // With no fixed step the engine takes its time from the backend's clock, which AdvanceClock
    // moves. It is set before Start so that the engine is made with it.
    engineOptions.fixedDt = 0.0;
    for (const float scale : {1.f, 0.5f}) {
        for (const bool idleSpan : {false, true}) {
            Start(ReaderScene());
            engine->GetTime().SetTimeScale(scale);
            for (int i = 0; i < 10; ++i) RunAfterWait(*engine, backend, kDt, false);
            Reader& r = *Find("r")->Get<Reader>();
            bool ran = false;
            r.Invoke([&] { ran = true; }, 2.f);
            RunAfterWait(*engine, backend, kDt, false);
            const double due = engine->SecondsUntilDue();
            // One frame has run since the call was made and used kDt * scale of its 2 s of game
            // time. At scale 0.5 the rest is (2 - 0.5 * kDt) / 0.5 = 4 - kDt real seconds.
            ASSERT_NEAR(due, (2.0 - kDt * scale) / scale, 1e-4);
            // No real frame time is negative, so the check below also fails if the hook never ran.
            float frameTime = -1.f;
            r.onFrame = [&](Component& c) { frameTime = c.GetTime().UnscaledFrameTime(); };
            RunAfterWait(*engine, backend, due, idleSpan);
            if (idleSpan) {
                EXPECT_TRUE(ran) << "the call falls due at the end of the wait, at time scale " << scale;
                EXPECT_NEAR(frameTime, kDt, 1e-4) << "the frame itself counts one frame's time";
            } else {
                // Without the idle span a wait of about 2 or 4 s is cut to the largest frame time,
                // so game time falls short of the call.
                EXPECT_FALSE(ran) << "a frame counts at most " << Time::kMaxFrameTime << " s without the idle span";
            }
        }
    }
}

TEST_F(SecondsUntilDue, ASoundPlayingThroughAnIdleSpanEndsWhenItsLengthIsUp) {
    engineOptions.fixedDt = 0.0;
    Start(OneScene());
    for (int i = 0; i < 10; ++i) RunAfterWait(*engine, backend, kDt, false);
    Timed& t = *Find("t")->Get<Timed>();
    PlaySound(t, 1.5, false, 1.f);
    RunAfterWait(*engine, backend, kDt, false);
    const AudioSource& source = *t.GetEntity().Get<AudioSource>();
    ASSERT_TRUE(source.IsPlaying());
    const double due = engine->SecondsUntilDue();
    // The tolerance of two frames covers the frame that ran after Play, whose time may already be
    // off the 1.5 s.
    ASSERT_NEAR(due, 1.5, 2 * kDt);
    RunAfterWait(*engine, backend, due, true);
    EXPECT_FALSE(source.IsPlaying()) << "the idle span counts toward the sound's length";
}

TEST_F(SecondsUntilDue, AStillScreenMayWaitLongUnlessBodiesMoveOnWithGameTime) {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder& s) { s.Create("r").Add<Reader>(); }});
    l.Add({1, "B", "scenes/B", [](SceneBuilder& s) {
               auto& ball = s.Create("ball");
               ball.Add<Rigidbody2D>();
               ball.Add<CircleCollider2D>();
           }});
    l.Add({2, "C", "scenes/C", [](SceneBuilder& s) { s.Create("actor").Add<Animator>(); }});
    Start(std::move(l), 2);
    Step();
    // A pose held for a second: nothing on the screen moves, the animation still runs.
    AnimationClip hold("Hold", false);
    // Both keys hold the same position, one second apart, so the clip lasts 1 s without moving
    // anything. Two steps leave it running; another 1.5 s takes it past its end.
    hold.Position("", {{0.f, {1.f, 0.f, 0.f}}, {1.f, {1.f, 0.f, 0.f}}});
    Animator& actor = *Find("actor")->Get<Animator>();
    actor.AddState(std::move(hold));
    actor.Play("Hold");
    Step(2);
    EXPECT_FALSE(engine->MayWaitLong()) << "an animation playing";
    StepSeconds(1.5);
    EXPECT_TRUE(engine->MayWaitLong()) << "the animation has ended";
    engine->LoadScene(0);
    // A load is carried out by the frames after the request, so the new scene is stepped in before
    // the question is asked.
    Step(2);
    EXPECT_TRUE(engine->MayWaitLong()) << "nothing steps with game time";
    engine->LoadScene(1);
    Step(2);
    EXPECT_FALSE(engine->MayWaitLong()) << "a body in the world while game time runs";
    engine->GetTime().SetTimeScale(0.f);
    // No step is needed after changing the scale or the hold: the answer follows the present
    // state, not the last frame.
    EXPECT_TRUE(engine->MayWaitLong()) << "game time stands still";
    engine->GetTime().SetTimeScale(1.f);
    engine->PushOverlayHold();
    EXPECT_TRUE(engine->MayWaitLong()) << "the game is held";
    engine->PopOverlayHold();
}

// A backend on a virtual clock that records how the loop waited.
class WaitingBackend : public NullBackend {
public:
    WaitingBackend() : NullBackend({100, 100}) {}
    double Seconds() const override { return now_; }
    // The length is recorded before the clock jumps, or it would come out as zero. The max keeps
    // the clock from running back when the time asked for has already passed.
    void SleepUntil(double s) override { sleeps.push_back(s - now_), now_ = std::max(now_, s); }
    void WaitUntil(double s) override { waits.push_back(s - now_), now_ = std::max(now_, s); }
    std::vector<double> sleeps, waits;

private:
    double now_ = 10.0;
};

TEST(FrameLoopIdle, AStillFrameWaitsForInputForWhatIdleGivesAndPacesAgainAfter) {
    WaitingBackend backend;
    int frames = 0;
    // Read after each of the first four frames; the fifth returns false and ends the loop. Frame 2
    // gives the one wait of 0.12 s, and frames 1, 3 and 4 give the three sleeps, the 0.01 being
    // shorter than the period of 0.02.
    const double idle[] = {0.0, 0.12, 0.0, 0.01};  // the last is under a period: paced as usual
    FrameLoop loop;
    loop.frame = [&] { return ++frames < 5; };
    loop.period = [] { return 1.0 / 50.0; };
    loop.idle = [&] { return idle[(frames - 1) % 4]; };
    RunFrameLoop(backend, std::move(loop));
    EXPECT_EQ(frames, 5);
    ASSERT_EQ(backend.waits.size(), 1u);
    EXPECT_NEAR(backend.waits[0], 0.12, 1e-9);
    // Pictures due whole periods from the frame after the wait, each frame begun a lead before
    // (these frames take no time: the least lead).
    ASSERT_EQ(backend.sleeps.size(), 3u);
    // The least lead is a share of the period, here of 0.02 s.
    const double lead = FramePacer::kLeastLead * 0.02;
    EXPECT_NEAR(backend.sleeps[0], 0.02 - lead, 1e-9);
    EXPECT_NEAR(backend.sleeps[1], 0.02 - lead, 1e-9) << "from the frame after the wait";
    // The frame before already began a lead ahead of its picture, so from start to start it is one
    // whole period. The two sleeps above follow frames that set the rhythm anew, and are shorter
    // by the lead.
    EXPECT_NEAR(backend.sleeps[2], 0.02, 1e-9);
}

}  // namespace
}  // namespace pel::test
