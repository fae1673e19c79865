// Engine systems: hook order and systems made while others run.
#include "tests/support/headless.h"

namespace pel::test {
namespace {

std::vector<std::string> hooks;

struct Late : EngineSystem {
    explicit Late(Engine&) {}
    int Order() const override { return 10; }
    void AfterFrameTick() override { hooks.push_back("late"); }
};

struct Early : EngineSystem {
    explicit Early(Engine& e) : engine(e) {}
    Engine& engine;
    int Order() const override { return -10; }
    void AfterFrameTick() override {
        hooks.push_back("early");
        engine.System<Late>();  // made inside a hook: joins from the next frame
    }
};

BuildList Empty() {
    BuildList l;
    l.Add({0, "A", "scenes/A", [](SceneBuilder&) {}});
    return l;
}

using Systems = Headless;

TEST_F(Systems, SystemMadeInsideAHookJoinsNextFrameInOrder) {
    hooks.clear();
    Start(Empty());
    engine->System<Early>();
    Step();
    EXPECT_EQ(hooks, (std::vector<std::string>{"early"}));
    hooks.clear();
    Step();
    EXPECT_EQ(hooks, (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(&engine->System<Late>(), engine->FindSystem<Late>());
}

}  // namespace
}  // namespace pel::test
