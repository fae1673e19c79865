// Levels whose seeded field walled breakable bricks in are won by an ordinary ball alone, through
// the ball's own contact rules; and the scene's measures that the reach rule stands on.
#include <cmath>
#include <map>
#include <sstream>
#include <utility>

#include "platform/ui/label.h"
#include "tests/games/bricks/bricks_fixture.h"

namespace pel::test {
namespace {

constexpr int kColumns = 8;

class BricksWalledIn : public BricksTest {
protected:
    struct Cell {
        int column, row;
        bool operator<(const Cell& o) const { return std::pair(row, column) < std::pair(o.row, o.column); }
    };
    // The live bricks by grid cell, read back from where the scene put them.
    std::map<Cell, bricks::Brick*> Field() {
        const Spawner& s = Spawn();
        const glm::vec3 origin = s.startingPoint->Transform().WorldPosition();
        std::map<Cell, bricks::Brick*> out;
        for (auto* b : Bricks()) {
            const glm::vec3 at = b->Transform().WorldPosition();
            const int column = static_cast<int>(std::lround((at.x - origin.x * s.scaleFactorX) / (s.xSpace * s.scaleFactorX)));
            const int row = static_cast<int>(std::lround((at.y - origin.y) / s.ySpace));
            out[{column, row}] = b;
        }
        return out;
    }
    static std::string Picture(const std::map<Cell, bricks::Brick*>& field, int rows) {
        std::ostringstream out;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                auto it = field.find({c, r});
                out << (it == field.end() ? '.' : it->second->breakable ? 'o' : '#');
            }
            out << '\n';
        }
        return out.str();
    }
};

class BricksWalledInLevel : public BricksWalledIn, public ::testing::WithParamInterface<int> {};

// The ball is put in open space beside a breakable brick (below the field, in the cell of a
// broken brick or an empty column, or in the channel under the top wall once some cell of the
// first row is open) and sent straight at it; the contact rules break it. Nothing else breaks
// a brick: the pickups are taken out, so no fireball or laser comes down.
TEST_P(BricksWalledInLevel, AnOrdinaryBallBreaksEveryBreakableBrickAndWins) {
    const int level = GetParam();
    StartLevel(level);
    for (auto* b : Bricks()) b->pickupPrefab.Reset();
    Launch();
    Ref<Ball> ball(&FirstBall());
    const Spawner& spawner = Spawn();
    const int rows = Field().rbegin()->first.row + 1;
    const glm::vec2 pitch{spawner.xSpace * spawner.scaleFactorX, -spawner.ySpace};
    int fixed = 0;
    for (auto* b : Bricks()) fixed += !b->breakable;

    const glm::ivec2 sides[] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}};  // below, left, right, above
    for (int hits = 0; StoredLevel() == level; ++hits) {
        ASSERT_LE(hits, 120) << "the field should be cleared by now";
        const auto field = Field();
        bool channelOpen = false;
        for (int c = 0; c < kColumns; ++c) channelOpen = channelOpen || !field.count({c, 0});
        auto open = [&](int c, int r) {
            if (c < 0 || c >= kColumns) return false;  // the side walls
            if (r < 0) return channelOpen;
            return r >= rows || !field.count({c, r});
        };
        bricks::Brick* target = nullptr;
        glm::ivec2 side{0};
        int liveFixed = 0;
        for (const auto& [cell, brick] : field) {
            liveFixed += !brick->breakable;
            if (target || !brick->breakable) continue;
            for (glm::ivec2 s : sides)
                if (open(cell.column + s.x, cell.row + s.y)) {
                    target = brick;
                    side = s;
                    break;
                }
        }
        EXPECT_EQ(liveFixed, fixed) << "every fixed brick stays";
        ASSERT_NE(target, nullptr) << "no breakable brick left open to the ball:\n" << Picture(field, rows);
        ASSERT_TRUE(ball) << "the ball was lost";

        Ref<bricks::Brick> hit(target);
        const glm::vec3 at = target->Transform().WorldPosition();
        const glm::vec2 toward{static_cast<float>(-side.x), static_cast<float>(side.y)};
        ball->rb->SetPosition(glm::vec2(at) - toward * pitch);
        ball->rb->SetVelocity(toward * ball->minVelocity);
        ball->lastFrameVelocity = {toward * ball->minVelocity, 0.f};
        ASSERT_TRUE(StepUntil([&] { return !hit; }, 30)) << "the ball did not break the brick";
        EXPECT_FALSE(ball && ball->InFireballMode());
    }
    EXPECT_EQ(StoredLevel(), level + 1);
    EXPECT_TRUE(Logged("[info] Win"));
    Step();
    EXPECT_EQ(Spawn().levelText->Text(), "Level " + std::to_string(level + 2));
}

INSTANTIATE_TEST_SUITE_P(Levels, BricksWalledInLevel, ::testing::Values(85, 100, 117, 128, 277),
                         [](const auto& info) { return "Index" + std::to_string(info.param); });

// The widest field (a 3:4 screen): the ball fits along the channel under the top wall but
// through no gap between bricks or between a brick and a side wall.
TEST_F(BricksWalledIn, TheBallFitsUnderTheTopWallButThroughNoGapOfTheField) {
    backend.SetScreenSize({1440, 1920});
    StartLevel(13);
    ASSERT_FLOAT_EQ(Spawn().scaleFactorX, 1.f);
    const float ball = 2.f * FirstBall().GetEntity().Get<CircleCollider2D>()->WorldRadius();
    auto field = Field();
    auto box = [&](int c, int r) { return field.at({c, r})->GetEntity().Get<BoxCollider2D>()->Bounds(); };
    EXPECT_LT(box(1, 0).min.x - box(0, 0).max.x, ball);
    EXPECT_LT(box(0, 0).min.y - box(0, 1).max.y, ball);
    EXPECT_LT(box(0, 5).min.x - Spawn().leftWall->Bounds().max.x, ball);
    EXPECT_LT(Spawn().rightWall->Bounds().min.x - box(kColumns - 1, 5).max.x, ball);
    const float topWall = Find("TopWall")->Get<BoxCollider2D>()->Bounds().min.y;
    EXPECT_GT(topWall - box(3, 0).max.y, ball);
    // A broken brick's cell lets it through across and up and down.
    EXPECT_GT(box(0, 0).min.y - box(0, 2).max.y, ball);
    EXPECT_GT(box(2, 0).min.x - box(0, 0).max.x, ball);
}

}  // namespace
}  // namespace pel::test
