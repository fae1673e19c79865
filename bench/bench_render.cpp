// Drawing the gallery scene (sprites, SVG art, pixel and gradient textures, particles, lines,
// 3D boxes, a scrolling ground, a heads-up bar) at 1080x1920: the whole frame through SDL's
// software renderer, its world pass alone, and the engine's own share on a device that draws
// nothing.
#include <benchmark/benchmark.h>

#include "app/app_options.h"
#include "app/build_list.h"
#include "app/platform_setup.h"
#include "bench/alloc_counter.h"
#include "platform/backend/null_backend.h"
#include "platform/backend/sdl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"

namespace {

using namespace pel;

constexpr int kGallery = 100;

void RunGallery(benchmark::State& state, Backend& backend, bool interface = true) {
    EngineOptions eo;
    eo.fixedDt = 1.0 / 60.0;
    eo.seeded = true;
    Engine engine(backend, MakeBuildList(), eo);
    AppOptions ao;
    ao.headless = true;
    InstallSystems(engine, ao);
    engine.LoadSceneNow(kGallery);
    if (!interface)
        for (Canvas* c : engine.FindComponents<Canvas>()) c->GetEntity().SetActive(false);
    for (int i = 0; i < 30; ++i) engine.RunFrame();  // warm up: textures, buffers
    const uint64_t before = bench::AllocCount();
    for (auto _ : state) engine.RunFrame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocCount() - before) / static_cast<double>(state.iterations());
    state.counters["triangles"] = static_cast<double>(engine.System<RenderSystem>().LastFrameTriangles());
}

std::unique_ptr<SdlBackend> SoftwareBackend(benchmark::State& state) {
    Log::SetStderr(false);
    SdlBackendOptions o;
    o.headless = true;
    o.width = 1080;
    o.height = 1920;
    std::string error;
    auto backend = SdlBackend::Create(o, error);
    if (!backend) state.SkipWithError(error.c_str());
    return backend;
}

void BM_GalleryFrameSoftware1080x1920(benchmark::State& state) {
    if (auto backend = SoftwareBackend(state)) RunGallery(state, *backend);
}
BENCHMARK(BM_GalleryFrameSoftware1080x1920)->Unit(benchmark::kMillisecond);

// The world pass alone: the gallery with its interface switched off.
void BM_GalleryWorldSoftware1080x1920(benchmark::State& state) {
    if (auto backend = SoftwareBackend(state)) RunGallery(state, *backend, false);
}
BENCHMARK(BM_GalleryWorldSoftware1080x1920)->Unit(benchmark::kMillisecond);

void BM_GalleryFrameEngineOnly(benchmark::State& state) {
    Log::SetStderr(false);
    NullBackend backend({1080, 1920});
    RunGallery(state, backend);
}
BENCHMARK(BM_GalleryFrameEngineOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
