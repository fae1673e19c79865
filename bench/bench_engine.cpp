// The frame loop itself: 1,000 entities with one ticking component each.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "platform/backend/null_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

using namespace pel;

class Spinner : public Component {
public:
    float angle = 0.f;
    void FrameTick() override {
        // At the fixed step of 1/60 s this adds 1.5 degrees a frame. The angle is not wrapped, and
        // writing it makes each entity's transform change every frame.
        angle += 90.f * GetTime().FrameTime();
        Transform().SetLocalAngleZ(angle);
    }
    // Does next to nothing, so physics steps mainly show the cost of calling it.
    void PhysicsTick() override { ++steps; }
    int steps = 0;
};

BuildList Scene(int count) {
    BuildList list;
    // Captures count by value because the callback runs at scene load, after this function has
    // returned.
    list.Add({0, "Bench", "scenes/Bench", [count](SceneBuilder& s) {
                  for (int i = 0; i < count; ++i) s.Create("e").Add<Spinner>();
              }});
    return list;
}

void BM_Frame1000Entities(benchmark::State& state) {
    Log::SetStderr(false);
    NullBackend backend;
    EngineOptions o;
    o.fixedDt = 1.0 / 60.0;
    Engine engine(backend, Scene(1000), o);
    engine.SetDrawThisFrame(false);
    engine.LoadSceneNow(0);
    for (int i = 0; i < 10; ++i) engine.RunFrame();  // warm up: starts, buffers
    // Read after the warm-up, so set-up allocations stay out of the average.
    uint64_t before = bench::AllocCount();
    for (auto _ : state) engine.RunFrame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Frame1000Entities)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
