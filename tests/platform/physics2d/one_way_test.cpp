// One-way platforms: solid from above, open from below and from the side.
#include "tests/platform/physics2d/physics2d_fixture.h"

namespace pel::test {
namespace {

using OneWay2D = Physics2DTest;

// A one-way platform 4 m wide with its top surface at y = 0.25.
void Platform(SceneBuilder& s, float angle = 0.f) {
    auto& p = Box(s, "Platform", {0.f, 0.f}, {4.f, 0.5f});
    p.Transform().SetLocalAngleZ(angle);
    p.Get<BoxCollider2D>()->SetOneWay(true);
    // The log sits on the platform, so the velocities it records are the other body's minus the
    // platform's, and a landing reads as negative y.
    p.Add<EventLog>();
}

TEST_F(OneWay2D, FallingBodyLandsOnTop) {
    StartScene([](SceneBuilder& s) {
        Platform(s);
        Ball(s, "Cat", {0.f, 4.f}).Add<EventLog>();
    });
    StepPhysics(150);
    // The top at 0.25 plus the ball's radius of 0.5.
    EXPECT_NEAR(Pos("Cat").y, 0.75f, 0.03f);
    ASSERT_EQ(Get<EventLog>("Platform").contacts.size(), 1u);
    // Falling 3.25 m gives about 8 m/s, so the limit of -5 leaves plenty of room.
    EXPECT_LT(Get<EventLog>("Platform").contacts[0].relativeVelocity.y, -5.f) << "the cat came down";
    EXPECT_EQ(Get<EventLog>("Cat").contacts.size(), 1u);
}

TEST_F(OneWay2D, FastFallingBodyLandsToo) {
    StartScene([](SceneBuilder& s) {
        Platform(s);
        auto& cat = Ball(s, "Cat", {0.f, 4.f}, 0.25f);
        // At 60 m/s the ball covers 1.2 m in a step, more than the platform's thickness of 0.5, so
        // it could jump across between two steps.
        cat.Get<Rigidbody2D>()->SetVelocity({0.f, -60.f});
    });
    StepPhysics(60);
    EXPECT_NEAR(Pos("Cat").y, 0.5f, 0.03f);
}

TEST_F(OneWay2D, RisingBodyPassesThroughWithoutAContactAndLandsOnTheWayDown) {
    StartScene([](SceneBuilder& s) {
        Platform(s);
        auto& cat = Ball(s, "Cat", {0.f, -2.f});
        cat.Add<EventLog>();
        // A launch at 10 m/s rises about 5.1 m, from y = -2 to about 3.1, well clear of the
        // platform.
        cat.Get<Rigidbody2D>()->SetVelocity({0.f, 10.f});
    });
    float highest = -100.f;
    bool cameDown = false;
    for (int i = 0; i < 200; ++i) {
        StepPhysics(1);
        highest = std::max(highest, Pos("Cat").y);
        if (Get<Rigidbody2D>("Cat").Velocity().y < 0.f) cameDown = true;
        // The platform must stay silent only until the cat turns round; after that the landing is
        // expected to be reported.
        if (!cameDown) {
            ASSERT_TRUE(Get<EventLog>("Platform").contacts.empty()) << "no begin while passing";
        }
    }
    EXPECT_GT(highest, 2.f) << "it went through and on up";
    EXPECT_NEAR(Pos("Cat").y, 0.75f, 0.03f) << "and landed on top";
    ASSERT_EQ(Get<EventLog>("Platform").contacts.size(), 1u);
    EXPECT_LT(Get<EventLog>("Platform").contacts[0].relativeVelocity.y, 0.f);
}

TEST_F(OneWay2D, BodyStoppingInsideThePlatformFallsBackOut) {
    // Thrown up just hard enough to reach the middle of the platform, below its top.
    StartScene([](SceneBuilder& s) {
        Platform(s);
        auto& cat = Ball(s, "Cat", {0.f, -1.f}, 0.25f);
        // This speed gives a rise of 1.1 m, so the centre stops at y = 0.1 with the ball
        // overlapping the platform. It must not be pushed up or held there.
        cat.Get<Rigidbody2D>()->SetVelocity({0.f, std::sqrt(2.f * 9.81f * 1.1f)});
    });
    StepPhysics(100);
    EXPECT_LT(Pos("Cat").y, -2.f);
    EXPECT_TRUE(Get<EventLog>("Platform").contacts.empty());
}

TEST_F(OneWay2D, BodyComingFromTheSideBelowTheTopPassesThrough) {
    StartScene([](SceneBuilder& s) {
        Platform(s);
        // The ball spans y from -0.2 to 0.2, wholly within the platform's side, which runs from
        // -0.25 to 0.25.
        auto& cat = Ball(s, "Cat", {-4.f, 0.f}, 0.2f);
        cat.Get<Rigidbody2D>()->SetGravityScale(0.f);
        cat.Get<Rigidbody2D>()->SetVelocity({8.f, 0.f});
    });
    StepPhysics(80);
    // Eighty steps at 8 m/s cover 12.8 m, from x = -4 to about 8.8, if nothing slows the ball.
    EXPECT_GT(Pos("Cat").x, 4.f);
    EXPECT_TRUE(Get<EventLog>("Platform").contacts.empty());
}

TEST_F(OneWay2D, TurnedPlatformIsSolidFromItsOwnUp) {
    // Turned upside down, the platform's "up" points down: a falling body goes through.
    StartScene([](SceneBuilder& s) {
        Platform(s, 180.f);
        Ball(s, "Cat", {0.f, 4.f});
    });
    StepPhysics(150);
    EXPECT_LT(Pos("Cat").y, -2.f);
}

TEST_F(OneWay2D, PlainPlatformStopsARisingBody) {
    StartScene([](SceneBuilder& s) {
        // The same launch as in the rising test against a box without the one-way setting, which
        // shows that the setting is what lets a body through.
        Box(s, "Ceiling", {0.f, 0.f}, {4.f, 0.5f}).Add<EventLog>();
        auto& cat = Ball(s, "Cat", {0.f, -2.f});
        cat.Get<Rigidbody2D>()->SetVelocity({0.f, 10.f});
    });
    StepPhysics(100);
    // The underside at -0.25 less the radius of 0.5 keeps the centre at or below about -0.75.
    EXPECT_LT(Pos("Cat").y, -0.7f);
    EXPECT_EQ(Get<EventLog>("Ceiling").contacts.size(), 1u);
}

}  // namespace
}  // namespace pel::test
