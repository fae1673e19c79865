// Cost of one 2D physics step (sync, Box2D step, entity write-back, event delivery) in an
// empty world and in two scenes: 200 static boxes with 20 dynamic balls bouncing among them,
// and a brick field of 120 bricks with 10 balls that keep a constant speed like the brick
// game's ball.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "platform/backend/null_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics2d/physics2d.h"

namespace {

using namespace pel;

// Keeps the ball at a fixed speed after every contact, pushing it away from what it hit.
class SteadyBall : public Component {
public:
    float speed = 35.f;
    int contacts = 0;
    void ContactBegin(const Contact& c) override {
        ++contacts;
        auto* rb = GetEntity().Get<Rigidbody2D>();
        glm::vec2 v = rb->Velocity();
        glm::vec2 n(c.normal);
        glm::vec2 d = v - 2.f * glm::dot(v, n) * n;
        float len = glm::length(d);
        rb->SetVelocity(len > 1e-5f ? d / len * speed : glm::vec2(0.f, speed));
    }
};

void Wall(SceneBuilder& s, glm::vec2 at, glm::vec2 size) {
    auto& e = s.Create("Wall");
    e.Transform().SetLocalPosition({at, 0.f});
    auto& box = e.Add<BoxCollider2D>();
    box.SetSize(size);
    box.SetFriction(0.f);
}

Entity& MovingBall(SceneBuilder& s, glm::vec2 at, glm::vec2 velocity, float radius) {
    auto& e = s.Create("Ball");
    e.Transform().SetLocalPosition({at, 0.f});
    auto& rb = e.Add<Rigidbody2D>();
    rb.SetGravityScale(0.f);
    rb.SetVelocity(velocity);
    rb.SetSleepingAllowed(false);
    auto& c = e.Add<CircleCollider2D>();
    c.SetRadius(radius);
    c.SetFriction(0.f);
    c.SetBounciness(1.f);
    return e;
}

// An arena 40 x 40 with a 20 x 10 grid of small static boxes and 20 balls among them.
void BuildObstacles(SceneBuilder& s) {
    Wall(s, {0.f, -20.5f}, {42.f, 1.f});
    Wall(s, {0.f, 20.5f}, {42.f, 1.f});
    Wall(s, {-20.5f, 0.f}, {1.f, 42.f});
    Wall(s, {20.5f, 0.f}, {1.f, 42.f});
    auto& grid = s.Create("Grid");
    for (int i = 0; i < 196; ++i) {
        auto& e = s.Create("Peg", &grid);
        e.Transform().SetLocalPosition({-19.f + 2.f * static_cast<float>(i % 20), -18.f + 3.6f * static_cast<float>(i / 20), 0.f});
        e.Add<BoxCollider2D>().SetSize({0.6f, 0.6f});
    }
    for (int i = 0; i < 20; ++i) {
        float a = 0.7f * static_cast<float>(i);
        MovingBall(s, {-18.f + 1.9f * static_cast<float>(i), 0.9f}, {12.f * std::cos(a), 12.f * std::sin(a)}, 0.3f);
    }
}

// A brick field: 12 x 10 bricks at the top of a 20 x 36 court, 10 balls at speed 35.
void BuildBricks(SceneBuilder& s) {
    Wall(s, {0.f, -18.5f}, {22.f, 1.f});
    Wall(s, {0.f, 18.5f}, {22.f, 1.f});
    Wall(s, {-10.5f, 0.f}, {1.f, 38.f});
    Wall(s, {10.5f, 0.f}, {1.f, 38.f});
    auto& field = s.Create("Bricks");
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 12; ++col) {
            auto& e = s.Create("Brick", &field);
            e.Transform().SetLocalPosition({-8.8f + 1.6f * static_cast<float>(col), 16.f - 0.8f * static_cast<float>(row), 0.f});
            e.Add<BoxCollider2D>().SetSize({1.5f, 0.7f});
        }
    for (int i = 0; i < 10; ++i) {
        float a = 0.9f + 0.13f * static_cast<float>(i);
        MovingBall(s, {-8.f + 1.7f * static_cast<float>(i), -12.f}, {35.f * std::cos(a), 35.f * std::sin(a)}, 0.25f)
            .Add<SteadyBall>();
    }
}

void RunSteps(benchmark::State& state, void (*build)(SceneBuilder&)) {
    Log::SetStderr(false);
    NullBackend backend;
    BuildList list;
    list.Add({0, "Bench", "scenes/Bench", build});
    EngineOptions o;
    o.fixedDt = 1.0 / 60.0;
    Engine engine(backend, list, o);
    engine.SetDrawThisFrame(false);
    auto& world = engine.System<Physics2DWorld>();
    engine.LoadSceneNow(0);
    for (int i = 0; i < 120; ++i) engine.RunFrame();  // settle: starts, contacts, buffers
    uint64_t before = bench::AllocCount();
    for (auto _ : state) {
        world.PhysicsStep(Time::kPhysicsStep);
        world.DeliverPhysicsEvents();
    }
    state.counters["bodies"] = world.BodyCount();
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::AllocCount() - before) / static_cast<double>(state.iterations());
}

void BuildNothing(SceneBuilder&) {}

// The fixed cost of a step: the sync and Box2D on an empty world.
void BM_StepEmptyWorld(benchmark::State& state) { RunSteps(state, BuildNothing); }
BENCHMARK(BM_StepEmptyWorld)->Unit(benchmark::kMicrosecond);

void BM_Step200Static20Dynamic(benchmark::State& state) { RunSteps(state, BuildObstacles); }
BENCHMARK(BM_Step200Static20Dynamic)->Unit(benchmark::kMicrosecond);

void BM_StepBricks120Balls10(benchmark::State& state) { RunSteps(state, BuildBricks); }
BENCHMARK(BM_StepBricks120Balls10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
