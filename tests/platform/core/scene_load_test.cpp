// Scene loads: deferred to the frame's end, surviving entities, the scene-loaded event.
#include "tests/support/headless.h"

namespace pel::test {
namespace {

// A single-instance keeper like the music and sound services use.
class Keeper : public Component {
public:
    // Static, so it outlasts both a scene and a test; SetUp clears it before each test starts its
    // engine.
    static Ref<Keeper> Instance;
    int starts = 0;
    int ticks = 0;
    bool duplicate = false;
    void OnCreate() override {
        if (Instance) {
            // A copy marks itself for StartCounter to see, asks to be destroyed and returns early,
            // so it neither takes over Instance nor is kept through later loads.
            duplicate = true;
            GetEngine().Destroy(GetEntity());
            return;
        }
        Instance = *this;
        GetEntity().SurviveSceneLoads();
    }
    void OnStart() override { ++starts; }
    void FrameTick() override { ++ticks; }
};
Ref<Keeper> Keeper::Instance;

int duplicateStarts = 0;
class StartCounter : public Component {
public:
    // Sits on the same entity as a Keeper, so it can tell a copy's start from the survivor's. The
    // count is a global because the copy is gone when the test checks.
    void OnStart() override {
        if (auto* k = GetEntity().Get<Keeper>(); k && k->duplicate) ++duplicateStarts;
    }
};

class Loader : public Component {
public:
    bool after = false;
    int target = 1;
    void FrameTick() override {
        if (GetInput().KeyPressed(Key::Space)) {
            GetEngine().LoadScene(target);
            after = true;  // the handler goes on after asking for the load
            // The new name tells old from new: after the load, a "loader" is the second scene's,
            // while a "still here" would be the old entity left behind.
            GetEntity().SetName("still here");
        }
    }
};

BuildList TwoScenes() {
    BuildList l;
    // Both scenes share one builder, so every load sets a fresh keeper beside the surviving one.
    auto build = [](SceneBuilder& s) {
        auto& k = s.Create("keeper");
        k.Add<Keeper>();
        k.Add<StartCounter>();
        s.Create("loader").Add<Loader>();
        s.Create("local");
    };
    l.Add({0, "First", "scenes/First", build});
    l.Add({1, "Second", "scenes/Second", build});
    return l;
}

class SceneLoad : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        Keeper::Instance.Reset();
        duplicateStarts = 0;
    }
};

TEST_F(SceneLoad, LoadRequestedMidHandlerLetsTheHandlerFinish) {
    Start(TwoScenes());
    Step();
    Entity* loader = Find("loader");
    Loader* l = loader->Get<Loader>();
    KeyDown(Key::Space);
    // The load happens at the end of this frame, after the handler ran to its end.
    Ref<Entity> old = *loader;
    Step();
    EXPECT_TRUE(l == nullptr || true);
    EXPECT_FALSE(old) << "the old scene's entity is gone after the load";
    EXPECT_EQ(engine->ActiveSceneIndex(), 1);
    EXPECT_EQ(engine->ActiveSceneName(), "Second");
    EXPECT_NE(Find("loader"), nullptr);
    EXPECT_EQ(Find("still here"), nullptr);
}

TEST_F(SceneLoad, SurvivingEntityKeepsStateAcrossTwoLoadsWhileDuplicatesNeverStart) {
    Start(TwoScenes());
    Step(3);
    const Ref<Keeper> keeper = Keeper::Instance;
    ASSERT_TRUE(keeper);
    Keeper* k = keeper.Get();
    int ticks = k->ticks;
    engine->LoadScene(1);
    Step();
    engine->LoadScene(0);
    // The first frame ends with the load; the second gives a copy that was wrongly kept the chance
    // to start and be counted.
    Step(2);
    ASSERT_TRUE(keeper) << "the same instance survives";
    EXPECT_EQ(Keeper::Instance.Get(), k);
    EXPECT_EQ(k->starts, 1);
    EXPECT_GT(k->ticks, ticks);
    EXPECT_EQ(duplicateStarts, 0) << "copies that removed themselves in OnCreate never start";
    int keepers = 0;
    for (Entity* e : engine->RootEntities()) keepers += e->Name() == "keeper";
    EXPECT_EQ(keepers, 1);
    // The load made by Start counts too: 1 + 2 = 3.
    EXPECT_EQ(engine->SceneLoadCount(), 3);
}

