// How long a still screen waits for the player (app/idle_wait.h): frames that read no clock
// allow a long wait up to the next timed work, others the short one after more still frames;
// a new picture, a held press or a body that moves on with game time cut it back.
#include <gtest/gtest.h>

#include "app/idle_wait.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

class Idle : public Component {};

BuildList Scenes() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder& s) { s.Create("idle").Add<Idle>(); }});
    l.Add({1, "B", "scenes/B", [](SceneBuilder& s) {
               auto& ball = s.Create("ball");
               ball.Add<Rigidbody2D>();
               ball.Add<CircleCollider2D>();
           }});
    return l;
}

using IdleWaitTest = Headless;

TEST_F(IdleWaitTest, QuietFramesWaitUpToTheNextTimedWorkOthersOnlyBriefly) {
    struct Case {
        const char* what;
        int frames;  // unchanged frames in a row
        bool quiet;
        double wait;
        bool quietWait;
    };
    const Case cases[] = {
        {"two quiet frames", 2, true, 0.0, false},
        {"three quiet frames", 3, true, IdleWait::kMostQuietWait, true},
        {"nine frames that read a clock", 9, false, 0.0, false},
        {"ten frames that read a clock", 10, false, IdleWait::kMostWait, false},
    };
    for (const Case& c : cases) {
        Start(Scenes());
        StepSeconds(5.0);  // the services' start-up answers have come
        IdleWait idle;
        for (int i = 0; i < c.frames; ++i) idle.AfterFrame(false, c.quiet);
        EXPECT_DOUBLE_EQ(idle.Seconds(*engine), c.wait) << c.what;
        EXPECT_EQ(idle.QuietWait(*engine), c.quietWait) << c.what;
    }
}

TEST_F(IdleWaitTest, ALongWaitEndsWhenTimedWorkFallsDueAndNotAtAllWhileSomethingChanges) {
    Start(Scenes());
    StepSeconds(5.0);
    IdleWait idle;
    for (int i = 0; i < 5; ++i) idle.AfterFrame(false, true);
    ASSERT_DOUBLE_EQ(idle.Seconds(*engine), IdleWait::kMostQuietWait);
    Find("idle")->Get<Idle>()->Invoke([] {}, 0.4f);
    EXPECT_NEAR(idle.Seconds(*engine), 0.4, 1e-6) << "a delayed call falls due first";

    IdleWait changed = idle;
    changed.AfterFrame(true, true);
    EXPECT_EQ(changed.Seconds(*engine), 0.0) << "a new picture: frames at the usual pace";
    IdleWait loud = idle;
    loud.AfterFrame(false, false);
    EXPECT_NEAR(loud.Seconds(*engine), 0.0, 1e-9) << "a frame that read a clock, after only five still frames";

    KeyDown(Key::Space);
    Step();
    EXPECT_EQ(idle.Seconds(*engine), 0.0) << "something held down";
    KeyUp(Key::Space);
    Step();

    engine->LoadScene(1);
    StepSeconds(1.0);
    IdleWait ball;
    for (int i = 0; i < 10; ++i) ball.AfterFrame(false, true);
    EXPECT_FALSE(ball.QuietWait(*engine)) << "a body moves on with game time";
    EXPECT_DOUBLE_EQ(ball.Seconds(*engine), IdleWait::kMostWait);
}

}  // namespace
}  // namespace pel::test
