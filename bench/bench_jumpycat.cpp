// Rirov Evo frames on the product's real scene, logic and physics only (no drawing): the frame
// that tops the platform column up to 200 again, and a steady frame of play.
#include <benchmark/benchmark.h>

#include "app/app_options.h"
#include "app/build_list.h"
#include "app/platform_setup.h"
#include "bench/alloc_counter.h"
#include "games/jumpycat/jumpy_cat.h"
#include "games/jumpycat/level_generator.h"
#include "platform/backend/null_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/camera.h"

namespace {

using namespace pel;

constexpr int kJumpyCatScene = 8;

struct Game {
    Game() : engine(backend, MakeBuildList(), Options()) {
        Log::SetStderr(false);
        AppOptions app;
        app.headless = true;
        InstallSystems(engine, app);
        engine.SetDrawThisFrame(false);
    }
    static EngineOptions Options() {
        EngineOptions o;
        o.fixedDt = 1.0 / 60.0;
        o.seeded = true;
        o.seed = 1;
        return o;
    }
    void Load() {
        engine.LoadSceneNow(kJumpyCatScene);
        engine.RunFrame();
        engine.RunFrame();
    }
    LevelGenerator& Generator() { return *engine.FindComponent<LevelGenerator>(); }
    JumpyCat& Cat() { return *engine.FindComponent<JumpyCat>(); }
    bool Over() { return PanelMenu::IsShown(Cat().panelMenu->panelGameOver); }

    NullBackend backend;
    Engine engine;
};

// The column is worn down to 20 platforms (the oldest go, as they would below the camera)
// and the camera is put far above it, so the timed frame removes one more and tops the
// column up: 181 platforms cloned, switched on, about one in fifty with a pickup.
void BM_JumpyCatTopUpFrame(benchmark::State& state) {
    Game game;
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Load();
        game.Cat().SetEnabled(false);  // the cat would fall out: no game over in the timed frame
        LevelGenerator& g = game.Generator();
        while (g.platforms.size() > 20) {
            if (g.platforms.front()) game.engine.Destroy(g.platforms.front()->GetEntity());
            g.platforms.pop_front();
        }
        Entity& cam = Camera::Main(game.engine)->GetEntity();
        glm::vec3 p = cam.Transform().WorldPosition();
        cam.Transform().SetWorldPosition({p.x, 10000.f, p.z});
        game.engine.RunFrame();  // the destructions take effect; 19 left after this frame's removal
        // One more removal tops it up: time exactly that frame.
        while (g.platforms.size() > 20) game.engine.RunFrame();
        const uint64_t before = bench::AllocCount();
        state.ResumeTiming();
        game.engine.RunFrame();
        state.PauseTiming();
        allocations += bench::AllocCount() - before;
        if (g.platforms.size() != static_cast<size_t>(g.numberOfPlatforms)) state.SkipWithError("no top-up");
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_JumpyCatTopUpFrame)->Unit(benchmark::kMicrosecond);

// Play as it goes between top-ups: the cat climbs the column at double pace (it starts with
// 20 points: twice the physics steps of a frame at normal pace), steered by a simple
// autopilot towards the highest platform within reach; one platform leaves the column below
// the camera in most frames. A frame that would top the column up, and a game over with the
// reload after it, are run untimed. The autopilot (a look over the column) is in the timing.
class Autopilot {
public:
    void Attach(Game& game) {
        cat_ = game.Cat();
        generator_ = game.Generator();
        side_ = 0;
        landY_ = cat_->Transform().WorldPosition().y;
        lastVy_ = 0.f;
    }
    void Steer(Engine& e) {
        if (!cat_ || !generator_) return;
        const glm::vec3 at = cat_->Transform().WorldPosition();
        // Where the cat last bounced: the next landing should be higher, within a jump.
        const float vy = cat_->GetEntity().Get<Rigidbody2D>()->Velocity().y;
        if (vy > 0.f && lastVy_ <= 0.f) landY_ = at.y;
        lastVy_ = vy;
        float bestY = -1e9f, targetX = at.x;
        for (const auto& p : generator_->platforms) {
            if (!p || p->destroyed()) continue;
            const glm::vec3 q = p->Transform().WorldPosition();
            if (q.y > landY_ + 0.3f && q.y < landY_ + 5.f && q.y > bestY) {
                bestY = q.y;
                targetX = q.x;
            }
        }
        const int side = targetX > at.x + 0.4f ? 1 : targetX < at.x - 0.4f ? -1 : 0;
        if (side == side_) return;
        const glm::vec2 size = e.ScreenSize();
        const glm::vec2 touch{side_ > 0 ? size.x * 0.8f : size.x * 0.2f, size.y * 0.4f};
        if (side_ != 0) e.GetInput().TouchUp(0, touch);
        if (side != 0) e.GetInput().TouchDown(0, {side > 0 ? size.x * 0.8f : size.x * 0.2f, size.y * 0.4f});
        side_ = side;
    }

private:
    Ref<JumpyCat> cat_;
    Ref<LevelGenerator> generator_;
    int side_ = 0;
    float landY_ = 0.f;
    float lastVy_ = 0.f;
};

void BM_JumpyCatSteadyFrame(benchmark::State& state) {
    Game game;
    Autopilot pilot;
    game.engine.SetInputFeeder([&pilot](Engine& e, int64_t) { pilot.Steer(e); });
    auto start = [&] {
        game.Load();
        game.Cat().AddScorePoint();
        game.Cat().blocksJumped = 20;
        pilot.Attach(game);
    };
    start();
    for (int i = 0; i < 120; ++i) game.engine.RunFrame();
    uint64_t allocations = 0;
    double platforms = 0.0, pace = 0.0;
    int64_t removed = 0, restarts = 0;
    for (auto _ : state) {
        if (game.Over() || game.Generator().platforms.size() <= 20) {
            state.PauseTiming();
            if (game.Over()) {
                start();
                ++restarts;
            }
            while (game.Generator().platforms.size() <= 20) game.engine.RunFrame();
            state.ResumeTiming();
        }
        const size_t count = game.Generator().platforms.size();
        const uint64_t before = bench::AllocCount();
        game.engine.RunFrame();
        allocations += bench::AllocCount() - before;
        removed += static_cast<int64_t>(count) - static_cast<int64_t>(game.Generator().platforms.size());
        platforms += static_cast<double>(game.Generator().platforms.size());
        pace += game.engine.GetTime().TimeScale();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["platforms"] = platforms / n;
    state.counters["removed_per_frame"] = static_cast<double>(removed) / n;
    state.counters["pace"] = pace / n;
    state.counters["restarts"] = static_cast<double>(restarts);
    state.counters["climbed"] = Camera::Main(game.engine)->GetEntity().Transform().WorldPosition().y;
}
BENCHMARK(BM_JumpyCatSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
