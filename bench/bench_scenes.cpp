// Every scene of the build list, registered from the list itself so new scenes are covered:
//  - SteadyFrame/<scene>: one engine frame (logic, physics, interface layout; not drawn) after
//    a warm-up of a few seconds of play with no input, with the heap allocations of the frame;
//  - DrawnFrame/<scene>: the same frame drawn on the null device (draw lists, text, sprites);
//  - Switch/<from>-><to>: a scene switch between neighbours of the build list: the frame that
//    unloads the old scene and builds the new one, and the new scene's first frame (its starts).
// Headless, null backend, fixed frame time of 1/60 s, prefs in memory, seeded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/build_list.h"
#include "app/platform_setup.h"
#include "bench/alloc_counter.h"
#include "platform/backend/null_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

using namespace pel;

constexpr int kWarmUpFrames = 180;  // three seconds of play with no input

struct Rig {
    NullBackend backend;
    std::unique_ptr<Engine> engine;

    explicit Rig(bool draw) {
        Log::SetStderr(false);
        Engine::ResetStatics();
        EngineOptions o;
        o.fixedDt = 1.0 / 60.0;
        o.seeded = true;
        o.seed = 1;
        engine = std::make_unique<Engine>(backend, MakeBuildList(), o);
        AppOptions app;
        app.headless = true;
        InstallSystems(*engine, app);
        engine->SetDrawThisFrame(draw);
    }
    ~Rig() {
        engine.reset();
        Engine::ResetStatics();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame();
    }
};

void Steady(benchmark::State& state, int scene, bool draw) {
    Rig rig(draw);
    rig.engine->LoadSceneNow(scene);
    rig.Frames(kWarmUpFrames);
    const uint64_t before = bench::AllocCount();
    for (auto _ : state) rig.engine->RunFrame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocCount() - before) / static_cast<double>(state.iterations());
    state.counters["scene_now"] = rig.engine->ActiveSceneIndex();
}

void Switch(benchmark::State& state, int from, int to) {
    Rig rig(true);
    rig.engine->LoadSceneNow(from);
    rig.Frames(10);
    // The first switch of the run pays for what is made once and kept (art, clips, text).
    const auto began = std::chrono::steady_clock::now();
    rig.engine->LoadScene(to);
    rig.Frames(2);
    const double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    rig.engine->LoadScene(from);
    rig.Frames(3);
    state.counters["first_switch_ms"] = firstMs;
    for (auto _ : state) {
        rig.engine->LoadScene(to);
        rig.engine->RunFrame();  // ends with the unload of `from` and the build of `to`
        rig.engine->RunFrame();  // the first frame of `to`: its starts
        state.PauseTiming();
        rig.engine->LoadScene(from);
        rig.Frames(3);
        state.ResumeTiming();
    }
    if (rig.engine->ActiveSceneIndex() != from) state.SkipWithError("the scene did not switch back");
}

bool RegisterAll() {
    const BuildList list = MakeBuildList();
    const auto listed = list.Listed();
    for (const SceneInfo* s : listed) {
        const int index = s->index;
        benchmark::RegisterBenchmark(("SteadyFrame/" + s->name).c_str(),
                                     [index](benchmark::State& st) { Steady(st, index, false); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("DrawnFrame/" + s->name).c_str(),
                                     [index](benchmark::State& st) { Steady(st, index, true); })
            ->Unit(benchmark::kMicrosecond);
    }
    for (size_t i = 0; i + 1 < listed.size(); ++i) {
        for (int dir = 0; dir < 2; ++dir) {
            const SceneInfo* a = dir == 0 ? listed[i] : listed[i + 1];
            const SceneInfo* b = dir == 0 ? listed[i + 1] : listed[i];
            const int from = a->index, to = b->index;
            benchmark::RegisterBenchmark(("Switch/" + a->name + "->" + b->name).c_str(),
                                         [from, to](benchmark::State& st) { Switch(st, from, to); })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.3);
        }
    }
    return true;
}

const bool registered = RegisterAll();

}  // namespace

BENCHMARK_MAIN();
