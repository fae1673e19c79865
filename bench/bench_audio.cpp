// Sound: what the first use of a sound costs (clips are made lazily), and a steady frame with
// many sources playing and animators running.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_library.h"
#include "platform/backend/null_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

using namespace pel;

// Emptying the cache in each iteration forces Get to make the clip again; without it, only the
// first pass would measure that. The clearing itself is inside the timing.
void BM_SoundFirstUse(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        SoundLibrary::ClearCache();
        benchmark::DoNotOptimize(SoundLibrary::Get(name));
    }
}
BENCHMARK_CAPTURE(BM_SoundFirstUse, click, "click")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SoundFirstUse, win, "win")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SoundFirstUse, music_menu, "music_menu")->Unit(benchmark::kMillisecond);

// Clears once per pass, so the figure is the total for the whole set of names, not an average per
// sound.
void BM_AllSoundsFirstUse(benchmark::State& state) {
    for (auto _ : state) {
        SoundLibrary::ClearCache();
        for (const std::string& n : SoundLibrary::Names()) benchmark::DoNotOptimize(SoundLibrary::Get(n));
    }
}
BENCHMARK(BM_AllSoundsFirstUse)->Unit(benchmark::kMillisecond);

// The scene callback runs when the scene is loaded, after this function has returned, so it
// captures count by value.
BuildList Scene(int count) {
    BuildList list;
    list.Add({0, "Bench", "scenes/Bench", [count](SceneBuilder& s) {
                  AnimationClip bob("Bob", true);
                  // Rises one unit and returns within a second. The event's callback is empty, so
                  // it adds the cost of firing an event but no work of its own.
                  bob.Position("", {{0.f, {0.f, 0.f, 0.f}, Ease::EaseInOut}, {0.5f, {0.f, 1.f, 0.f}, Ease::EaseInOut},
                                    {1.f, {0.f, 0.f, 0.f}}})
                      .Event(0.5f, "Top", [](Animator&) {});
                  // One immutable clip serves all the animators, so its keys are built once
                  // however large count is.
                  auto shared = std::make_shared<const AnimationClip>(std::move(bob));
                  for (int i = 0; i < count; ++i) {
                      auto& e = s.Create("e");
                      e.Add<AudioSource>([](AudioSource& a) {
                          a.clip = SoundLibrary::Get("thrust");
                          // Looping keeps the sources busy however many frames the benchmark runs.
                          a.loop = true;
                          a.playOnCreate = true;
                      });
                      e.Add<Animator>([&](Animator& a) {
                          a.AddState(shared);
                          a.defaultState = "Bob";
                      });
                  }
              }});
    return list;
}

void BM_Frame32SourcesAnd32Animators(benchmark::State& state) {
    Log::SetStderr(false);
    NullBackend backend;
    EngineOptions o;
    o.fixedDt = 1.0 / 60.0;
    Engine engine(backend, Scene(32), o);
    engine.SetDrawThisFrame(false);
    engine.LoadSceneNow(0);
    // Ten untimed frames let start-up work settle before allocations are counted.
    for (int i = 0; i < 10; ++i) engine.RunFrame();
    uint64_t before = bench::AllocCount();
    for (auto _ : state) engine.RunFrame();
    // An average: 64 allocations over 32 timed frames would show as 2.
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Frame32SourcesAnd32Animators)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
