// The column of platforms: how it is dealt, how it is recycled below the camera, and the
// scoring rule that follows (one point per platform).
#include "games/jumpycat/level_generator.h"
#include "games/jumpycat/platform_column.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/core/random.h"
#include "shell/camera_follow.h"
#include "tests/games/jumpycat/jumpycat_fixture.h"

namespace pel::test {
namespace {

class LevelGeneratorTest : public JumpyCatTestBase {
protected:
    // The pickup a platform carries, or nullptr.
    static Entity* PickupOf(Platform& p) {
        // Takes the first living child as the pickup, passing over dead ones still in the list.
        // This relies on platforms having no other children.
        for (Entity* c : p.GetEntity().Children())
            if (c->Alive()) return c;
        return nullptr;
    }
};

TEST_F(LevelGeneratorTest, TheColumnStartsWithTheFirstPlatformAndClimbsInRandomStepsWithinTheWidth) {
    // Counted over all twelve seeds, 12 x 199 = 2388 platforms, so that the shares checked at the
    // end are steady enough for narrow limits.
    int mirrored = 0, placed = 0;
    std::map<bool, int> kinds;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        StartGame(seed);
        LevelGenerator& g = Generator();
        ASSERT_EQ(g.platforms.size(), 200u);
        EXPECT_EQ(g.platforms.front().Get(), g.initialPlatform.Get());
        // The first platform belongs to the scene and isn't counted as spawned, hence 199 for a
        // column of 200.
        EXPECT_EQ(g.TotalSpawned(), 199);
        // Heights are measured from the generator's own position, not from the first platform,
        // because that is where the first random step starts.
        float y = g.Transform().LocalPosition().y;
        for (size_t i = 1; i < g.platforms.size(); ++i) {
            Platform& p = *g.platforms[i];
            glm::vec3 at = p.Transform().WorldPosition();
            float step = at.y - y;
            EXPECT_GE(step, g.minY - 1e-4f) << "seed " << seed << " platform " << i;
            EXPECT_LE(step, g.maxY + 1e-4f) << "seed " << seed << " platform " << i;
            EXPECT_GE(at.x, -g.levelWidth);
            EXPECT_LE(at.x, g.levelWidth);
            EXPECT_TRUE(p.GetEntity().ActiveSelf());
            // Mirroring flips the sign of the x scale alone, so the sizes are compared without the
            // sign.
            EXPECT_FLOAT_EQ(std::abs(p.Transform().LocalScale().x), p.Transform().LocalScale().y);
            mirrored += p.Transform().LocalScale().x < 0.f;
            ++placed;
            ++kinds[p.doNotDestroy];
            y = at.y;
        }
        EXPECT_FLOAT_EQ(g.SpawnPosition().y, y) << "the last place is kept for the next top-up";
    }
    // 48 in 98 are mirrored.
    EXPECT_NEAR(static_cast<double>(mirrored) / placed, 48.0 / 98.0, 0.04);
    // Both kinds, about evenly.
    EXPECT_NEAR(static_cast<double>(kinds[true]) / placed, 0.5, 0.05);
}

TEST_F(LevelGeneratorTest, PickupsComeFromTheEleventhPlatformOnTwoInNinetyEightAbovetheirPlatform) {
    int eligible = 0, carried = 0;
    std::map<std::string, int> names;
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        StartGame(seed);
        LevelGenerator& g = Generator();
        for (size_t i = 1; i < g.platforms.size(); ++i) {
            Entity* pickup = PickupOf(*g.platforms[i]);
            // Index 0 is the scene's own platform, so the ten dealt first are 1 to 10 and the
            // eleventh is the first that may carry a pickup.
            if (i <= 10) {
                EXPECT_EQ(pickup, nullptr) << "platform " << i << " of seed " << seed;
                continue;
            }
            ++eligible;
            if (!pickup) continue;
            ++carried;
            ++names[pickup->Name()];
            EXPECT_TRUE(pickup->ActiveSelf());
            glm::vec3 local = pickup->Transform().LocalPosition();
            EXPECT_FLOAT_EQ(local.x, 0.f);
            EXPECT_FLOAT_EQ(local.y, g.BoostsOffset());
            EXPECT_FLOAT_EQ(g.BoostsOffset(), 7.6f);
            // In the platform's space: it moves, and mirrors, with its platform.
            glm::vec3 world = pickup->Transform().WorldPosition();
            glm::vec3 base = g.platforms[i]->Transform().WorldPosition();
            // The offset is scaled with the platform: on one scaled to 0.5, the 7.6 units become
            // 3.8 in the world.
            EXPECT_NEAR(world.y - base.y, 7.6f * g.platforms[i]->Transform().LocalScale().y, 1e-4f);
        }
    }
    // Each seed has 189 platforms that may carry one, 4725 in all, so about 96 pickups are
    // expected; the limits below accept roughly 58 to 135.
    const double expected = eligible * 2.0 / 98.0;
    EXPECT_GT(carried, expected * 0.6);
    EXPECT_LT(carried, expected * 1.4);
    EXPECT_GT(names["Rocket"], 0);
    EXPECT_GT(names["Clock"], 0);
    // The two names have to add up to the total, so a pickup of any other name fails here.
    EXPECT_EQ(names["Rocket"] + names["Clock"], carried);
}

