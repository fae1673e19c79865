// Didiz Ud after a short and after a long game: the frame cost once 20 and once 500 blocks
// have been placed, logic and physics only (no drawing), on the product's real scene. Every
// drop is a hair off the tower, so each one cuts a sliver that falls away; pieces and blocks
// that have left the view have left the scene, so both figures should be the same.
//
//   BM_StackItSteadyFrame/N   the block slides over a settled tower of N blocks
//   BM_StackItPlayingFrame/N  from N blocks on, a drop every half second (pieces in the air)
#include <benchmark/benchmark.h>

#include "app/app_options.h"
#include "app/build_list.h"
#include "app/platform_setup.h"
#include "bench/alloc_counter.h"
#include "games/stackit/stack_it.h"
#include "platform/backend/null_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics3d/physics3d_world.h"

namespace {

using namespace pel;

constexpr int kStackItScene = 3;

class Game {
public:
    Game() : engine_(backend_, MakeBuildList(), Options()) {
        Log::SetStderr(false);
        AppOptions app;
        app.headless = true;
        InstallSystems(engine_, app);
        engine_.SetDrawThisFrame(false);
        engine_.SetInputFeeder([this](Engine& e, int64_t) {
            if (space_ == 1) e.GetInput().KeyDown(Key::Space);
            if (space_ == 2) e.GetInput().KeyUp(Key::Space);
            space_ = space_ == 1 ? 2 : 0;
        });
        engine_.LoadSceneNow(kStackItScene);
        while (engine_.GetTime().TimeSinceSceneLoad() < 0.6) engine_.RunFrame();
    }

    StackIt& Controller() { return *engine_.FindComponent<StackIt>(); }
    void Frame() { engine_.RunFrame(); }

    // Puts the sliding block 0.01 past the top of the tower along its axis and drops it in a
    // frame of standing time, so the cut is exactly that.
    void Drop() {
        StackIt& game = Controller();
        auto& t = game._currentBlock->Transform();
        const glm::vec3 top = game._previousBlock->Transform().LocalPosition();
        const glm::vec3 axis = glm::abs(game._currentBlock->movementDirection);
        t.SetLocalPosition(glm::vec3(top.x, t.LocalPosition().y, top.z) + axis * 0.01f);
        engine_.GetTime().SetTimeScale(0.f);
        space_ = 1;
        Frame();
        Frame();
        engine_.GetTime().SetTimeScale(1.f);
    }
    // Places blocks until `count` stand, a few frames apart, then lets everything settle.
    void StackTo(int count) {
        while (Controller()._blocksStacked < count) {
            Drop();
            for (int i = 0; i < 4; ++i) Frame();
        }
        for (int i = 0; i < 300; ++i) Frame();
    }
    int Objects() { return engine_.System<Physics3DWorld>().ObjectCount(); }

private:
    static EngineOptions Options() {
        EngineOptions o;
        o.fixedDt = 1.0 / 60.0;
        o.seeded = true;
        o.seed = 1;
        return o;
    }
    NullBackend backend_;
    Engine engine_;
    int space_ = 0;
};

void Report(benchmark::State& state, Game& game, uint64_t allocations) {
    state.counters["blocks"] = game.Controller()._blocksStacked;
    state.counters["towerInScene"] = static_cast<double>(game.Controller().Tower().size());
    state.counters["bodies"] = game.Objects();
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void BM_StackItSteadyFrame(benchmark::State& state) {
    Game game;
    game.StackTo(static_cast<int>(state.range(0)));
    for (int i = 0; i < 60; ++i) game.Frame();
    const uint64_t before = bench::AllocCount();
    for (auto _ : state) game.Frame();
    Report(state, game, bench::AllocCount() - before);
}
BENCHMARK(BM_StackItSteadyFrame)->Arg(20)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_StackItPlayingFrame(benchmark::State& state) {
    Game game;
    game.StackTo(static_cast<int>(state.range(0)));
    int frame = 0;
    const uint64_t before = bench::AllocCount();
    for (auto _ : state) {
        if (++frame % 30 == 0) game.Drop();  // two frames, counted as one iteration
        else game.Frame();
    }
    Report(state, game, bench::AllocCount() - before);
}
// A fixed run: 1200 frames, 40 drops, so the two games grow alike while measured.
BENCHMARK(BM_StackItPlayingFrame)->Arg(20)->Arg(500)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
