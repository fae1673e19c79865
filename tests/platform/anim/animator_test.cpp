// The animation player: states from their beginning, interpolation, loops, events, speed,
// targets by path and setters, game time.
#include <nlohmann/json.hpp>

#include "platform/anim/animator.h"
#include "platform/core/dump.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

// Stands in for a renderer: the colour and sprite that animation setters write.
class Paint : public Component {
public:
    // White by default, so a test can tell that a colour track aimed at another entity left this
    // one alone.
    glm::vec4 color{1.f};
    std::string sprite;
};

// The setter looks up the Paint on whatever entity the track resolved to, and does nothing when
// there is none.
ColorSetter PaintColor() {
    return [](Entity& e, glm::vec4 c) {
        if (auto* p = e.Get<Paint>()) p->color = c;
    };
}
SpriteSetter PaintSprite() {
    return [](Entity& e, const std::string& s) {
        if (auto* p = e.Get<Paint>()) p->sprite = s;
    };
}

// Plays a state from inside FrameTick, as game code does.
class Director : public Component {
public:
    // Name of the state to start on the next tick; empty means there is nothing to do.
    std::string playNow;
    void FrameTick() override {
        if (playNow.empty()) return;
        GetEntity().Get<Animator>()->Play(playNow);
        // Without this the state would restart every frame and never leave its first pose.
        playNow.clear();
    }
};

// The animator starts without states, so each test adds its own. The child "Arm" has its own
// Paint, which lets a test tell a track by path from one on the actor.
BuildList Stage() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder& s) {
               auto& actor = s.Create("actor");
               actor.Add<Animator>();
               actor.Add<Paint>();
               actor.Add<Director>();
               s.Create("Arm", &actor).Add<Paint>();
           }});
    return l;
}

class AnimatorTest : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        Start(Stage());
        Step();
    }
    Entity& Actor() { return *Find("actor"); }
    Animator& Anim() { return *Actor().Get<Animator>(); }
    float X() { return Actor().Transform().LocalPosition().x; }
};

// x from 0 to 10 over one second.
AnimationClip Slide(const char* name = "Slide", Ease ease = Ease::Linear, bool loop = false) {
    // The ease belongs to the first key and shapes the stretch from that key to the next one.
    AnimationClip c(name, loop);
    c.Position("", {{0.f, {0.f, 0.f, 0.f}, ease}, {1.f, {10.f, 0.f, 0.f}}});
    return c;
}

TEST_F(AnimatorTest, PlayShowsTheFirstPoseAtOnceThenInterpolatesOnGameTime) {
    // Away from the clip's first pose, so that x reading 0 right after Play proves the pose was
    // written without a frame.
    Actor().Transform().SetLocalPosition({5.f, 3.f, 0.f});
    Anim().AddState(Slide());
    Anim().Play("Slide");
    EXPECT_EQ(X(), 0.f);
    EXPECT_TRUE(Anim().IsPlaying());
    EXPECT_EQ(Anim().CurrentState(), "Slide");
    Step(30);
    EXPECT_NEAR(X(), 5.f, 1e-3f);
    EXPECT_NEAR(Anim().NormalizedTime(), 0.5f, 1e-4f);
    // Time scale 0 freezes it; so does the app in the background.
    engine->GetTime().SetTimeScale(0.f);
    Step(30);
    EXPECT_NEAR(X(), 5.f, 1e-3f);
    engine->GetTime().SetTimeScale(1.f);
    AppEvent bg;
    bg.type = AppEvent::Type::Background;
    backend.Queue(bg);
    Step(30);
    EXPECT_NEAR(X(), 5.f, 1e-3f);
    bg.type = AppEvent::Type::Foreground;
    backend.Queue(bg);
    // Fifteen frames add 0.25 s to the 0.5 s reached before the freeze, hence x at 7.5. Had frozen
    // frames counted, the clip would be over by now.
    Step(15);  // the first of these is the frame the app comes back in
    EXPECT_NEAR(X(), 7.5f, 1e-3f);
    // Once: ends on the last pose and stops, keeping its state name.
    Step(60);
    EXPECT_EQ(X(), 10.f);
    EXPECT_FALSE(Anim().IsPlaying());
    EXPECT_EQ(Anim().CurrentState(), "Slide");
    Step(10);
    EXPECT_EQ(X(), 10.f);
}

// The frame in which FrameTick calls Play shows the first pose but adds no time, so the event and
// a delayed call made after that frame fall due together, 30 frames later.
TEST_F(AnimatorTest, PlayedFromFrameTickItCountsFromTheNextFrameLikeADelayedCall) {
    bool half = false;
    AnimationClip c = Slide();
    c.Event(0.5f, "Half", [&half](Animator&) { half = true; });
    Anim().AddState(std::move(c));
    Actor().Get<Director>()->playNow = "Slide";
    Step();
    EXPECT_EQ(X(), 0.f);
    EXPECT_EQ(Anim().StateTime(), 0.f);
    bool halfAtInvoke = false;
    // Copies the flag at the moment the call runs. It ends up true only if the animation event
    // fired earlier in that same frame.
    Anim().Invoke([&] { halfAtInvoke = half; }, 0.5f);
    // 29 frames are about 0.483 s, just short of the event.
    Step(29);
    EXPECT_FALSE(half);
    Step();
    EXPECT_NEAR(X(), 5.f, 1e-3f);
    EXPECT_TRUE(halfAtInvoke) << "the event at 0.5 s fired in the frame a 0.5 s delayed call did";
}

