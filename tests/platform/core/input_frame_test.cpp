// Input through the frame: what a held game does not see, presses right after a scene load,
// and the time a frame after a hold counts.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/headless.h"

namespace pel::test {
namespace {

// Counts what the game sees, as a game controller reads it.
class PressProbe : public Component {
public:
    static int presses, releases, keys;
    static std::vector<float> frameTimes;
    void FrameTick() override {
        presses += GetInput().PointerPressed();
        releases += GetInput().PointerReleased();
        keys += GetInput().KeyPressed(Key::Space);
        frameTimes.push_back(GetTime().FrameTime());
    }
};
int PressProbe::presses = 0;
int PressProbe::releases = 0;
int PressProbe::keys = 0;
std::vector<float> PressProbe::frameTimes;

BuildList ProbeScenes() {
    BuildList l;
    for (int i = 0; i < 2; ++i)
        l.Add({i, "Probe" + std::to_string(i), "scenes/Probe" + std::to_string(i),
               [](SceneBuilder& s) { s.Create("Probe").Add<PressProbe>(); }});
    return l;
}

class InputFrame : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        PressProbe::presses = PressProbe::releases = PressProbe::keys = 0;
        PressProbe::frameTimes.clear();
    }
    void Queue(AppEvent::Type type, glm::vec2 at = {100.f, 100.f}) {
        AppEvent e;
        e.type = type;
        e.position = at;
        e.key = Key::Space;
        backend.Queue(e);
    }
};

TEST_F(InputFrame, WhatHappensWhileTheGameIsHeldNeverReachesIt) {
    Start(ProbeScenes(), 0);
    Step();
    // A finger down before the hold, lifted during it; a tap and a key during it.
    Queue(AppEvent::Type::TouchDown);
    Step();
    EXPECT_EQ(PressProbe::presses, 1);
    engine->PushOverlayHold();
    Queue(AppEvent::Type::TouchUp);
    Step();
    Queue(AppEvent::Type::MouseDown);
    Queue(AppEvent::Type::KeyDown);
    Step();
    EXPECT_EQ(engine->GetInput().InterfaceTouches().size(), 1u) << "the interface (an overlay) has the tap";
    engine->PopOverlayHold();
    // Held through the end of the hold, let go after it.
    Step(3);
    Queue(AppEvent::Type::MouseUp);
    Queue(AppEvent::Type::KeyUp);
    Step(2);
    EXPECT_EQ(PressProbe::presses, 1);
    EXPECT_EQ(PressProbe::releases, 0) << "the release during the hold is not the game's";
    EXPECT_EQ(PressProbe::keys, 0);
    // The next press is.
    Queue(AppEvent::Type::MouseDown);
    Step();
    EXPECT_EQ(PressProbe::presses, 2);
}

TEST_F(InputFrame, PressesRightAfterALoadAreDroppedAndWhatWasDownIsNotTheNewScenes) {
    Start(ProbeScenes(), 0);
    Step();
    Queue(AppEvent::Type::TouchDown);  // held through the load
    Step();
    engine->LoadScene(1);
    Step();
    ASSERT_EQ(engine->ActiveSceneIndex(), 1);
    PressProbe::presses = 0;
    Queue(AppEvent::Type::TouchUp);
    Step();
    EXPECT_EQ(PressProbe::releases, 0) << "a touch from the old scene ends unseen";

    // Presses that begin within the span: not input for anyone, whenever they end.
    const int guardFrames = static_cast<int>(Engine::kLoadPressGuard / kDt);
    int dropped = 0;
    for (int i = 0; i < guardFrames - 3; i += 2) {
        Queue(AppEvent::Type::MouseDown);
        Queue(AppEvent::Type::KeyDown);
        Step();
        dropped += engine->GetInput().InterfaceTouches().empty();
        Queue(AppEvent::Type::MouseUp);
        Queue(AppEvent::Type::KeyUp);
        Step();
    }
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(dropped, (guardFrames - 2) / 2) << "every one of them";
    Queue(AppEvent::Type::MouseDown);  // begins within the span, ends after it
    Step();
    Step(4);
    Queue(AppEvent::Type::MouseUp);
    Step();
    EXPECT_EQ(PressProbe::presses, 0);
    EXPECT_EQ(PressProbe::releases, 0);
    EXPECT_EQ(PressProbe::keys, 0);
    EXPECT_FALSE(engine->LoadPressGuardActive());

    Queue(AppEvent::Type::MouseDown);
    Queue(AppEvent::Type::KeyDown);
    Step();
    EXPECT_EQ(PressProbe::presses, 1) << "the span is over";
    EXPECT_EQ(PressProbe::keys, 1);

    // A load outside a frame (the app's start) drops nothing.
    engine->LoadSceneNow(0);
    EXPECT_FALSE(engine->LoadPressGuardActive());
}

TEST_F(InputFrame, TheFirstFrameAfterAHoldCountsOneFramePeriodAtMost) {
    engineOptions.fixedDt = 0.0;  // the backend's clock
    Start(ProbeScenes(), 0);
    backend.AdvanceClock(0.016);
    Step();
    backend.AdvanceClock(0.016);
    Step();
    // A platform that stops calling frames while the app is away: the span arrives at once.
    AppEvent away;
    away.type = AppEvent::Type::Background;
    backend.Queue(away);
    backend.AdvanceClock(0.016);
    Step();
    backend.AdvanceClock(9.0);
    AppEvent back;
    back.type = AppEvent::Type::Foreground;
    backend.Queue(back);
    const double clock = engine->GetTime().GameClock();
    Step();
    EXPECT_NEAR(engine->GetTime().GameClock() - clock, 1.0 / 60.0, 1e-6) << "not the nine seconds away";
    backend.AdvanceClock(0.1);
    Step();
    EXPECT_NEAR(PressProbe::frameTimes.back(), 0.1f, 1e-6) << "later frames count as they come";

    // An overlay held across one long frame too.
    engine->PushOverlayHold();
    backend.AdvanceClock(0.2);
    Step();
    engine->PopOverlayHold();
    backend.AdvanceClock(0.2);
    const double before = engine->GetTime().GameClock();
    Step();
    EXPECT_NEAR(engine->GetTime().GameClock() - before, 1.0 / 60.0, 1e-6);
}

}  // namespace
}  // namespace pel::test
