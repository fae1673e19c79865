// Duduz Odid on a phone turned on its side (1920x1080), through the real software renderer: a
// pipe pair coming in is drawn from the screen's right edge (not from the edge of a middle
// column, far inside the screen), and one going out stays drawn until it has left at the left.
#include <gtest/gtest.h>

#include "games/bird/bird.h"
#include "platform/backend/sdl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/play_area.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/frame_probe.h"
#include "tests/support/product_engine.h"
#include "tests/support/sdl_backends.h"

namespace pel::test {
namespace {

constexpr glm::ivec2 kScreen{1920, 1080};

class BirdPipesAtTheEdge : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        std::string error;
        backend = OpenHeadless(kScreen.x, kScreen.y, error);
        ASSERT_TRUE(backend) << error;
        engine = ProductEngine(*backend, 3);
        engine->LoadSceneNow(engine->Scenes().ByName("Bird")->index);
        engine->SetDrawThisFrame(false);
        engine->RunFrame();
        game = engine->FindComponent<Bird>();
        ASSERT_NE(game, nullptr);
        game->panelMenu->panelTutorial->SetActive(false);
        // In flight, held in the air out of the pipes' way: the pipes keep scrolling.
        game->birdCollider->SetTrigger(true);
        game->birdRigidbody->SetSimulated(true);
    }
    void TearDown() override {
        engine.reset();
        Log::SetStderr(true);
    }
    void LogicFrame() {
        game->birdRigidbody->Transform().SetWorldPosition({0.f, 1.f, 0.f});
        game->birdRigidbody->SetVelocity({0.f, 0.f});
        engine->SetDrawThisFrame(false);
        engine->RunFrame();
    }
    // The upper half of the first pipe pair whose body's on-screen box satisfies `where`.
    template <class F>
    const SpriteRenderer* UpperPipe(F where, glm::vec2& lo, glm::vec2& hi) {
        const CameraView view = Camera::Main(*engine)->View();
        for (const Ref<Entity>& pipe : game->PipeInstances()) {
            if (!pipe) continue;
            const Entity* top = pipe->FindChild("PipeTop");
            const auto* r = top ? top->Get<SpriteRenderer>() : nullptr;
            if (r && r->ScreenBounds(view, lo, hi) && where(lo, hi)) return r;
        }
        return nullptr;
    }
    // Rows of the pipe body above its cap (the screen's corners hold no interface) whose pixel
    // at `x` is the pipe's dark rim rather than the light sky.
    int DarkRows(const Frame& f, float x, glm::vec2 lo, glm::vec2 hi) {
        int dark = 0, rows = 0;
        for (float y = lo.y + 60.f; y < std::min(hi.y, kScreen.y - 4.f); y += 4.f, ++rows) {
            const glm::ivec4 p = f.At({x, y});
            if (std::max({p.r, p.g, p.b}) < 140) ++dark;
        }
        return rows > 10 && dark * 10 >= rows * 9 ? dark : 0;
    }

    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
    Bird* game = nullptr;
};

TEST_F(BirdPipesAtTheEdge, APipeComingInIsDrawnFromTheScreensEdgeAndOneGoingOutUntilItHasLeft) {
    const ScreenArea column = PlayArea(kScreen);
    glm::vec2 lo, hi;
    // Coming in: the pipe's left rim within 70 pixels of the right edge, far outside the middle
    // column a portrait game would keep to.
    auto entering = [](glm::vec2 l, glm::vec2 h) { return l.x > kScreen.x - 70.f && l.x < kScreen.x - 20.f && h.x > kScreen.x; };
    int frames = 0;
    while (!UpperPipe(entering, lo, hi) && frames < 600) LogicFrame(), ++frames;
    ASSERT_TRUE(UpperPipe(entering, lo, hi)) << "no pipe came in within " << frames << " frames";
    ASSERT_GT(lo.x, column.Max().x + 100.f);
    engine->SetDrawThisFrame(true);
    engine->RunFrame();  // drawn
    Frame f;
    ASSERT_TRUE(f.Read(*backend->Renderer()));
    UpperPipe(entering, lo, hi);
    EXPECT_GT(DarkRows(f, lo.x + 2.f, lo, hi), 0) << "the rim at x " << lo.x << " shows";
    EXPECT_EQ(DarkRows(f, lo.x - 12.f, lo, hi), 0) << "sky left of it";

    // Going out: its right rim within 70 pixels of the left edge, still there and drawn.
    auto leaving = [](glm::vec2 l, glm::vec2 h) { return h.x < 70.f && h.x > 20.f && l.x < 0.f; };
    frames = 0;
    while (!UpperPipe(leaving, lo, hi) && frames < 900) LogicFrame(), ++frames;
    ASSERT_TRUE(UpperPipe(leaving, lo, hi)) << "the pipe went before it left the screen";
    engine->SetDrawThisFrame(true);
    engine->RunFrame();
    ASSERT_TRUE(f.Read(*backend->Renderer()));
    UpperPipe(leaving, lo, hi);
    EXPECT_GT(DarkRows(f, hi.x - 2.f, lo, hi), 0) << "the rim at x " << hi.x << " shows";
}

}  // namespace
}  // namespace pel::test