TEST_F(LevelGeneratorTest, OnePlatformGoesPerFrameOnceMoreThanTwentyTwoBelowTheCamera) {
    StartGame(2);
    Cat().SetEnabled(false);  // no game over, no pace: only the column moves
    LevelGenerator& g = Generator();
    // A Ref reads as false once its platform is gone, which lets the test ask about a platform
    // after its removal, where a plain reference would dangle.
    Ref<Platform> lowest = g.platforms.front();
    Ref<Platform> second = g.platforms[1];
    const float y0 = lowest->Transform().WorldPosition().y;
    // Just within reach: nothing goes.
    SetCameraY(y0 + JumpyCat::appRun.worldHeight - 0.05f);
    Step(3);
    EXPECT_EQ(g.platforms.size(), 200u);
    EXPECT_TRUE(lowest);
    // Far above everything: one per frame, lowest first.
    SetCameraY(10000.f);
    Step();
    EXPECT_EQ(g.platforms.size(), 199u);
    EXPECT_FALSE(lowest);
    EXPECT_TRUE(second);
    EXPECT_EQ(g.platforms.front().Get(), second.Get());
    Step();
    EXPECT_EQ(g.platforms.size(), 198u);
    EXPECT_FALSE(second);
}

TEST_F(LevelGeneratorTest, UnderTwentyTheColumnIsToppedUpFromWhereItLeftOff) {
    StartGame(2);
    Cat().SetEnabled(false);
    LevelGenerator& g = Generator();
    SetCameraY(10000.f);
    // One platform leaves per frame, so 180 frames bring 200 down to exactly 20. The top-up starts
    // below 20, so nothing has been added yet.
    Step(180);
    ASSERT_EQ(g.platforms.size(), 20u);
    // Saved before the top-up moves it, to measure the first new step from the old top.
    const float top = g.SpawnPosition().y;
    Ref<Platform> last = g.platforms.back();
    Step();  // the 181st goes: 19 left, topped up to 200 in this frame
    EXPECT_EQ(g.platforms.size(), 200u);
    EXPECT_EQ(g.TotalSpawned(), 199 + 181);
    float next = g.platforms[19]->Transform().WorldPosition().y;
    // The 19 survivors hold indices 0 to 18, so the old last platform is at 18 and the first new
    // one at 19.
    EXPECT_EQ(g.platforms[18].Get(), last.Get());
    EXPECT_GE(next - top, g.minY - 1e-4f);
    EXPECT_LE(next - top, g.maxY + 1e-4f);
    Step();
    EXPECT_EQ(g.platforms.size(), 199u) << "and the removal goes on";
}

TEST_F(LevelGeneratorTest, ACatWithinReachOfTheTopGrowsTheFullColumnUntilTheTopIsOutOfReach) {
    StartGame(2);
    // No steering, no game over, and the camera stays down, so no platform leaves below it:
    // only the cat's height moves the column.
    Cat().SetEnabled(false);
    // If the camera followed the cat up, platforms would drop out below it and the counts would no
    // longer show the growth alone.
    CameraEntity().Get<CameraFollow>()->SetEnabled(false);
    LevelGenerator& g = Generator();
    ASSERT_EQ(g.platforms.size(), 200u);
    const float top = g.SpawnPosition().y;
    Ref<Platform> last = g.platforms.back();
    // Puts the cat to the side of the column and at rest. Gravity still acts on it, so its height
    // is read again after the step instead of being taken from `y`.
    auto putCat = [&](float y) {
        Find("Cat")->Transform().SetWorldPosition({5.f, y, 0.f});
        Body().SetVelocity({0.f, 0.f});
    };
    // Just out of reach: the column stays as it is.
    putCat(top - kTopUpReach - 0.1f);
    Step();
    EXPECT_EQ(g.platforms.size(), 200u);
    EXPECT_FLOAT_EQ(g.SpawnPosition().y, top);
    // Within reach: the column goes on from its top, past its count, in one frame.
    putCat(top - kTopUpReach + 3.f);
    Step();
    const float catY = CatPosition().y;
    ASSERT_GT(g.platforms.size(), 200u);
    EXPECT_GE(g.SpawnPosition().y - catY, kTopUpReach - 0.1f) << "the top is out of reach again";
    // Dealing stops once the top is out of reach, so the last platform can overshoot by at most
    // one step, maxY; the 0.6 is slack.
    EXPECT_LT(g.SpawnPosition().y - catY, kTopUpReach + g.maxY + 0.6f) << "and not much further";
    // No platform has left, so the growth of the list equals the extra spawns: a column of 203
    // means 202 spawned.
    EXPECT_EQ(g.TotalSpawned(), 199 + static_cast<int>(g.platforms.size()) - 200);
    EXPECT_EQ(g.platforms[199].Get(), last.Get());
    float y = top;
    for (size_t i = 200; i < g.platforms.size(); ++i) {
        const float at = g.platforms[i]->Transform().WorldPosition().y;
        EXPECT_GE(at - y, g.minY - 1e-4f);
        EXPECT_LE(at - y, g.maxY + 1e-4f);
        y = at;
    }
}

