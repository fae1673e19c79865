// The interface on a steady frame: the gallery scene's canvas (cards, buttons, labels, the three
// layouts) laid out, given a finger and drawn on the null device.
#include <benchmark/benchmark.h>

#include "tools/ui_gallery.h"
#include "bench/alloc_counter.h"
#include "platform/backend/null_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace pel;

BuildList Gallery() {
    BuildList list;
    list.Add({0, "UiGallery", "scenes/UiGallery", BuildUiGallery});
    return list;
}

void Run(benchmark::State& state, bool draw, bool finger) {
    Log::SetStderr(false);
    NullBackend backend;
    EngineOptions o;
    o.fixedDt = 1.0 / 60.0;
    Engine engine(backend, Gallery(), o);
    engine.System<UiSystem>();
    engine.SetDrawThisFrame(draw);
    engine.LoadSceneNow(0);
    if (finger) {
        AppEvent down;
        down.type = AppEvent::Type::TouchDown;
        down.position = {300.f, 180.f};  // held on a grid tile
        backend.Queue(down);
    }
    for (int i = 0; i < 10; ++i) engine.RunFrame();  // warm up: starts, textures, buffers
    uint64_t before = bench::AllocCount();
    for (auto _ : state) engine.RunFrame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocCount() - before) / static_cast<double>(state.iterations());
}

void BM_UiGalleryLogicFrame(benchmark::State& state) { Run(state, false, true); }
void BM_UiGalleryDrawnFrame(benchmark::State& state) { Run(state, true, false); }
BENCHMARK(BM_UiGalleryLogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiGalleryDrawnFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
