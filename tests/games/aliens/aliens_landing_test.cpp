// Landing: a second at rest on the target planet wins; any motion starts the count again; at
// rest on the source planet the count neither grows nor resets. The landing gauge shows the
// count on the target planet.
#include "tests/games/aliens/aliens_fixture.h"

namespace pel::test {
namespace {

class AliensLanding : public AliensFixture {
protected:
    // Steps until the ship rests on the target and the count has begun.
    void SettleOnTarget() {
        PutOnTop(Game().targetPlanet, 0.05f);
        for (int i = 0; i < 120 && Game().LandingCounter() == 0.f; ++i) Step();
        ASSERT_GT(Game().LandingCounter(), 0.f) << "the ship came to rest on the target";
    }
};

TEST_F(AliensLanding, JustOverOneSecondAtRestOnTheTargetWins) {
    Aliens& g = Load(4, true, 2);
    SettleOnTarget();
    int frames = 1;  // the first counted frame
    while (!Shown(g.panelMenu->panelYouWin) && frames < 200) {
        const float before = g.LandingCounter();
        ASSERT_LE(before, 1.f) << "no win while the count is within a second";
        EXPECT_EQ(StoredLevel(), 4);
        // The gauge shows the count once past a tenth of a second, on the target planet.
        EXPECT_EQ(Shown(g.landingProgressBarContainer), before > 0.1f) << before;
        EXPECT_FLOAT_EQ(g.landingProgressBar->Transform().LocalScale().x, before);
        EXPECT_EQ(g.landingProgressBarContainer->Transform().WorldPosition(),
                  g.targetPlanet->Transform().WorldPosition());
        Step();
        ++frames;
    }
    ASSERT_TRUE(Shown(g.panelMenu->panelYouWin));
    EXPECT_GT(g.LandingCounter(), 1.f);
    EXPECT_NEAR(frames, 61, 1) << "just over a second of frames";
    EXPECT_EQ(StoredLevel(), 5);
    EXPECT_EQ(StoredShips(), 2) << "the ships carry on";
    EXPECT_FALSE(Shown(g.landingProgressBarContainer));
    EXPECT_TRUE(g.winSound->IsPlaying());
    EXPECT_TRUE(Logged("You win"));
    EXPECT_FALSE(Shown(g.panelShipLost));
    // The next load plays the next level.
    Load(StoredLevel());
    EXPECT_EQ(Game().levelText->Text(), "Level 6");
}

TEST_F(AliensLanding, AnyMotionStartsTheCountAgain) {
    Aliens& g = Load(1);
    SettleOnTarget();
    Step(30);
    ASSERT_GT(g.LandingCounter(), 0.4f);
    ASSERT_TRUE(Shown(g.landingProgressBarContainer));
    // A short burst lifts the ship.
    PressAt(RightHalf());
    Step(3);
    ReleaseAt(RightHalf());
    Step();
    EXPECT_FLOAT_EQ(g.LandingCounter(), 0.f);
    EXPECT_FALSE(Shown(g.landingProgressBarContainer));
    // It settles again and counts from zero: no win a second after the first rest began.
    SettleOnTarget();
    Step(40);
    EXPECT_FALSE(Shown(g.panelMenu->panelYouWin));
    Step(40);
    EXPECT_TRUE(Shown(g.panelMenu->panelYouWin));
}

TEST_F(AliensLanding, RestingOnTheSourcePlanetNeitherCountsNorResets) {
    Aliens& g = Load(1);
    Step(150);
    EXPECT_FLOAT_EQ(g.LandingCounter(), 0.f) << "parked at home";
    EXPECT_FALSE(Shown(g.panelMenu->panelYouWin));

    SettleOnTarget();
    Step(20);
    const float counted = g.LandingCounter();
    ASSERT_GT(counted, 0.3f);
    // Straight onto the home planet, feet on its surface, at rest.
    PutOnTop(g.sourcePlanet);
    for (int i = 0; i < 90; ++i) {
        Step();
        ASSERT_LT(glm::length(g.Rigidbody->Velocity()), 1e-5f) << "at rest, frame " << i;
        EXPECT_FLOAT_EQ(g.LandingCounter(), counted) << "frame " << i;
    }
    EXPECT_FALSE(Shown(g.panelMenu->panelYouWin));
}

}  // namespace
}  // namespace pel::test