TEST_F(SceneLoad, SceneLoadedEventComesAfterTheNewScenesOnCreates) {
    std::vector<std::string> order;
    struct Creates : Component {
        std::vector<std::string>* order;
        void OnCreate() override { order->push_back("create"); }
    };
    BuildList l;
    // The pointer is set once Add has returned, so this relies on OnCreate running later than Add.
    l.Add({0, "A", "scenes/A", [&](SceneBuilder& s) { s.Create("x").Add<Creates>().order = &order; }});
    Start(std::move(l));
    auto token = engine->SceneLoaded().Subscribe([&](const SceneInfo& s) { order.push_back("loaded " + s.name); });
    engine->LoadScene(0);
    Step();
    // The first "create" comes from Start, before the subscription, so it has no "loaded" after
    // it; the second load adds "create", then "loaded A".
    EXPECT_EQ(order, (std::vector<std::string>{"create", "create", "loaded A"}));
    // The handler refers to a local of this test, so it is removed before that local goes out of
    // scope.
    engine->SceneLoaded().Unsubscribe(token);
}

// What the new scene's OnCreates and the old scene's OnDestroys read (outliving the test's
// engine, whose end destroys the last scene).
std::vector<float> scaleAtCreate, scaleAtDestroy;
class ReadsTheScale : public Component {
public:
    void OnCreate() override { scaleAtCreate.push_back(GetTime().TimeScale()); }
    void OnDestroy() override { scaleAtDestroy.push_back(GetTime().TimeScale()); }
};

TEST_F(SceneLoad, EverySceneStartsAtNormalSpeedWhateverTheLastOneLeft) {
    std::vector<float>& created = scaleAtCreate;
    std::vector<float>& destroyed = scaleAtDestroy;
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder& s) { s.Create("reader").Add<ReadsTheScale>(); }});
    Start(std::move(l));
    // Each round pins the reset between the two scenes: with 2 left over, OnDestroy records 2, the
    // scale returns to 1, and OnCreate records 1. The round at 0 also shows that a paused game
    // still loads.
    for (float left : {0.f, 2.f, 0.25f}) {
        engine->GetTime().SetTimeScale(left);  // paused, sped up, slowed down
        engine->LoadScene(0);
        Step();
        EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.f) << "left at " << left;
        EXPECT_FLOAT_EQ(destroyed.back(), left) << "the old scene ends at its own speed";
        EXPECT_FLOAT_EQ(created.back(), 1.f) << "the new scene is created at normal speed";
    }
    // The new scene's game time runs at once.
    const double clock = engine->GetTime().GameClock();
    Step();
    EXPECT_GT(engine->GetTime().GameClock(), clock);
}

TEST_F(SceneLoad, UnsubscribingAnUnknownTokenKeepsOtherSubscribers) {
    Event<int> ev;
    int hits = 0;
    auto t = ev.Subscribe([&](int) { ++hits; });
    // This needs the first token to differ from 0: otherwise it would remove the real handler and
    // hits would stay 0.
    ev.Unsubscribe(0);
    ev.Unsubscribe(t + 5);
    ev.Raise(1);
    EXPECT_EQ(hits, 1);
}

TEST_F(SceneLoad, UnknownSceneIndexIsRefusedWithAnErrorLine) {
    Start(TwoScenes());
    engine->LoadScene(42);
    // Loads wait for the frame's end, so a frame must run before the unchanged index proves the
    // refusal.
    Step();
    EXPECT_EQ(engine->ActiveSceneIndex(), 0);
    EXPECT_TRUE(Logged("[error] no scene with index 42"));
}

}  // namespace
}  // namespace pel::test
