// Long climbs on the real scene, steered by a test bot through the screen halves as a player
// would: the seeds whose first column ends in close-set platforms keep scoring past 200.
#include <string>

#include "platform/physics2d/box_collider2d.h"
#include "tests/games/jumpycat/jumpycat_fixture.h"

namespace pel::test {
namespace {

class JumpyCatClimb : public JumpyCatTestBase, public ::testing::WithParamInterface<uint32_t> {
protected:
    static constexpr float kCatHalfHeight = 0.575f;  // the collider's bottom under the cat's centre
    static constexpr float kGravity = 22.f;

    // The platform the cat should land on next: the highest live one whose surface its feet
    // will clear at the top of this bounce (while falling: the highest one still below them).
    Platform* Target() {
        const float feet = CatPosition().y - kCatHalfHeight;
        const float vy = Body().Velocity().y;
        // Drag keeps the real climb a little lower than the free one.
        const float top = vy > 0.f ? feet + 0.9f * vy * vy / (2.f * kGravity) : feet;
        Platform* best = nullptr;
        float bestY = -1e9f;
        for (auto& p : Generator().platforms) {
            if (!p || p->destroyed()) continue;
            const float surface = SurfaceY(*p);
            if (surface <= top - 0.1f && surface > bestY) {
                best = p.Get();
                bestY = surface;
            }
        }
        return best;
    }
    // Holds a finger on the half of the screen toward the target, lets go above it.
    void Steer(float targetX) {
        const float dx = targetX - CatPosition().x;
        const glm::vec2 screen{1080.f, 1920.f};
        if (std::abs(dx) < 0.3f) {
            if (held_) Release(screen.x * 0.5f, screen.y * 0.4f);
            held_ = false;
            return;
        }
        const float x = screen.x * (dx > 0.f ? 0.75f : 0.25f);
        if (held_) Move(x, screen.y * 0.4f);
        else Press(x, screen.y * 0.4f);
        held_ = true;
    }

    bool held_ = false;
};

TEST_P(JumpyCatClimb, TheCatKeepsScoringPast200) {
    StartGame(GetParam());
    int frames = 0;
    for (; frames < 8000 && Cat().blocksJumped <= 210 && !GameOver(); ++frames) {
        if (Platform* target = Target()) Steer(target->Transform().WorldPosition().x);
        Step();
    }
    EXPECT_FALSE(GameOver()) << "fell out at " << Cat().blocksJumped << " after " << frames << " frames";
    EXPECT_GT(Cat().blocksJumped, 200) << "after " << frames << " frames, " << Generator().TotalSpawned()
                                       << " platforms placed";
}

INSTANTIATE_TEST_SUITE_P(Seeds, JumpyCatClimb, ::testing::Values(1133u, 2344u, 2869u, 3278u, 4623u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace pel::test
