// The lifecycle order components rely on.
#include <string>
#include <vector>

#include "tests/support/headless.h"

namespace pel::test {
namespace {

// Records lifecycle calls as text in one shared list, which the tests then count and compare by
// position. Recorder components append to it from their callbacks, and the fixture empties it
// before each test because it outlives the engine. A test builds a scene, runs frames with Step,
// and reads the list between steps, so where a check stands among the steps is part of what it
// proves.
std::vector<std::string> calls;

// In the scene builders the tag is set after Add returns, yet it appears in the create entry:
// OnCreate waits until the scene has been built. At run time OnCreate runs inside Add, so there
// the tag has to come from the init callback.
class Recorder : public Component {
public:
    std::string tag;
    bool destroySelfOnCreate = false;
    void OnCreate() override {
        calls.push_back("create " + tag);
        if (destroySelfOnCreate) GetEngine().Destroy(GetEntity());
    }
    void OnStart() override { calls.push_back("start " + tag); }
    void FrameTick() override { calls.push_back("tick " + tag); }
    void OnDestroy() override { calls.push_back("destroy " + tag); }
};

int Count(const std::string& what) {
    int n = 0;
    for (auto& c : calls) n += c == what;
    return n;
}
// Gives the first match or -1. As -1 is below every real index, a less-than check speaks about
// order only when both calls are known to be in the list.
int IndexOf(const std::string& what) {
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i] == what) return static_cast<int>(i);
    return -1;
}

BuildList Scenes(std::function<void(SceneBuilder&)> build) {
    BuildList l;
    l.Add({0, "A", "scenes/A", std::move(build)});
    return l;
}

// Clears the list before each test, as entries of an earlier test would upset the exact counts and
// positions.
class Lifecycle : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        calls.clear();
    }
};

TEST_F(Lifecycle, AllOnCreatesOfALoadedSceneRunBeforeAnyOnStart) {
    Start(Scenes([](SceneBuilder& s) {
        for (const char* t : {"a", "b", "c"}) s.Create(t).Add<Recorder>().tag = t;
    }));
    // Comparing the whole list before any Step also proves that loading alone starts nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"create a", "create b", "create c"}));
    Step();
    ASSERT_GE(IndexOf("start a"), 0);
    EXPECT_LT(IndexOf("create c"), IndexOf("start a"));
    EXPECT_LT(IndexOf("start c"), IndexOf("tick a")) << "every OnStart runs before the first tick";
}

TEST_F(Lifecycle, ComponentDestroyedInItsOwnOnCreateGetsOnDestroyButNoOnStart) {
    Start(Scenes([](SceneBuilder& s) {
        auto& r = s.Create("doomed").Add<Recorder>();
        r.tag = "doomed";
        r.destroySelfOnCreate = true;
    }));
    // Several frames are run so that a start or tick that came late would still be counted.
    Step(3);
    EXPECT_EQ(Count("create doomed"), 1);
    EXPECT_EQ(Count("start doomed"), 0);
    EXPECT_EQ(Count("tick doomed"), 0);
    EXPECT_EQ(Count("destroy doomed"), 1);
}

TEST_F(Lifecycle, EntityActivatedLaterGetsOnCreateAtActivation) {
    Start(Scenes([](SceneBuilder& s) {
        auto& e = s.Create("late");
        e.Add<Recorder>().tag = "late";
        // Switching off after Add is early enough, because OnCreate has not run yet while the
        // scene is being built.
        e.SetActive(false);
    }));
    Step(2);
    EXPECT_EQ(Count("create late"), 0);
    Find("late")->SetActive(true);
    EXPECT_EQ(Count("create late"), 1) << "OnCreate runs inside SetActive(true)";
    Step();
    EXPECT_EQ(Count("start late"), 1);
    // A second switch off and on must not repeat OnCreate, so the count is checked again after
    // another frame.
    Find("late")->SetActive(false);
    Find("late")->SetActive(true);
    Step();
    EXPECT_EQ(Count("create late"), 1) << "OnCreate runs once";
}

