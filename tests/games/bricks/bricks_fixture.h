#pragma once
// The Brick Breaker scene from the build list on the headless engine, with handles to its
// pieces and a few moves a test needs (launch, fly a ball somewhere, catch a pickup).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "games/bricks/brick.h"
#include "games/bricks/brick_level_data.h"
#include "games/bricks/brick_pickup.h"
#include "games/bricks/bricks_ball.h"
#include "games/bricks/bricks_racket.h"
#include "games/bricks/bricks_spawner.h"
#include "platform/audio/audio_source.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"
#include "shell/panel_menu.h"
#include "tests/support/headless.h"

namespace pel::test {

class BricksTest : public Headless {
protected:
    static constexpr int kScene = 4;
    using Spawner = bricks::BricksSpawner;
    using Ball = bricks::BricksBall;
    using Racket = bricks::BricksRacket;
    using PickupType = bricks::BrickPickup::BrickPickupType;

    // Starts the scene with `level` stored (nothing stored when level is unset) and runs its
    // first frame, so the field is laid out and the first ball rides on the racket.
    void StartLevel(std::optional<int> level = 0) {
        Start(kScene);
        if (level) engine->GetPrefs().SetInt(bricks::kBrickLevelKey, *level);
        Step();
    }
    Spawner& Spawn() {
        Spawner* s = Spawner::Instance.Get();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    Racket& Rack() { return *Spawn().brickRacket; }
    std::vector<Ball*> Balls() {
        std::vector<Ball*> out;
        for (auto& b : Spawn().balls)
            if (b) out.push_back(b.Get());
        return out;
    }
    Ball& FirstBall() {
        auto balls = Balls();
        EXPECT_FALSE(balls.empty());
        return *balls.front();
    }
    int StoredLevel() { return engine->GetPrefs().GetInt(bricks::kBrickLevelKey, 0); }

    glm::vec2 ScreenPoint(glm::vec3 world);
    // Press, hold and release in the bottom fifth under the racket: every riding ball flies.
    void Launch() {
        const glm::vec2 p = ScreenPoint(Spawn().board->Transform().WorldPosition());
        Press(p.x, 100.f);
        Step();
        Release(p.x, 100.f);
        Step();
    }
    // Launches, then puts the first ball at `at` with velocity `v` and records its velocity in
    // the next physics step, as if it had been flying that way.
    Ball& Fly(glm::vec2 at, glm::vec2 v) {
        Launch();
        Ball& ball = FirstBall();
        ball.rb->SetPosition(at);
        ball.rb->SetVelocity(v);
        ball.lastFrameVelocity = {v, 0.f};
        return ball;
    }
    // Frames until `done` (at most `limit`); true when it happened.
    bool StepUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // A pickup of this type made from the scene's template, at `at`.
    Entity& MakePickup(PickupType type, glm::vec3 at) {
        Entity& e = engine->Clone(*Spawn().pickupPrefabs[static_cast<size_t>(type) - 1], at);
        e.SetActive(true);
        return e;
    }
    // The racket catches a pickup of this type (as its plate's overlap would deliver it).
    void Catch(PickupType type) {
        Entity& e = MakePickup(type, {0.f, 0.f, 0.f});
        Rack().OnTrigger(e.Get<Collider2D>());
    }
    // The bricks in placement order.
    std::vector<bricks::Brick*> Bricks() {
        std::vector<bricks::Brick*> out;
        for (auto& b : Spawn().brickInstances)
            if (b) out.push_back(b.Get());
        return out;
    }
};

}  // namespace pel::test