TEST_F(AnimatorTest, PlayRestartsFromTheBeginningAndSwitchesStates) {
    AnimationClip up("Up");
    up.Position("", {{0.f, {0.f, 0.f, 0.f}}, {1.f, {0.f, 10.f, 0.f}}});
    Anim().AddState(Slide()).AddState(std::move(up));
    Anim().Play("Slide");
    Step(30);
    Anim().Play("Slide");
    EXPECT_EQ(X(), 0.f);
    EXPECT_EQ(Anim().StateTime(), 0.f);
    // Six frames are 0.1 s, so x is 1 when counted from the restart; carrying on from the first
    // run would give 6.
    Step(6);
    EXPECT_NEAR(X(), 1.f, 1e-3f);
    Anim().Play("Up");
    EXPECT_EQ(Anim().CurrentState(), "Up");
    Step(30);
    EXPECT_NEAR(Actor().Transform().LocalPosition().y, 5.f, 1e-3f);
    EXPECT_NEAR(X(), 0.f, 1e-6f) << "the new state's own pose";
    // An unknown state changes nothing and says so once.
    Anim().Play("Dance");
    EXPECT_EQ(Anim().CurrentState(), "Up");
    EXPECT_TRUE(Logged("has no state 'Dance'"));
    // Started later on the state's timeline.
    Anim().Play("Slide", 0, 0.5f);
    EXPECT_NEAR(X(), 5.f, 1e-4f);
}

// At half time the quadratic eases give 0.5 x 0.5 = 0.25 of the way for EaseIn and 0.75 for
// EaseOut, so 2.5 and 7.5 of the ten units. Each case adds a state under the same name, which
// therefore has to replace the one before.
TEST_F(AnimatorTest, EasesShapeTheSegmentBetweenKeys) {
    struct Case {
        Ease ease;
        float atHalf;
    } cases[] = {{Ease::Linear, 5.f}, {Ease::Step, 0.f}, {Ease::EaseIn, 2.5f},
                 {Ease::EaseOut, 7.5f}, {Ease::EaseInOut, 5.f}};
    for (auto c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        Anim().AddState(Slide("Eased", c.ease));
        Anim().Play("Eased");
        Step(30);
        EXPECT_NEAR(X(), c.atHalf, 1e-3f);
        // 61 frames in total, one past the end. The Step ease holds 0 until then, so the last key
        // must still be written when the clip finishes.
        Step(31);
        EXPECT_EQ(X(), 10.f);
    }
    // EaseInOut starts and ends slowly.
    Anim().AddState(Slide("Eased", Ease::EaseInOut));
    Anim().Play("Eased");
    // At 0.1 s a linear slide would stand at 1; the slow start keeps it below that.
    Step(6);
    EXPECT_LT(X(), 1.f);
}

// The last key sets the pass length at 0.5 s, so two seconds hold four passes. Tick fires four
// times, but Start fires five, because the end of the fourth pass is also the beginning of the
// fifth.
TEST_F(AnimatorTest, LoopingStatePlaysOnAndFiresItsEventsOncePerPass) {
    AnimationClip spin("Spin", true);
    int ticks = 0, starts = 0;
    spin.AngleZ("", {{0.f, 0.f}, {0.5f, 180.f}})
        .Event(0.f, "Start", [&](Animator&) { ++starts; })
        .Event(0.25f, "Tick", [&](Animator&) { ++ticks; });
    Anim().AddState(std::move(spin));
    Anim().Play("Spin");
    EXPECT_EQ(ticks + starts, 0) << "events fire as time reaches them, from the next frame";
    Step(120);  // 2 s: four passes
    EXPECT_TRUE(Anim().IsPlaying());
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(starts, 5);  // at 0, 0.5, 1, 1.5 and 2 s
    EXPECT_NEAR(Anim().StateTime(), 0.f, 1e-3f);
    // Half a pass turns 90 of the 180 degrees and lands on 0.25 s, which fires the fifth tick.
    Step(15);
    EXPECT_NEAR(Actor().Transform().LocalAngleZ(), 90.f, 0.1f);
    // Speed 2 plays it twice as fast.
    Anim().speed = 2.f;
    // At double speed 15 frames cover 0.5 s of the clip, a whole pass from 0.25 s round to 0.25 s,
    // so exactly one more tick fires.
    Step(15);
    EXPECT_EQ(ticks, 6);
    Anim().Stop();
    EXPECT_FALSE(Anim().IsPlaying());
    Step(60);
    EXPECT_EQ(ticks, 6);
}

