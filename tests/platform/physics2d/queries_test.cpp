// Ray casts and overlap queries by layer mask.
#include "tests/platform/physics2d/physics2d_fixture.h"

namespace pel::test {
namespace {

using Queries2D = Physics2DTest;

// Colliders are put on the layer by this number while masks name it "Player", so the two must
// agree; the first test asserts that.
constexpr int kPlayer = 8;

// A column below the origin: a "Player" box at y = -2, a ground box at y = -5, a trigger at y = -3.5.
void Column(SceneBuilder& s) {
    // Each box is 1 high, so its top face lies half a unit above its centre: -1.5 for the player
    // box, -3 for the zone and -4.5 for the ground. A ray down from the origin therefore meets
    // them at distances 1.5, 3 and 4.5.
    Box(s, "PlayerBox", {0.f, -2.f}, {2.f, 1.f}).SetLayer(kPlayer);
    Box(s, "Zone", {0.f, -3.5f}, {2.f, 1.f}).Get<BoxCollider2D>()->SetTrigger(true);
    Box(s, "Ground", {0.f, -5.f}, {2.f, 1.f});
}

TEST_F(Queries2D, RaycastSkipsMaskedLayersAndOptionallyTriggers) {
    StartScene(Column);
    ASSERT_EQ(Layers::NameToLayer("Player"), kPlayer);
    struct Case {
        const char* what;
        uint32_t mask;
        bool triggers;
        const char* hit;
        float distance;
    };
    // The first three cases take away the nearest remaining collider one at a time: masking Player
    // exposes the zone, and leaving out triggers then exposes the ground.
    for (Case c : {Case{"everything", Layers::kAll, true, "PlayerBox", 1.5f},
                   Case{"all but Player", ~Layers::Mask({"Player"}), true, "Zone", 3.f},
                   Case{"all but Player, no triggers", ~Layers::Mask({"Player"}), false, "Ground", 4.5f},
                   Case{"only Player", Layers::Mask({"Player"}), true, "PlayerBox", 1.5f},
                   Case{"a layer nobody is on", Layers::Bit(20), true, nullptr, 0.f}}) {
        RaycastHit2D hit = World().Raycast({0.f, 0.f}, {0.f, -1.f}, 10.f, c.mask, c.triggers);
        // A null name marks a case that must miss, so there is no hit to look into.
        if (!c.hit) {
            EXPECT_FALSE(hit) << c.what;
            continue;
        }
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit.entity.Get(), Find(c.hit)) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.what;
        // The ray starts at y = 0 and goes straight down, so the hit's height is the negated
        // distance.
        EXPECT_NEAR(hit.point.y, -c.distance, 0.02f) << c.what;
        EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f) << c.what;
        // Nothing in the column has a rigidbody, so a hit carries a collider's entity but no body.
        EXPECT_TRUE(hit.body.Empty()) << c.what;
    }
}

TEST_F(Queries2D, RaycastStopsAtItsDistanceAndIgnoresAZeroDirection) {
    StartScene(Column);
    // The nearest face is 1.5 away: a reach of 1.4 stops short of it and 1.6 gets there.
    EXPECT_FALSE(World().Raycast({0.f, 0.f}, {0.f, -1.f}, 1.4f));
    EXPECT_TRUE(World().Raycast({0.f, 0.f}, {0.f, -1.f}, 1.6f));
    EXPECT_TRUE(World().Raycast({0.f, 0.f}, {0.f, -0.001f}, 1.6f)) << "the direction's length does not matter";
    EXPECT_FALSE(World().Raycast({0.f, 0.f}, {0.f, 0.f}, 10.f));
    EXPECT_FALSE(World().Raycast({0.f, 0.f}, {0.f, -1.f}, 0.f));
    EXPECT_TRUE(World().Raycast({0.f, 0.f}, {0.f, -1.f})) << "the default reaches far";
}