TEST_F(LevelGeneratorTest, TheColumnIsTheDrawnPlanOfItsSeed) {
    for (uint32_t seed : {4u, 1133u}) {
        StartGame(seed);
        LevelGenerator& g = Generator();
        // A second generator with the same seed repeats the game's draws, provided DrawPlatform is
        // called once per platform, in column order, with the same cursor. One extra or missing
        // draw in the game's stream would shift all the platforms after it.
        Random replay(seed);
        ColumnCursor cursor;
        cursor.spawnPosition = g.Transform().LocalPosition();
        ColumnSteps steps{g.levelWidth, g.minY, g.maxY};
        for (size_t i = 1; i < g.platforms.size(); ++i) {
            const PlannedPlatform planned = DrawPlatform(replay, cursor, steps, static_cast<int>(g.platformPrefab.size()),
                                                         static_cast<int>(g.boosts.size()));
            Platform& p = *g.platforms[i];
            const glm::vec3 at = p.Transform().WorldPosition();
            // Stops at the first wrong height, since each one builds on the last and the rest
            // would only repeat the failure.
            ASSERT_FLOAT_EQ(at.y, planned.position.y) << "seed " << seed << " platform " << i;
            EXPECT_FLOAT_EQ(at.x, planned.position.x);
            // The platform keeps no prefab index to compare, but the two prefabs differ in
            // doNotDestroy, so the flag tells which was used.
            EXPECT_EQ(p.doNotDestroy, g.platformPrefab[static_cast<size_t>(planned.prefab)]->doNotDestroy);
            EXPECT_EQ(p.Transform().LocalScale().x < 0.f, planned.mirrored);
            Entity* pickup = PickupOf(p);
            // A negative `boost` in the plan means no pickup.
            EXPECT_EQ(pickup != nullptr, planned.boost >= 0) << "seed " << seed << " platform " << i;
            if (pickup && planned.boost >= 0) EXPECT_EQ(pickup->Name(), g.boosts[static_cast<size_t>(planned.boost)]->Name());
        }
    }
}

TEST_F(LevelGeneratorTest, EveryPlatformScoresOnceABrokenOneWhenItBreaksTheOthersWhenTheyGo) {
    StartGame(3);
    LevelGenerator& g = Generator();
    // Break a few platforms the way the cat does: by falling onto them.
    int broken = 0;
    // Staying below index 50 keeps the broken platforms among the 60 lowest, which are the ones
    // removed further down.
    for (size_t i = 1; i < 50 && broken < 3; ++i) {
        Platform& p = *g.platforms[i];
        // Skips the lasting kind, and platforms with a neighbour or pickup close enough to disturb
        // the drop and the score.
        if (p.doNotDestroy || !StandsAlone(p)) continue;
        DropOnto(p, 20.f);
        for (int f = 0; f < 10 && !p.destroyed(); ++f) Step();
        ASSERT_TRUE(p.destroyed()) << "platform " << i << " at " << p.Transform().WorldPosition().y << " contacts "
                                   << probe->contacts << " cat " << CatPosition().y;
        ++broken;
    }
    ASSERT_EQ(broken, 3);
    Cat().SetEnabled(false);
    // DropOnto turns the column's recycling off, so it has to be switched on again before
    // platforms can leave.
    g.SetEnabled(true);
    const int afterBreaking = Cat().blocksJumped;
    EXPECT_EQ(afterBreaking, broken);
    // Now let 60 platforms go below the camera.
    SetCameraY(10000.f);
    int destroyedAmongThem = 0;
    for (int i = 0; i < 60; ++i) {
        // Read before the step, because the step removes this front platform.
        destroyedAmongThem += g.platforms.front()->destroyed();
        Step();
    }
    EXPECT_EQ(destroyedAmongThem, broken) << "the broken ones were low in the column";
    // Of the 60 that leave, the 3 broken ones have already scored, so 57 points are added. That
    // leaves 140 platforms, too many for a top-up to set in.
    EXPECT_EQ(Cat().blocksJumped, afterBreaking + 60 - broken);
}

}  // namespace
}  // namespace pel::test
