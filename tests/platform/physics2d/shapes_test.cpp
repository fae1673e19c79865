// Collider shapes, their switches, and which body they belong to.
#include "tests/platform/physics2d/physics2d_fixture.h"

namespace pel::test {
namespace {

using Shapes2D = Physics2DTest;

TEST_F(Shapes2D, EachShapeCoversWhatItShouldInItsEntitysSpace) {
    StartScene([](SceneBuilder& s) {
        // A box 2 x 1 turned 90 degrees in its entity, offset 1 to the right.
        auto& box = s.Create("Box");
        // Turned by 90 degrees the 2 x 1 box is 1 wide and 2 tall, centred at (1, 10), so it
        // covers x from 0.5 to 1.5 and y from 9 to 11. The angle must not turn the offset as well,
        // or the centre would land at (0, 11).
        box.Transform().SetLocalPosition({0.f, 10.f, 0.f});
        auto& b = box.Add<BoxCollider2D>();
        b.SetSize({2.f, 1.f});
        b.SetAngle(90.f);
        b.SetOffset({1.f, 0.f});
        // A right triangle, mirrored by a negative x scale.
        auto& tri = s.Create("Triangle");
        tri.Transform().SetLocalPosition({10.f, 0.f, 0.f});
        // The mirrored corners are at (10, 0), (8, 0) and (10, 2). Mirroring also reverses the
        // order in which the points wind, and the shape must still come out solid. The probe (8.3,
        // 0.2) is (1.7, 0.2) in local space, just inside the slanted side x + y = 2.
        tri.Transform().SetLocalScale({-1.f, 1.f, 1.f});
        tri.Add<PolygonCollider2D>().SetPoints({{0.f, 0.f}, {2.f, 0.f}, {0.f, 2.f}});
        // A circle on an entity scaled 3 in x and 1 in y: the larger scale counts.
        auto& ring = s.Create("Circle");
        ring.Transform().SetLocalPosition({-10.f, 0.f, 0.f});
        // The radius becomes 0.5 * 3 = 1.5 in both directions, so a point 1.4 above the centre is
        // inside even though the y scale is 1, and one 1.6 above is outside.
        ring.Transform().SetLocalScale({3.f, 1.f, 1.f});
        ring.Add<CircleCollider2D>().SetRadius(0.5f);
    });
    struct Case {
        glm::vec2 point;
        const char* inside;  // nullptr: nothing there
    };
    for (Case c : {Case{{1.f, 10.9f}, "Box"}, Case{{1.f, 9.1f}, "Box"}, Case{{1.6f, 10.f}, nullptr},
                   Case{{0.4f, 10.f}, nullptr}, Case{{9.5f, 0.5f}, "Triangle"}, Case{{10.5f, 0.5f}, nullptr},
                   Case{{8.3f, 0.2f}, "Triangle"}, Case{{-10.f, 1.4f}, "Circle"}, Case{{-8.6f, 0.f}, "Circle"},
                   Case{{-10.f, 1.6f}, nullptr}}) {
        Collider2D* hit = World().OverlapPoint(c.point);
        Entity* want = c.inside ? Find(c.inside) : nullptr;
        EXPECT_EQ(hit ? &hit->GetEntity() : nullptr, want) << c.point.x << "," << c.point.y;
    }
}

TEST_F(Shapes2D, PolygonWithoutAreaOrWithTooManyPointsStaysOutWithOneErrorLine) {
    StartScene([](SceneBuilder& s) {
        // The three points lie on one line, so their count is fine but they enclose nothing.
        s.Create("Line").Add<PolygonCollider2D>().SetPoints({{0.f, 0.f}, {1.f, 1.f}, {2.f, 2.f}});
        std::vector<glm::vec2> many;
        // Nine points at 0.7 radian steps end at 5.6, short of a full turn, so they form a proper
        // convex outline and the count is the one thing wrong with it.
        for (int i = 0; i < 9; ++i) many.push_back({std::cos(0.7f * i), std::sin(0.7f * i)});
        s.Create("Many").Add<PolygonCollider2D>().SetPoints(many);
    });
    // Several steps run so that an error repeated on each step would show up in the count below.
    StepPhysics(3);
    EXPECT_FALSE(Get<PolygonCollider2D>("Line").InWorld());
    EXPECT_FALSE(Get<PolygonCollider2D>("Many").InWorld());
    EXPECT_TRUE(Logged("PolygonCollider2D on Line: the polygon's points enclose no area"));
    EXPECT_TRUE(Logged("PolygonCollider2D on Many: a polygon needs 3 to 8 points, not 9"));
    int errors = 0;
    // rfind with position 0 can match at the start of the line alone, so this is a prefix test;
    // its result adds 0 or 1.
    for (auto& line : Log::Captured()) errors += line.rfind("[error]", 0) == 0;
    EXPECT_EQ(errors, 2);
    Get<PolygonCollider2D>("Line").SetPoints({{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}});
    // Valid points bring the collider into the world straight away, without a step in between.
    EXPECT_TRUE(Get<PolygonCollider2D>("Line").InWorld());
}

TEST_F(Shapes2D, EdgeIsSolidFromBothSides) {
    StartScene([](SceneBuilder& s) {
        s.Create("Line").Add<EdgeCollider2D>().SetPoints({-5.f, 0.f}, {5.f, 0.f});
        Ball(s, "FromAbove", {-2.f, 3.f});
        auto& below = Ball(s, "FromBelow", {2.f, -3.f});
        // A negative gravity scale makes this ball fall upwards, so it meets the edge from
        // underneath. With a radius of 0.5 the two balls come to rest half a unit either side of y
        // = 0.
        below.Get<Rigidbody2D>()->SetGravityScale(-1.f);
    });
    StepPhysics(100);
    EXPECT_NEAR(Pos("FromAbove").y, 0.5f, 0.02f);
    EXPECT_NEAR(Pos("FromBelow").y, -0.5f, 0.02f);
}

TEST_F(Shapes2D, DisabledColliderLeavesTheWorldUntilEnabledAgain) {
    StartScene([](SceneBuilder& s) {
        Box(s, "Ground", {0.f, 0.f}, {10.f, 1.f});
        Ball(s, "Ball", {0.f, 1.5f});
    });
    StepPhysics(20);
    Get<BoxCollider2D>("Ground").SetEnabled(false);
    EXPECT_EQ(World().OverlapPoint({0.f, 0.f}), nullptr);
    StepPhysics(10);
    // On the ground the ball's centre would rest at 0.5 + 0.5 = 1, so a height below 0.9 shows
    // that it has sunk into where the ground was.
    EXPECT_LT(Pos("Ball").y, 0.9f);
    Get<BoxCollider2D>("Ground").SetEnabled(true);
    // The probe is at x = 3, away from the ball at x = 0, so what it finds is the ground.
    EXPECT_NE(World().OverlapPoint({3.f, 0.f}), nullptr);
}

TEST_F(Shapes2D, AutoMassComesFromAreaAndDensity) {
    StartScene([](SceneBuilder& s) {
        auto& e = Ball(s, "Ball", {0.f, 0.f}, 1.f);
        e.Get<Rigidbody2D>()->SetUseAutoMass(true);
        e.Get<CircleCollider2D>()->SetDensity(2.f);
    });
    // The area is pi * 1 * 1 and the density 2, which gives a mass of about 6.283. Once auto mass
    // is off, the body reports 1 again.
    EXPECT_NEAR(Get<Rigidbody2D>("Ball").Mass(), 2.f * 3.14159265f, 1e-3f);
    Get<Rigidbody2D>("Ball").SetUseAutoMass(false);
    EXPECT_FLOAT_EQ(Get<Rigidbody2D>("Ball").Mass(), 1.f);
}

TEST_F(Shapes2D, BodyAddedOrRemovedAtRunTimeTakesOverOrGivesBackItsColliders) {
    StartScene([](SceneBuilder& s) {
        Box(s, "Ground", {0.f, 0.f}, {10.f, 1.f});
        auto& crate = Box(s, "Crate", {0.f, 3.f}, {1.f, 1.f});
        s.Create("Lid", &crate).Add<CircleCollider2D>().SetOffset({0.f, 0.5f});
    });
    StepPhysics(20);
    EXPECT_EQ(Pos("Crate").y, 3.f) << "colliders without a body are static";
    auto& rb = Find("Crate")->Add<Rigidbody2D>();
    // The new body takes over the box on its own entity and the circle on the child Lid.
    EXPECT_EQ(rb.AttachedColliders().size(), 2u);
    EXPECT_EQ(Get<CircleCollider2D>("Lid").AttachedBody(), &rb);
    StepPhysics(100);
    // The ground's top is at 0.5 and half the crate is 0.5, so its centre settles at y = 1.
    EXPECT_NEAR(Pos("Crate").y, 1.f, 0.02f) << "now it falls, lid and all";
    engine->Destroy(rb);
    Step(1);
    EXPECT_EQ(Get<BoxCollider2D>("Crate").AttachedBody(), nullptr);
    EXPECT_TRUE(Get<BoxCollider2D>("Crate").InWorld());
    Find("Crate")->Transform().SetLocalPosition({0.f, 5.f, 0.f});
    StepPhysics(30);
    // The comparison is exact because a static collider must not move at all, not even slightly.
    EXPECT_EQ(Pos("Crate").y, 5.f) << "static again";
    EXPECT_NE(World().OverlapPoint({0.f, 5.5f}), nullptr) << "the lid went with it";
}

}  // namespace
}  // namespace pel::test
