// The side-scrolling character on the real scene: its ground ray, the jump handed from the
// frame to the next physics step, and the run force.
#include "games/sidescroller/side_scroller_jump.h"
#include "platform/physics2d/physics2d.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel::sidescroller {
namespace {

using test::Headless;

// Counts physics steps; made after the scene loads, so it ticks after the character.
class StepCounter : public Component {
public:
    int steps = 0;
    void PhysicsTick() override { ++steps; }
};

class JumpTest : public Headless {
protected:
    static constexpr int kScene = 12;
    static constexpr float kGroundTop = -7.5f;

    Jump& StartLevel() {
        Start(kScene);
        Step(30);  // settle on the ground
        jump = engine->FindComponent<Jump>();
        EXPECT_NE(jump, nullptr);
        return *jump;
    }
    Rigidbody2D& Body() { return *jump->rigidbody2d; }
    // Holds the character still with its position `height` above the ground's top.
    void HoldAt(float x, float height) {
        Body().SetGravityScale(0.f);
        Body().SetVelocity({0.f, 0.f});
        Body().SetPosition({x, kGroundTop + height});
        Step();
    }
    test::FakeServices services;
    Ref<Jump> jump;
};

TEST_F(JumpTest, TheGroundRayReachesFourUnitsBelowAndPassesThePlayerLayer) {
    StartLevel();
    EXPECT_EQ(jump->GetEntity().Layer(), Layers::NameToLayer("Player"));
    Log::StartCapture();
    EXPECT_TRUE(jump->IsGrounded());
    EXPECT_TRUE(Logged("[info] groundCheck: Ground"));
    // x 0.5 has nothing between the ground and the sky.
    HoldAt(0.5f, 3.95f);
    EXPECT_TRUE(jump->IsGrounded());
    HoldAt(0.5f, 4.05f);
    EXPECT_FALSE(jump->IsGrounded());

    // A block on the "Player" layer below is not ground; the same block on another layer is.
    Entity& block = engine->CreateEntity("Crate");
    block.Transform().SetWorldPosition({0.5f, kGroundTop + 2.f, 0.f});
    block.Add<BoxCollider2D>().SetSize({1.f, 1.f});
    block.SetLayer(Layers::NameToLayer("Player"));
    Step();
    EXPECT_FALSE(jump->IsGrounded());
    block.SetLayer(0);
    Step();
    Log::StartCapture();
    EXPECT_TRUE(jump->IsGrounded());
    EXPECT_TRUE(Logged("groundCheck: Crate"));
}

TEST_F(JumpTest, JumpingWithNothingWithinReachBelowDoesNothing) {
    StartLevel();
    HoldAt(0.5f, 5.f);
    KeyTap(Key::Space);
    EXPECT_FALSE(jump->JumpPending());
    EXPECT_NEAR(Body().Velocity().y, 0.f, 1e-4f);
}

TEST_F(JumpTest, SeveralPressesBeforeOnePhysicsStepGiveOneJump) {
    StartLevel();
    auto& counter = engine->CreateEntity("Counter").Add<StepCounter>();
    // At a tenth of the speed a physics step comes only every twelfth frame.
    engine->GetTime().SetTimeScale(0.1f);
    Step();
    // Wait for a step, then press three times before the next one.
    const int before = counter.steps;
    while (counter.steps == before) Step();
    const int stepsAtPress = counter.steps;
    for (int i = 0; i < 3; ++i) KeyTap(Key::Space);
    ASSERT_EQ(counter.steps, stepsAtPress) << "no physics step between the presses";
    EXPECT_TRUE(jump->JumpPending());
    while (counter.steps == stepsAtPress) Step();
    EXPECT_FALSE(jump->JumpPending());
    // One force of 50000 N over one 0.02 s step on its mass, less a step of gravity and drag.
    const float once = Jump::kJumpForce * 0.02f / Body().Mass();
    EXPECT_GT(Body().Velocity().y, 0.8f * once);
    EXPECT_LT(Body().Velocity().y, 1.05f * once);
}

TEST_F(JumpTest, TheRunForceActsEveryStepWhileTheAxisIsHeld) {
    StartLevel();
    auto& counter = engine->CreateEntity("Counter").Add<StepCounter>();
    KeyDown(Key::D);
    Step(3);
    EXPECT_FLOAT_EQ(jump->HorizontalInput(), 1.f);
    std::vector<float> speeds;
    for (int i = 0; i < 4; ++i) {
        const int s = counter.steps;
        while (counter.steps == s) Step();
        speeds.push_back(Body().Velocity().x);
    }
    for (size_t i = 1; i < speeds.size(); ++i) EXPECT_GT(speeds[i], speeds[i - 1]) << "it keeps accelerating";
    KeyUp(Key::D);
    KeyDown(Key::Left);
    Step(2);
    EXPECT_FLOAT_EQ(jump->HorizontalInput(), -1.f);
    KeyUp(Key::Left);
    Step();
    EXPECT_FLOAT_EQ(jump->HorizontalInput(), 0.f);
}

}  // namespace
}  // namespace pel::sidescroller