TEST_F(Lifecycle, ChildOfInactiveParentWaitsForTheParent) {
    Start(Scenes([](SceneBuilder& s) {
        auto& p = s.Create("parent");
        p.SetActive(false);
        s.Create("child", &p).Add<Recorder>().tag = "child";
    }));
    Step();
    EXPECT_FALSE(Find("child")->ActiveInHierarchy());
    // The child's own switch stays on; only the parent holds it back, which is why activating the
    // parent alone creates it.
    EXPECT_TRUE(Find("child")->ActiveSelf());
    EXPECT_EQ(Count("create child"), 0);
    Find("parent")->SetActive(true);
    EXPECT_EQ(Count("create child"), 1);
}

TEST_F(Lifecycle, AddAtRunTimeRunsOnCreateAfterInitAndStartsBeforeFirstTick) {
    Start(Scenes([](SceneBuilder& s) { s.Create("host"); }));
    Step();
    std::string seen;
    Find("host")->Add<Recorder>([&](Recorder& r) { r.tag = "added"; });
    EXPECT_EQ(calls, (std::vector<std::string>{"create added"}));
    Step();
    EXPECT_LT(IndexOf("start added"), IndexOf("tick added"));
}

TEST_F(Lifecycle, DestroyedEntityStopsTickingAtOnceAndEndsAtFrameEnd) {
    struct Killer : Component {
        Ref<Entity> victim;
        void FrameTick() override {
            // The reference tests empty once the victim is destroyed, so later frames skip the
            // call instead of dereferencing nothing.
            if (victim) GetEngine().Destroy(*victim);
        }
    };
    Start(Scenes([](SceneBuilder& s) {
        auto& v = s.Create("victim");
        v.Add<Recorder>().tag = "v";
        s.Create("killer").Add<Killer>().victim = v;
    }));
    Step();  // victim ticks first (created first), then is destroyed
    EXPECT_EQ(Count("tick v"), 1);
    EXPECT_EQ(Count("destroy v"), 1);
    EXPECT_EQ(Find("victim"), nullptr);
    Step(2);
    EXPECT_EQ(Count("tick v"), 1);
}

TEST_F(Lifecycle, DelayedDestroyRunsOnGameTime) {
    Start(Scenes([](SceneBuilder& s) { s.Create("e").Add<Recorder>().tag = "e"; }));
    engine->Destroy(*Find("e"), 0.5f);
    // The half second is bracketed: still there after 29 frames, gone after 31. The frame between
    // is left unchecked, so rounding in the summed time cannot decide the result.
    Step(29);
    EXPECT_NE(Find("e"), nullptr);
    Step(2);
    EXPECT_EQ(Find("e"), nullptr);
    EXPECT_EQ(Count("destroy e"), 1);
}

TEST_F(Lifecycle, BackgroundStopsTicksAndSendsPauseChange) {
    struct Pausable : Component {
        int ticks = 0;
        std::vector<bool> pauses;
        void FrameTick() override { ++ticks; }
        void PauseChange(bool p) override { pauses.push_back(p); }
    };
    Start(Scenes([](SceneBuilder& s) { s.Create("p").Add<Pausable>(); }));
    Step(2);
    auto* p = Find("p")->Get<Pausable>();
    EXPECT_EQ(p->ticks, 2);
    AppEvent bg;
    bg.type = AppEvent::Type::Background;
    backend.Queue(bg);
    Step(5);
    // Five frames in the background add no tick, so the count stays at the 2 from before.
    EXPECT_EQ(p->ticks, 2);
    AppEvent fg;
    fg.type = AppEvent::Type::Foreground;
    backend.Queue(fg);
    Step(1);
    // The foreground event takes effect before the ticks of its own frame, so a single step
    // already brings the count to 3.
    EXPECT_EQ(p->ticks, 3);
    EXPECT_EQ(p->pauses, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace pel::test
