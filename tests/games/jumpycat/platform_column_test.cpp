// The column's rules dealt without a scene, over many seeds: a cat climbing as fast as its
// bounce allows always finds a higher platform in reach, through the first column of 20,001
// seeds and ten top-ups of 200 more.
#include "games/jumpycat/platform_column.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/random.h"

namespace pel {
namespace {

// The scene's measures (games/jumpycat/jumpycat_scene.cpp, docs/jumpycat.md): the ground and
// the generator's start, how far a bounce carries the cat (its feet rise 6.2 units above the
// surface it left), how high its centre gets above the centre of the platform it left (6.93
// measured in the scene over a solid platform), and the view point above the cat.
constexpr float kGroundY = -7.f;
constexpr float kGeneratorY = -6.4f;
constexpr float kBounce = 6.2f;
constexpr float kApex = 6.9f;
constexpr float kViewAboveCat = 4.f;
constexpr int32_t kNumberOfPlatforms = 200;
constexpr int kKinds = 2, kBoosts = 2;

// The column of one seed as the generator keeps it, and a cat that bounces from platform to
// platform, each time onto the highest one its bounce reaches (a little short of it, as the
// kinds' walking surfaces differ by 0.07). The camera follows the cat's view point at the top
// of each bounce; between bounces every platform below the camera's reach leaves, lowest
// first, with the count's top-up after each, and the reach's top-up is asked at the top of the
// bounce, where the cat is nearest the column's top.
class ClimbingCat {
public:
    ClimbingCat(uint32_t seed, bool reachRule) : random_(seed), reachRule_(reachRule) {
        cursor_.spawnPosition = {0.f, kGeneratorY, 0.f};
        column_.push_back(kGroundY);
        TopUp();
    }

    // Bounces until the column has been topped up `topUps` times after its first filling;
    // returns the height of the platform the cat was left on without a higher one in reach,
    // or nothing.
    std::optional<float> Climb(int topUps) {
        float standsOn = kGroundY;
        while (topUps_ <= topUps) {
            const float apex = standsOn + kApex;
            camera_ = std::max(camera_, apex + kViewAboveCat);
            while (!column_.empty() && LeavesBelowCamera(column_.front(), camera_)) {
                column_.pop_front();
                if (column_.size() < static_cast<size_t>(kTopUpBelow)) TopUp();
            }
            if (reachRule_ && CatNearColumnTop(cursor_.spawnPosition.y, apex)) TopUp(apex);
            std::optional<float> next;
            for (float y : column_)
                if (y > standsOn && y <= standsOn + kBounce - 0.1f) next = y;
            if (!next) return standsOn;
            standsOn = *next;
        }
        return std::nullopt;
    }

private:
    void TopUp(std::optional<float> catY = std::nullopt) {
        for (int32_t placed = 0;; ++placed) {
            const bool nearTop = catY && CatNearColumnTop(cursor_.spawnPosition.y, *catY);
            if (!TopUpGoesOn(column_.size(), kNumberOfPlatforms, placed, nearTop)) break;
            column_.push_back(DrawPlatform(random_, cursor_, steps_, kKinds, kBoosts).position.y);
        }
        ++topUps_;
    }

    Random random_;
    bool reachRule_;
    ColumnCursor cursor_;
    ColumnSteps steps_;
    std::deque<float> column_;
    float camera_ = kGroundY;
    int topUps_ = -1;  // the first filling is not a top-up
};

TEST(PlatformColumn, TheFirstColumnOfEverySeedUpTo20000LeavesAHigherPlatformInReach) {
    std::vector<uint32_t> strandedByTheCountAlone;
    for (uint32_t seed = 0; seed <= 20000; ++seed) {
        const std::optional<float> left = ClimbingCat(seed, true).Climb(1);
        ASSERT_FALSE(left) << "seed " << seed << ": no platform above " << *left;
        if (ClimbingCat(seed, false).Climb(1)) strandedByTheCountAlone.push_back(seed);
    }
    // The fault the reach's top-up mends: on about one column in a thousand the count's top-up
    // alone never comes, since the camera cannot rise far enough above the last platforms.
    for (uint32_t seed : {1133u, 2344u, 2869u, 3278u, 4623u})
        EXPECT_NE(std::find(strandedByTheCountAlone.begin(), strandedByTheCountAlone.end(), seed),
                  strandedByTheCountAlone.end())
            << seed;
    EXPECT_LT(strandedByTheCountAlone.size(), 60u);
}

TEST(PlatformColumn, TenTopUpsOf200SeedsLeaveAHigherPlatformInReach) {
    for (uint32_t seed = 0; seed < 200; ++seed) {
        const std::optional<float> left = ClimbingCat(seed, true).Climb(10);
        ASSERT_FALSE(left) << "seed " << seed << ": no platform above " << *left;
    }
}

}  // namespace
}  // namespace pel
