// Pipes: spawned in the scrolling container, removed past the left border, topped up to ten.
#include <set>
#include <string>

#include "tests/games/bird/bird_fixture.h"

namespace pel::test {
namespace {

TEST_F(BirdTest, TenPipesStartAt9AndFollowEvery7AtRandomHeights) {
    Bird& bird = StartBird();
    CloseTutorial();
    const auto& pipes = bird.PipeInstances();
    ASSERT_EQ(pipes.size(), 10u);
    std::set<float> heights;
    for (size_t i = 0; i < pipes.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(pipes[i]);
        Entity& pipe = *pipes[i];
        EXPECT_EQ(pipe.Parent(), bird.elementsContainer.Get());
        EXPECT_TRUE(pipe.ActiveSelf());
        EXPECT_TRUE(pipe.ActiveInHierarchy());
        const glm::vec3 p = pipe.Transform().LocalPosition();
        EXPECT_FLOAT_EQ(p.x, 9.f + 7.f * static_cast<float>(i));
        EXPECT_GE(p.y, -14.6f);
        EXPECT_LE(p.y, -4.3f);
        EXPECT_EQ(p.z, 0.f);
        heights.insert(p.y);
    }
    EXPECT_GT(heights.size(), 5u);
    EXPECT_FLOAT_EQ(bird.LastX(), 72.f);
    // The top-up runs every frame but the count stays at ten.
    Step(20);
    EXPECT_EQ(bird.PipeInstances().size(), 10u);
    EXPECT_FLOAT_EQ(bird.LastX(), 72.f);
}

TEST_F(BirdTest, PassedPipesAreRemovedAndNewOnesAddedBehindTheLast) {
    Bird& bird = StartBird();
    CloseTutorial();
    std::vector<Ref<Entity>> first(bird.PipeInstances().begin(), bird.PipeInstances().end());
    bird.elementsContainer->Transform().SetLocalPosition({-19.f, 0.f, 0.f});
    Step();
    // 9 - 19 = -10 is past the border, 16 - 19 = -3 is not.
    EXPECT_FALSE(first[0]);
    EXPECT_TRUE(first[1]);
    ASSERT_EQ(bird.PipeInstances().size(), 10u);
    EXPECT_TRUE(bird.PipeInstances().front() == first[1]);
    EXPECT_FLOAT_EQ(bird.LastX(), 79.f);
    EXPECT_FLOAT_EQ(bird.PipeInstances().back()->Transform().LocalPosition().x, 79.f);

    bird.elementsContainer->Transform().SetLocalPosition({-40.f, 0.f, 0.f});
    Step();
    // Pipes at 16, 23 and 30 (world -24, -17, -10) go; three new ones at 86, 93, 100.
    EXPECT_FALSE(first[1]);
    EXPECT_FALSE(first[2]);
    EXPECT_FALSE(first[3]);
    EXPECT_TRUE(first[4]);
    ASSERT_EQ(bird.PipeInstances().size(), 10u);
    EXPECT_FLOAT_EQ(bird.LastX(), 100.f);
    float x = 37.f;
    for (const auto& p : bird.PipeInstances()) {
        EXPECT_FLOAT_EQ(p->Transform().LocalPosition().x, x);
        x += 7.f;
    }
}

TEST_F(BirdTest, FlyingCarriesThePipesLeftAndTheGameKeepsTen) {
    Bird& bird = StartBird();
    CloseTutorial();
    TapSky();
    HoldStill();
    // Keep the bird out of every pipe's way: far below the world's floor, held still.
    Body().SetPosition({0.f, -100.f});
    Ref<Entity> firstPipe = bird.PipeInstances().front();
    StepSeconds(5.0);
    // 5 s at 4 units a second takes the first pipe (local x 9) to world x about -11.
    EXPECT_FALSE(firstPipe);
    EXPECT_EQ(bird.PipeInstances().size(), 10u);
    EXPECT_NEAR(bird.elementsContainer->Transform().WorldPosition().x, -4.f * 5.f, 0.2f);
    EXPECT_FLOAT_EQ(bird.LastX(), 79.f);
}

TEST_F(BirdTest, BothPipeTemplatesAreDealt) {
    Bird& bird = StartBird();
    CloseTutorial();
    std::set<std::string> names;
    for (int round = 0; round < 6; ++round) {
        for (const auto& p : bird.PipeInstances()) names.insert(p->Name());
        bird.elementsContainer->Transform().Translate({-70.f, 0.f, 0.f});
        Step();
    }
    EXPECT_EQ(names, (std::set<std::string>{"PipeBlue", "PipeGreen"}));
}

}  // namespace
}  // namespace pel::test
