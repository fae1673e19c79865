// The 3D world: a cloth net with a ball moving through it, falling boxes, and triggers. The
// engine runs with a 0.02 s frame step, so every frame is exactly one physics step.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "platform/backend/null_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics3d/box_collider3d.h"
#include "platform/physics3d/cloth.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody3d.h"
#include "platform/physics3d/sphere_collider3d.h"

namespace {

using namespace pel;

// Bobs up and down through a net: y = base + amplitude * sin(t).
class Bobber : public Component {
public:
    // The height is written outright on each tick, so the y an entity was built with is replaced,
    // while its x and z are kept.
    float base = 0.f;
    float amplitude = 1.f;
    float speed = 3.f;  // radians per second
    // In radians. It is also the starting offset: a scene can set it so that several bobbers move
    // out of step.
    float phase = 0.f;
    void PhysicsTick() override {
        // With 0.02 s steps and speed 3 this adds 0.06 radians a tick, so one full bob takes about
        // 105 steps.
        phase += speed * GetTime().FrameTime();
        glm::vec3 p = Transform().WorldPosition();
        p.y = base + amplitude * std::sin(phase);
        Transform().SetWorldPosition(p);
    }
};

// Drops its boxes again every `period` steps, from where they started.
class Dropper : public Component {
public:
    // Runs parallel to starts: entry i of one belongs to entry i of the other, so push to both
    // together.
    std::vector<Ref<Rigidbody3D>> boxes;
    std::vector<glm::vec3> starts;
    // Counted in physics steps: 150 steps of 0.02 s make 3 seconds.
    int period = 150;
    int tick = 0;
    void PhysicsTick() override {
        if (++tick < period) return;
        tick = 0;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i]) {
                // Only positions are remembered, so a box that was built tilted starts its later
                // falls upright.
                boxes[i]->Transform().SetWorldPosition(starts[i]);
                boxes[i]->Transform().SetWorldRotation(glm::quat(1, 0, 0, 0));
                // Without clearing both velocities, the speed and spin of the last fall would
                // carry over into the next one.
                boxes[i]->SetVelocity({0, 0, 0});
                boxes[i]->SetAngularVelocity({0, 0, 0});
            }
    }
};

// Builds a one-scene engine that draws nothing, warms it up, then times whole frames. The counters
// are differences from snapshots taken after the warm-up, so loading and settling are left out of
// them.
void Run(benchmark::State& state, std::function<void(SceneBuilder&)> build) {
    Log::SetStderr(false);
    NullBackend backend;
    EngineOptions o;
    o.fixedDt = 0.02;
    BuildList list;
    list.Add({0, "Bench", "scenes/Bench", std::move(build)});
    Engine engine(backend, list, o);
    engine.SetDrawThisFrame(false);
    engine.LoadSceneNow(0);
    // 200 frames are 4 seconds of play, so a Dropper with a period of 150 has already dropped its
    // boxes again once before timing starts.
    for (int i = 0; i < 200; ++i) engine.RunFrame();  // warm up: bodies built, distance field filled
    Physics3DWorld& world = engine.System<Physics3DWorld>();
    const uint64_t steps = world.StepCount();
    const uint64_t before = bench::AllocCount();
    for (auto _ : state) engine.RunFrame();
    // Read after the loop, when the iteration count is final.
    const double frames = static_cast<double>(state.iterations());
    // Should come out as 1. With any other value, the time per frame is not the cost of one step.
    state.counters["steps_per_frame"] = static_cast<double>(world.StepCount() - steps) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocCount() - before) / frames;
}

// A basketball net: a ring cloth hanging from a hoop, a kinematic ball bobbing through it.
void BM_NetWithBall(benchmark::State& state) {
    const int around = static_cast<int>(state.range(0)), down = static_cast<int>(state.range(1));
    Run(state, [around, down](SceneBuilder& s) {
        Entity& ball = s.Create("Ball");
        ball.Transform().SetLocalPosition({0, 3, 0});
        auto& sphere = ball.Add<SphereCollider3D>();
        sphere.radius = 0.3f;
        ball.Add<Rigidbody3D>().isKinematic = true;
        // The ball's centre travels between y 1.4 and 3.8, above and below a net that hangs 0.8
        // from the hoop at y 3. Its radius of 0.3 fits the top ring of 0.45 but is wider than the
        // bottom one of 0.28, so it has to push the cloth outwards.
        ball.Add<Bobber>([](Bobber& b) {
            b.base = 2.6f;
            b.amplitude = 1.2f;
        });
        Entity& hoop = s.Create("Hoop");
        hoop.Transform().SetLocalPosition({0, 3, 0});
        hoop.Add<Cloth>([&](Cloth& c) {
            c.layout = Cloth::Layout::Ring;
            c.columns = around;
            c.rows = down;
            c.topRadius = 0.45f;
            c.bottomRadius = 0.28f;
            c.height = 0.8f;
            c.sphereColliders.push_back({Ref<SphereCollider3D>(sphere), Ref<SphereCollider3D>(sphere)});
        });
    });
}
// Each pair is the columns around the ring, then the rows down it.
BENCHMARK(BM_NetWithBall)->Args({12, 6})->Args({16, 8})->Unit(benchmark::kMicrosecond);

