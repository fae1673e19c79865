// A busy Brick Breaker frame: the full 120-brick field, 10 balls flying and the laser guns
// firing, logic and physics only (no drawing), on the product's real scene.
#include <benchmark/benchmark.h>

#include "app/build_list.h"
#include "app/app_options.h"
#include "app/platform_setup.h"
#include "games/bricks/brick_level_data.h"
#include "games/bricks/bricks_ball.h"
#include "games/bricks/bricks_racket.h"
#include "games/bricks/bricks_spawner.h"
#include "platform/backend/null_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics2d/physics2d.h"

namespace {

using namespace pel;
using bricks::BricksSpawner;
using Type = bricks::BrickPickup::BrickPickupType;

constexpr int kBricksScene = 4;

// Loads level 13 (120 bricks), adds nine balls to the first, sends all ten flying in spread
// directions across the middle of the screen and switches the guns on.
void Setup(Engine& engine) {
    engine.GetPrefs().SetInt(bricks::kBrickLevelKey, 13);
    engine.LoadSceneNow(kBricksScene);
    engine.RunFrame();
    BricksSpawner& spawner = *BricksSpawner::Instance;
    for (int i = 0; i < 9; ++i) spawner.brickRacket->ApplyPickup(Type::InstantiateBall);
    engine.RunFrame();
    int k = 0;
    for (auto& ball : spawner.balls) {
        if (!ball) continue;
        if (ball->Riding()) {
            ball->GetEntity().SetParent(nullptr, true);
            ball->rb->SetSimulated(true);
        }
        const float a = 0.35f + 0.24f * static_cast<float>(k);
        ball->rb->SetPosition({-8.f + 1.7f * static_cast<float>(k), -11.f + 0.5f * static_cast<float>(k % 3)});
        ball->rb->SetVelocity({35.f * std::cos(a), 35.f * std::sin(a)});
        ++k;
    }
    spawner.brickRacket->ApplyPickup(Type::Laser);
    engine.RunFrame();
}

void BM_BricksBusyFrame(benchmark::State& state) {
    Log::SetStderr(false);
    NullBackend backend;
    EngineOptions o;
    o.fixedDt = 1.0 / 60.0;
    o.seeded = true;
    o.seed = 1;
    Engine engine(backend, MakeBuildList(), o);
    AppOptions app;
    app.headless = true;
    InstallSystems(engine, app);
    engine.SetDrawThisFrame(false);
    Setup(engine);

    // Shots and balls wear the field down; every 12 frames the field is laid out again
    // (outside the timing) so the figure stays that of a full field.
    int frames = 0;
    double bricks = 0.0, balls = 0.0;
    for (auto _ : state) {
        if (++frames % 12 == 0) {
            state.PauseTiming();
            Setup(engine);
            state.ResumeTiming();
        }
        engine.RunFrame();
        bricks += static_cast<double>(BricksSpawner::Instance->brickInstances.size());
        balls += static_cast<double>(BricksSpawner::Instance->balls.size());
    }
    state.counters["bricks"] = bricks / static_cast<double>(state.iterations());
    state.counters["balls"] = balls / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BricksBusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