TEST_F(AnimatorTest, EventsCanPlayAnotherStateOrDestroyTheirEntity) {
    AnimationClip first("First");
    // This clip has no tracks, so Length gives it its duration. The event sits on the very end,
    // and finishing "First" must not stop the state its own event has just started.
    first.Length(0.5f).Event(0.5f, "Next", [](Animator& a) { a.Play("Second"); });
    AnimationClip second("Second");
    second.Position("", {{0.f, {1.f, 0.f, 0.f}}, {1.f, {2.f, 0.f, 0.f}}})
        .Event(1.f, "Gone", [](Animator& a) { a.GetEngine().Destroy(a.GetEntity()); });
    Anim().AddState(std::move(first)).AddState(std::move(second));
    // The reference turns false once the entity is destroyed. Anim() dereferences what Find
    // returns, so it must not be called after that point.
    Ref<Entity> actor(Actor());
    Anim().Play("First");
    Step(30);
    ASSERT_TRUE(actor);
    EXPECT_EQ(Anim().CurrentState(), "Second");
    // Exactly the first key: "Second" shows its opening pose in the frame of the event but has not
    // advanced yet.
    EXPECT_EQ(X(), 1.f);
    Step(60);
    EXPECT_FALSE(actor);
    Step(5);
    // The system must have let go of an animator that was destroyed from inside its own event
    // callback.
    EXPECT_EQ(engine->System<AnimationSystem>().PlayingCount(), 0u);
}

// One clip drives the actor and its arm through every kind of track. The missing child "Leg" is
// only logged, and the other tracks still play.
TEST_F(AnimatorTest, TracksReachChildrenScaleEulerColourAndSprites) {
    AnimationClip wave("Wave");
    wave.Euler("Arm", {{0.f, {0.f, 0.f, 0.f}}, {1.f, {0.f, 0.f, 90.f}}})
        .Scale("", {{0.f, {1.f, 1.f, 1.f}}, {1.f, {3.f, 3.f, 1.f}}})
        .Color("Arm", {{0.f, {1.f, 0.f, 0.f, 1.f}}, {1.f, {0.f, 0.f, 1.f, 0.f}}}, PaintColor())
        .Sprite("", {{0.f, "open.svg"}, {0.5f, "closed.svg"}}, PaintSprite())
        .Float("", {{0.f, 0.f}, {1.f, 1.f}}, [](Entity& e, float v) { e.SetLayer(static_cast<int>(v * 10)); })
        .Position("Leg", {{0.f, {0.f, 0.f, 0.f}}});
    Anim().AddState(std::move(wave));
    Anim().Play("Wave");
    EXPECT_TRUE(Logged("no child 'Leg'"));
    EXPECT_EQ(Actor().Get<Paint>()->sprite, "open.svg");
    Step(30);
    Entity& arm = *Actor().FindChild("Arm");
    EXPECT_NEAR(arm.Transform().LocalEulerAngles().z, 45.f, 0.05f);
    EXPECT_NEAR(Actor().Transform().LocalScale().x, 2.f, 1e-3f);
    glm::vec4 c = arm.Get<Paint>()->color;
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.b, 0.5f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    EXPECT_EQ(Actor().Get<Paint>()->sprite, "closed.svg");
    // The setter multiplies by ten and the cast drops the fraction, so the value 0.5 at half time
    // gives layer 5.
    EXPECT_EQ(Actor().Layer(), 5);
    EXPECT_EQ(Actor().Get<Paint>()->color, glm::vec4(1.f)) << "the colour track targets the arm only";
}

// Each clone starts the default state by itself and moves only its own "Net". Restarting one clone
// must not disturb the other or the template.
TEST_F(AnimatorTest, ClonesAnimateTheirOwnTreeAndDumpsShowTheState) {
    Entity& t = engine->CreateTemplate("Hoop");
    engine->CreateTemplate("Net", &t);
    t.Add<Animator>([](Animator& a) {
        AnimationClip show("Show");
        show.Scale("Net", {{0.f, {0.f, 0.f, 1.f}, Ease::EaseOut}, {0.5f, {1.f, 1.f, 1.f}}});
        a.AddState(std::move(show));
        a.defaultState = "Show";
    });
    Entity& a = engine->Clone(t);
    Entity& b = engine->Clone(t);
    EXPECT_EQ(a.FindChild("Net")->Transform().LocalScale().x, 0.f);
    // Half of the 0.5 s clip; EaseOut has covered 1 - 0.5 x 0.5 = 0.75 of the scale by then.
    Step(15);
    // Only b goes back to scale 0, while a stays at 0.75.
    b.Get<Animator>()->Play("Show");
    EXPECT_NEAR(a.FindChild("Net")->Transform().LocalScale().x, 0.75f, 1e-3f);
    EXPECT_EQ(b.FindChild("Net")->Transform().LocalScale().x, 0.f);
    EXPECT_EQ(t.FindChild("Net")->Transform().LocalScale().x, 1.f) << "the template is left alone";

    auto dump = nlohmann::json::parse(DumpSceneJson(*engine));
    // Keeps the loop from passing unnoticed when the dump holds no such entity.
    bool found = false;
    for (auto& e : dump["entities"])
        if (e["name"] == "Hoop") {
            EXPECT_EQ(e["fields"]["Animator"]["state"], "Show");
            found = true;
        }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace pel::test
