// A decoration bobbing on a sine wave around where the scene put it.
#include "shell/animated_background.h"

#include <cmath>

#include "tests/support/headless.h"

namespace pel::test {
namespace {

// Runs in frames of exactly 0.05 s so the phase lands on whole degrees.
class AnimatedBackgroundTest : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        // Twenty frames make one second. At speed 90 a frame adds 4.5 degrees, so two frames use
        // up the starting phase of -9.
        engineOptions.fixedDt = 0.05;
    }
    AnimatedBackground& StartWith(float speed, float amplitude) {
        BuildList l;
        l.Add({0, "Bob", "scenes/Bob", [speed, amplitude](SceneBuilder& s) {
                   auto& e = s.Create("Cloud");
                   // The position is set before the component is added because the component
                   // captures its start position on create.
                   e.Transform().SetLocalPosition({2.f, 5.f, 1.f});
                   e.Add<AnimatedBackground>([=](AnimatedBackground& b) {
                       b.speed = speed;
                       b.maxUpAndDown = amplitude;
                   });
               }});
        Start(std::move(l));
        return *Find("Cloud")->Get<AnimatedBackground>();
    }
    glm::vec3 Pos() { return Find("Cloud")->Transform().WorldPosition(); }
};

TEST_F(AnimatedBackgroundTest, DefaultsPutItBelowItsStartOnTheFirstFrame) {
    auto& b = StartWith(1.f, 8.f);
    EXPECT_EQ(b.startPos, glm::vec3(2.f, 5.f, 1.f)) << "captured on create";
    Step();
    // Phase -9 + 0.05 degrees.
    EXPECT_NEAR(Pos().y, 5.f + 8.f * std::sin((-9.f + 0.05f) * 3.1415927f / 180.f), 1e-4);
    // The sine of -8.95 degrees is about -0.1556, which times 8 gives about -1.245; the wider
    // tolerance covers the rounded 1.24.
    EXPECT_NEAR(Pos().y, 5.f - 1.24f, 0.01f);
    EXPECT_FLOAT_EQ(Pos().x, 2.f);
    EXPECT_FLOAT_EQ(Pos().z, 1.f);
}

// The phase reaches -9 + 2 * 4.5 = 0 after two frames and -9 + 22 * 4.5 = 90 after 22, where the
// sine is 1 and y is 5 + 8 = 13.
TEST_F(AnimatedBackgroundTest, AtSpeed90ItCrossesItsStartAfterATenthAndPeaksAfter1Point1Seconds) {
    StartWith(90.f, 8.f);
    Step(2);  // 0.1 s: phase 0
    EXPECT_NEAR(Pos().y, 5.f, 1e-4);
    Step(20);  // 1.1 s: phase 90
    EXPECT_NEAR(Pos().y, 13.f, 1e-4);
}

// Each frame adds 360 * 0.05 = 18 degrees. The angle itself is checked because 369 and 9 degrees
// have the same sine, so the position could not show the wrap.
TEST_F(AnimatedBackgroundTest, PhaseWrapsPast360AndXZStayPinned) {
    auto& b = StartWith(360.f, 2.f);
    Step(20);  // 1 s: -9 + 360 = 351
    EXPECT_NEAR(b.angle, 351.f, 1e-3);
    Step(1);   // 369 -> 9
    EXPECT_NEAR(b.angle, 9.f, 1e-3);
    Find("Cloud")->Transform().SetLocalPosition({40.f, 0.f, -3.f});
    Step();
    EXPECT_FLOAT_EQ(Pos().x, 2.f) << "horizontal moves are overridden every frame";
    EXPECT_FLOAT_EQ(Pos().z, 1.f);
}

TEST_F(AnimatedBackgroundTest, StandsStillWhileTimeIsStopped) {
    StartWith(90.f, 8.f);
    Step(3);
    // After three frames the phase is 4.5 degrees, on the steep part of the wave, so even one more
    // frame of movement would show in y.
    float y = Pos().y;
    engine->GetTime().SetTimeScale(0.f);
    Step(10);
    EXPECT_FLOAT_EQ(Pos().y, y);
}

}  // namespace
}  // namespace pel::test