// A square patch pinned at its corners with a ball bobbing through its middle.
void BM_PatchWithBall(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Run(state, [side](SceneBuilder& s) {
        Entity& ball = s.Create("Ball");
        auto& sphere = ball.Add<SphereCollider3D>();
        sphere.radius = 0.25f;
        ball.Add<Rigidbody3D>().isKinematic = true;
        // The centre moves between y 0.6 and 3.0, so the ball of radius 0.25 gets clear of the
        // sheet's rest height of 2 on both sides.
        ball.Add<Bobber>([](Bobber& b) {
            b.base = 1.8f;
            b.amplitude = 1.2f;
        });
        Entity& sheet = s.Create("Sheet");
        sheet.Transform().SetLocalPosition({0, 2, 0});
        // Turns local y to world -z, which lays the local xy plane level across the ball's
        // vertical path.
        sheet.Transform().SetLocalRotation(glm::angleAxis(glm::radians(-90.f), glm::vec3(1, 0, 0)));
        sheet.Add<Cloth>([&](Cloth& c) {
            c.columns = c.rows = side;
            c.width = c.height = 2.f;
            c.pins = Cloth::Pins::Corners;
            c.sphereColliders.push_back({Ref<SphereCollider3D>(sphere), Ref<SphereCollider3D>(sphere)});
        });
    });
}
BENCHMARK(BM_PatchWithBall)->Arg(8)->Arg(12)->Arg(16)->Unit(benchmark::kMicrosecond);

// Boxes dropped onto a floor, landing, tumbling and coming to rest, again every 3 seconds.
void BM_FallingBoxes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Run(state, [count](SceneBuilder& s) {
        Entity& floor = s.Create("Floor");
        // Half the floor's thickness of 1 below zero, so its top face is at y 0.
        floor.Transform().SetLocalPosition({0, -0.5f, 0});
        floor.Add<BoxCollider3D>().size = {40, 1, 40};
        auto& dropper = s.Create("Dropper").Add<Dropper>();
        for (int i = 0; i < count; ++i) {
            Entity& box = s.Create("Box");
            // Five boxes to a layer, layers 1.2 apart, with z shifted in a cycle of three. Box 7
            // starts at x 0, y 3.2, z 0.3.
            glm::vec3 at{static_cast<float>(i % 5) * 1.5f - 3.f, 2.f + static_cast<float>(i / 5) * 1.2f,
                         static_cast<float>(i % 3) * 0.3f};
            box.Transform().SetLocalPosition(at);
            // Integer remainders give varied tilts that are the same on every run: box 7 gets 39
            // and 23 degrees.
            box.Transform().SetLocalEulerAngles({static_cast<float>(i * 17 % 40), static_cast<float>(i * 29 % 90), 0});
            box.Add<BoxCollider3D>();
            dropper.boxes.push_back(Ref<Rigidbody3D>(box.Add<Rigidbody3D>()));
            dropper.starts.push_back(at);
        }
    });
}
BENCHMARK(BM_FallingBoxes)->Arg(5)->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond);

// A tall tower of kinematic blocks that never move, with cut-off pieces falling past it.
void BM_TowerOfBlocks(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    Run(state, [blocks](SceneBuilder& s) {
        for (int i = 0; i < blocks; ++i) {
            Entity& block = s.Create("Block");
            // The spacing equals the y scale, so blocks with unit-sized colliders stand face to
            // face.
            block.Transform().SetLocalPosition({0, static_cast<float>(i) * 0.5f, 0});
            block.Transform().SetLocalScale({4, 0.5f, 4});
            block.Add<BoxCollider3D>();
            block.Add<Rigidbody3D>().isKinematic = true;
        }
        auto& dropper = s.Create("Dropper").Add<Dropper>();
        dropper.period = 100;
        for (int i = 0; i < 4; ++i) {
            Entity& piece = s.Create("Piece");
            // The pieces start one spacing above the top block, at y 25 for 50 blocks, and at x 3
            // to 6, beside the tower. There is no floor here, so they keep falling until the
            // Dropper brings them back.
            glm::vec3 at{3.f + static_cast<float>(i), static_cast<float>(blocks) * 0.5f, 0};
            piece.Transform().SetLocalPosition(at);
            piece.Transform().SetLocalScale({0.6f, 0.5f, 4});
            piece.Add<BoxCollider3D>();
            dropper.boxes.push_back(Ref<Rigidbody3D>(piece.Add<Rigidbody3D>()));
            dropper.starts.push_back(at);
        }
    });
}
BENCHMARK(BM_TowerOfBlocks)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// Kinematic balls sweeping back and forth through a row of trigger boxes.
void BM_TriggersAndBalls(benchmark::State& state) {
    Run(state, [](SceneBuilder& s) {
        for (int i = 0; i < 5; ++i) {
            Entity& zone = s.Create("Zone");
            zone.Transform().SetLocalPosition({static_cast<float>(i) * 3.f, 0, 0});
            zone.Add<BoxCollider3D>().isTrigger = true;
        }
        for (int i = 0; i < 20; ++i) {
            Entity& ball = s.Create("Ball");
            ball.Transform().SetLocalPosition({static_cast<float>(i) * 0.7f, 0, 0});
            ball.Add<SphereCollider3D>().radius = 0.3f;
            ball.Add<Rigidbody3D>().isKinematic = true;
            // The base stays 0, the height of the zones. Phases one radian apart make the balls
            // cross the zones on different steps instead of all at once.
            ball.Add<Bobber>([i](Bobber& b) {
                b.amplitude = 1.5f;
                b.phase = static_cast<float>(i);
            });
        }
    });
}
BENCHMARK(BM_TriggersAndBalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