TEST_F(Queries2D, RaycastAllReturnsEveryColliderNearestFirst) {
    StartScene(Column);
    auto hits = World().RaycastAll({0.f, 0.f}, {0.f, -1.f}, 10.f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].entity.Get(), Find("PlayerBox"));
    EXPECT_EQ(hits[1].entity.Get(), Find("Zone"));
    EXPECT_EQ(hits[2].entity.Get(), Find("Ground"));
    // Without Player and without triggers only the ground is left.
    EXPECT_EQ(World().RaycastAll({0.f, 0.f}, {0.f, -1.f}, 10.f, ~Layers::Mask({"Player"}), false).size(), 1u);
}

TEST_F(Queries2D, GroundCheckFromInsideThePlayersOwnColliderFindsTheGround) {
    // A character on the "Player" layer casts from its own centre, masking itself out.
    StartScene([](SceneBuilder& s) {
        // The ground's top and the hero's bottom both lie at y = 0, so the hero starts out
        // standing, with its centre 1 above the ground.
        Box(s, "Ground", {0.f, -0.5f}, {10.f, 1.f});
        auto& hero = Box(s, "Hero", {0.f, 1.f}, {1.f, 2.f});
        hero.SetLayer(kPlayer);
        hero.Add<Rigidbody2D>();
    });
    StepPhysics(30);
    glm::vec2 at = Get<Rigidbody2D>("Hero").Position();
    RaycastHit2D hit = Physics2D::Raycast(*engine, at, {0.f, -1.f}, 4.f, ~Layers::Mask({"Player"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.entity.Get(), Find("Ground"));
    // From y = 5 the ground's top is 5 away, past the reach of 4.
    Find("Hero")->Transform().SetLocalPosition({0.f, 5.f, 0.f});
    EXPECT_FALSE(Physics2D::Raycast(*engine, {0.f, 5.f}, {0.f, -1.f}, 4.f, ~Layers::Mask({"Player"})))
        << "nothing within 4 units below";
}

TEST_F(Queries2D, OverlapQueriesFindCollidersByShapeAndMask) {
    StartScene([](SceneBuilder& s) {
        Box(s, "Left", {-3.f, 0.f}, {1.f, 1.f});
        auto& right = s.Create("Right");
        right.Transform().SetLocalPosition({3.f, 0.f, 0.f});
        right.Add<CircleCollider2D>().SetRadius(1.f);
        right.SetLayer(kPlayer);
        Box(s, "Zone", {0.f, 3.f}, {1.f, 1.f}).Get<BoxCollider2D>()->SetTrigger(true);
    });
    // Left spans x in [-3.5, -2.5]; Right is a circle of radius 1 around x = 3.
    EXPECT_EQ(World().OverlapCircle({-2.1f, 0.f}, 0.5f), Find("Left")->Get<BoxCollider2D>());
    // The circle reaches x = -2.4, just short of Left's edge at -2.5; from -2.1 it reached -2.6.
    EXPECT_EQ(World().OverlapCircle({-1.9f, 0.f}, 0.5f), nullptr);
    EXPECT_EQ(World().OverlapCircleAll({0.f, 0.f}, 2.6f).size(), 3u) << "the zone's edge at y = 2.5 too";
    // Without triggers the zone drops out, and masking Player in the next check drops Right as
    // well.
    EXPECT_EQ(World().OverlapCircleAll({0.f, 0.f}, 2.6f, Layers::kAll, false).size(), 2u);
    EXPECT_EQ(World().OverlapCircleAll({0.f, 0.f}, 2.6f, ~Layers::Mask({"Player"}), false).size(), 1u);
    // The size is the full width, not half of it: 3.2 around x = -1 spans -2.6 to 0.6, which
    // touches Left but stays clear of Right at x = 2.
    EXPECT_EQ(World().OverlapBox({-1.f, 0.f}, {3.2f, 0.2f}), Find("Left")->Get<BoxCollider2D>());
    EXPECT_EQ(World().OverlapBoxAll({0.f, 0.f}, {5.2f, 0.2f}).size(), 2u);
    // Half of 3.9 is 1.95, short of both Right's edge at 2 and Left's at -2.5.
    EXPECT_EQ(World().OverlapBoxAll({0.f, 0.f}, {3.9f, 0.2f}).size(), 0u);
    // Turned 90 degrees, a long thin box reaches up to the zone instead.
    EXPECT_EQ(World().OverlapBox({0.f, 0.f}, {6.f, 0.2f}, 90.f), Find("Zone")->Get<BoxCollider2D>());
    // The turned box spans y from -3 to 3 but only 0.1 to each side, so the zone, whose lower edge
    // is at 2.5, is all it can meet.
    EXPECT_EQ(World().OverlapBox({0.f, 0.f}, {6.f, 0.2f}, 90.f, Layers::kAll, false), nullptr);
    EXPECT_EQ(World().OverlapPoint({3.5f, 0.5f}), Find("Right")->Get<CircleCollider2D>());
    // The point is 0.8 off the centre on both axes, about 1.13 away, which is more than the radius
    // of 1.
    EXPECT_EQ(World().OverlapPoint({3.8f, 0.8f}), nullptr) << "outside the circle, inside its box";
    EXPECT_TRUE(Get<CircleCollider2D>("Right").OverlapPoint({2.1f, 0.f}));
    Bounds2D b = Get<CircleCollider2D>("Right").Bounds();
    EXPECT_NEAR(b.min.x, 2.f, 1e-4f);
    EXPECT_NEAR(b.max.y, 1.f, 1e-4f);
}

TEST_F(Queries2D, OverlapBodyFindsWhatTheRestingBodyTouchesButNotItself) {
    StartScene([](SceneBuilder& s) {
        auto& planet = s.Create("Target");
        planet.Add<CircleCollider2D>().SetRadius(2.f);
        auto& ship = Box(s, "Ship", {0.f, 3.f}, {0.5f, 1.f});
        ship.Add<Rigidbody2D>();
        // The fin sits inside the ship's own box and has no rigidbody of its own, so it belongs to
        // the ship's body. It overlaps the ship from the start and would show up in the results if
        // a body's own colliders counted.
        auto& fin = s.Create("Fin", &ship);
        fin.Add<CircleCollider2D>().SetRadius(0.2f);
    });
    // The ship's bottom starts at y = 2.5, half a unit above the planet's top at 2, so it touches
    // nothing until it has fallen.
    EXPECT_TRUE(World().OverlapBody(Get<Rigidbody2D>("Ship")).empty());
    StepPhysics(100);
    // The dot product is the squared speed, so the limit of 1e-10 means a speed below 1e-5.
    ASSERT_LT(glm::dot(Get<Rigidbody2D>("Ship").Velocity(), Get<Rigidbody2D>("Ship").Velocity()), 1e-10f)
        << "at rest on the planet";
    auto touching = Physics2D::OverlapBody(Get<Rigidbody2D>("Ship"));
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(touching[0], Find("Target")->Get<CircleCollider2D>());
    EXPECT_EQ(World().OverlapCollider(Get<BoxCollider2D>("Ship")).size(), 1u);
}

TEST_F(Queries2D, DestroyedAndInactiveCollidersAreNeverFound) {
    StartScene([](SceneBuilder& s) {
        Box(s, "A", {0.f, 0.f}, {1.f, 1.f});
        Box(s, "B", {3.f, 0.f}, {1.f, 1.f});
    });
    // No frame runs between these changes and the queries, so a destroyed or inactive collider has
    // to vanish from the results at once, not at the next physics step.
    engine->Destroy(*Find("A"));
    Find("B")->SetActive(false);
    EXPECT_EQ(World().OverlapPoint({0.f, 0.f}), nullptr);
    EXPECT_EQ(World().OverlapPoint({3.f, 0.f}), nullptr);
    // The ray runs along y = 0 from x = -5 to 5, through the places of both boxes.
    EXPECT_FALSE(World().Raycast({-5.f, 0.f}, {1.f, 0.f}, 10.f));
    Find("B")->SetActive(true);
    EXPECT_NE(World().OverlapPoint({3.f, 0.f}), nullptr);
    Step(2);
}

}  // namespace
}  // namespace pel::test
