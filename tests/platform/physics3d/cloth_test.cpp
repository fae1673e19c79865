// Cloth: sagging under gravity, pinned nodes that follow the entity, pushes from the chosen
// spheres only, the ring-shaped net, and the cloth's life with its entity.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "tests/platform/physics3d/physics3d_fixture.h"

namespace pel::test {
namespace {

// Moves up at a constant speed until it reaches `stopY`.
class Riser : public Component {
public:
    // World units per second, scaled by the frame time in each tick.
    float speed = 1.f;
    float stopY = 5.f;
    void PhysicsTick() override {
        glm::vec3 p = Transform().WorldPosition();
        // The clamp makes the last move land exactly on stopY: at y = 4.99 with speed 1 and a tick
        // of 0.02 s the sum is 5.01, and 5 is used. An entity that starts above stopY would be put
        // down to it at the first tick.
        p.y = std::min(stopY, p.y + speed * GetTime().FrameTime());
        Transform().SetWorldPosition(p);
    }
};

class ClothTest : public Physics3DTest {
protected:
    // An 11 x 11 patch, 2 x 2 m, lying flat at y = 2 with its corners pinned, and a kinematic
    // ball of radius 0.25 below its middle.
    void StartPatch(bool ballListed, bool ballHasBody = true) {
        // The flags are captured by value because the scene's build function is stored and may run
        // after the arguments are gone.
        StartScene([ballListed, ballHasBody](SceneBuilder& s) {
            Entity& ball = s.Create("Ball");
            ball.Transform().SetLocalPosition({0, 0.5f, 0});
            auto& sphere = ball.Add<SphereCollider3D>();
            sphere.radius = 0.25f;
            if (ballHasBody) ball.Add<Rigidbody3D>().isKinematic = true;
            Entity& sheet = s.Create("Sheet");
            sheet.Transform().SetLocalPosition({0, 2, 0});
            // The cloth is laid out in its entity's local x-y plane. Turning it by -90 degrees
            // about x makes it horizontal, and local up becomes world -z.
            sheet.Transform().SetLocalRotation(glm::angleAxis(glm::radians(-90.f), glm::vec3(1, 0, 0)));
            sheet.Add<Cloth>([&](Cloth& c) {
                c.columns = c.rows = 11;
                c.width = c.height = 2.f;
                c.pins = Cloth::Pins::Corners;
                // A pair that names the same sphere twice stands for a single ball; two different
                // spheres would be joined by a bar.
                if (ballListed) c.sphereColliders.push_back({Ref<SphereCollider3D>(sphere), Ref<SphereCollider3D>(sphere)});
            });
        });
    }
    // Find and Get are not checked here, so StartPatch must have run first.
    Cloth& Sheet() { return *Find("Sheet")->Get<Cloth>(); }
    // Columns and rows run from 0 to 10, so index 5 is the centre node in both directions.
    glm::vec3 Middle() { return Sheet().NodePosition(5, 5); }
    // Largest distance a node moved over a number of steps.
    float Motion(int steps) {
        // Compares the start with the end, so a node that swings out and back counts as still.
        // Calling this also advances the simulation by the given steps.
        std::vector<glm::vec3> before = Sheet().NodePositions();
        Steps(steps);
        float most = 0.f;
        for (size_t i = 0; i < before.size(); ++i)
            most = std::max(most, glm::length(Sheet().NodePositions()[i] - before[i]));
        return most;
    }
};

TEST_F(ClothTest, PatchPinnedAtItsCornersSagsAndSettles) {
    StartPatch(false);
    Cloth& sheet = Sheet();
    // The nodes already have positions before the first step, but the cloth is not yet part of the
    // simulation.
    EXPECT_FALSE(sheet.Simulated());
    EXPECT_NEAR(Middle().y, 2.f, 1e-5f) << "laid out flat at the entity's pose";
    EXPECT_NEAR(sheet.NodePosition(0, 0).z, -1.f, 1e-5f) << "the top row lies toward -z once turned flat";
    Steps(200);
    EXPECT_TRUE(sheet.Simulated());
    for (int corner : {sheet.NodeIndex(0, 0), sheet.NodeIndex(10, 0), sheet.NodeIndex(0, 10), sheet.NodeIndex(10, 10)}) {
        EXPECT_TRUE(sheet.IsPinned(corner));
        EXPECT_NEAR(sheet.NodePosition(corner).y, 2.f, 1e-5f);
    }
    EXPECT_LT(Middle().y, 1.9f);
    EXPECT_GT(Middle().y, 0.5f) << "held up by its springs";
    EXPECT_LT(Motion(10), 2e-3f) << "at rest";
}

// One way of setting up the ball: whether the cloth lists it, and whether it has a Rigidbody3D. A
// listed sphere is expected to push even without a body.
struct PushCase {
    const char* name;
    bool listed;
    bool hasBody;
};
class ClothPush : public ClothTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(ClothPush, OnlyAChosenSpherePushesTheClothWhichSettlesAfterItPassed) {
    const bool listed = GetParam().listed;
    StartPatch(listed, GetParam().hasBody);
    // The cloth has to settle first, since its resting height is the baseline for the checks that
    // follow.
    Steps(200);
    const float rest = Middle().y;
    Find("Ball")->Add<Riser>();  // up through the middle at 1 m/s, to y = 5
    float highest = rest;
    for (int i = 0; i < 250; ++i) {
        // Steps one at a time to catch the peak, which would be missed by looking only after the
        // ball has passed.
        Steps(1);
        highest = std::max(highest, Middle().y);
    }
    // The climb from 0.5 to 5 takes 4.5 s at this speed. This confirms that the steps were enough,
    // so the ball really is past the cloth when the results are judged.
    ASSERT_NEAR(Find("Ball")->Transform().WorldPosition().y, 5.f, 1e-4f);
    if (listed) {
        EXPECT_GT(highest, rest + 0.3f) << "lifted by the ball";
        EXPECT_LT(Middle().y, 2.f) << "the ball went through and the cloth fell back";
    } else {
        EXPECT_NEAR(highest, rest, 1e-3f) << "the ball is not one of its colliders";
    }
    Steps(250);
    EXPECT_NEAR(Middle().y, rest, 0.02f);
    EXPECT_LT(Motion(10), 2e-3f);
}

// The last argument turns each case's name into part of the test name, so the names must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Spheres, ClothPush,
                         ::testing::Values(PushCase{"Listed", true, true}, PushCase{"NotListed", false, true},
                                           PushCase{"ListedWithoutBody", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClothTest, TwoSpheresOfAPairMakeABarBetweenThem) {
    // Two small balls wide apart either side of the patch, joined as one pair, rise together:
    // the bar between them lifts the middle, where neither ball passes.
    StartPatch(false);
    Steps(200);
    const float rest = Middle().y;
    Entity& left = engine->CreateEntity("Left");
    // The patch ends at x = -1 and 1, and a ball of radius 0.25 at 1.5 reaches in to 1.25, so
    // neither ball can touch the cloth by itself.
    left.Transform().SetLocalPosition({-1.5f, 0.5f, 0});
    auto& a = left.Add<SphereCollider3D>();
    a.radius = 0.25f;
    left.Add<Riser>().stopY = 2.2f;
    Entity& right = engine->CreateEntity("Right");
    right.Transform().SetLocalPosition({1.5f, 0.5f, 0});
    auto& b = right.Add<SphereCollider3D>();
    b.radius = 0.25f;
    right.Add<Riser>().stopY = 2.2f;
    // The pair is added while the cloth is already simulated, so the cloth has to pick up changes
    // to its list as it runs.
    Sheet().sphereColliders.push_back({Ref<SphereCollider3D>(a), Ref<SphereCollider3D>(b)});
    Steps(150);
    EXPECT_GT(Middle().y, rest + 0.5f) << "carried up on the bar";
    // The bar joins centres at y = 2.2 with a radius of 0.25, so its top is at 2.45; the middle is
    // accepted from there to 0.04 above.
    EXPECT_NEAR(Middle().y, 2.2f + 0.25f + 0.02f, 0.02f) << "resting on top of it";
}

TEST_F(ClothTest, PinnedNodesFollowTheEntityAndTheRestCatchUp) {
    StartPatch(false);
    Steps(150);
    const glm::vec3 middle = Middle();
    // The last corner starts at (1, 2, 1), so after this move it must be at (4, 3, 1) within a
    // single step.
    Find("Sheet")->Transform().Translate({3, 1, 0});
    Steps(1);
    Cloth& sheet = Sheet();
    const glm::vec3 corner = sheet.NodePosition(10, 10);
    EXPECT_NEAR(corner.x, 4.f, 1e-4f);
    EXPECT_NEAR(corner.y, 3.f, 1e-4f);
    EXPECT_NEAR(corner.z, 1.f, 1e-4f);
    EXPECT_LT(Middle().x, middle.x + 1.f) << "free nodes lag behind";
    Steps(300);
    const glm::vec3 moved = Middle();
    // Once settled, the cloth hangs in the same shape as before, shifted by the entity's whole
    // move.
    EXPECT_NEAR(moved.x, middle.x + 3.f, 0.02f);
    EXPECT_NEAR(moved.y, middle.y + 1.f, 0.02f);
}

TEST_F(ClothTest, RingNetHangsFromItsTopRingAndOpensForABallFallingThrough) {
    StartScene([](SceneBuilder& s) {
        Entity& ball = s.Create("Ball");
        ball.Transform().SetLocalPosition({0, 6, 0});
        auto& sphere = ball.Add<SphereCollider3D>();
        sphere.radius = 0.3f;
        ball.Add<Rigidbody3D>().isKinematic = true;
        Entity& hoop = s.Create("Hoop");
        hoop.Transform().SetLocalPosition({0, 3, 0});
        hoop.Add<Cloth>([&](Cloth& c) {
            c.layout = Cloth::Layout::Ring;
            c.columns = 12;
            c.rows = 6;
            c.topRadius = 0.45f;
            c.bottomRadius = 0.28f;
            c.height = 0.8f;
            c.pins = Cloth::Pins::TopRow;
            c.sphereColliders.push_back({Ref<SphereCollider3D>(sphere), Ref<SphereCollider3D>(sphere)});
        });
    });
    Cloth& net = *Find("Hoop")->Get<Cloth>();
    // 12 columns around times 6 rows down makes 72 nodes. Row 0 is the pinned top ring and row 5
    // the free bottom one, 0.8 lower at y = 2.2.
    ASSERT_EQ(net.NodeCount(), 72);
    for (int c = 0; c < 12; ++c) {
        const glm::vec3 top = net.NodePosition(c, 0), bottom = net.NodePosition(c, 5);
        // The hoop stands at x = z = 0, so the length of (x, z) is the node's distance from the
        // net's axis.
        EXPECT_NEAR(glm::length(glm::vec2(top.x, top.z)), 0.45f, 1e-5f);
        EXPECT_NEAR(top.y, 3.f, 1e-5f);
        EXPECT_NEAR(glm::length(glm::vec2(bottom.x, bottom.z)), 0.28f, 1e-5f);
        EXPECT_NEAR(bottom.y, 2.2f, 1e-5f);
        EXPECT_TRUE(net.IsPinned(net.NodeIndex(c, 0)));
        EXPECT_FALSE(net.IsPinned(net.NodeIndex(c, 1)));
    }
    // The last column joins the first on every ring.
    auto joined = [&](int a, int b) {
        // A link may store its two nodes in either order, so both are tried.
        return std::any_of(net.Links().begin(), net.Links().end(),
                           [&](const ClothLink& l) { return (l.a == a && l.b == b) || (l.a == b && l.b == a); });
    };
    EXPECT_TRUE(joined(net.NodeIndex(11, 3), net.NodeIndex(0, 3)));
    EXPECT_FALSE(joined(net.NodeIndex(5, 3), net.NodeIndex(0, 3)));
    // The list is flat with two node indices per link: link i sits at 2i and 2i + 1, so entries 2
    // and 3 belong to link 1.
    const std::vector<int> pairs = net.LinkPairs();
    ASSERT_EQ(pairs.size(), net.Links().size() * 2);
    EXPECT_EQ(pairs[2], net.Links()[1].a);
    EXPECT_EQ(pairs[3], net.Links()[1].b);

    Steps(150);
    // Averages the distance of the 12 bottom nodes from the axis, which gives one figure for how
    // wide the net's mouth is.
    auto bottomRadius = [&] {
        float r = 0.f;
        for (int c = 0; c < 12; ++c) r += glm::length(glm::vec2(net.NodePosition(c, 5).x, net.NodePosition(c, 5).z));
        return r / 12.f;
    };
    const float hanging = bottomRadius();
    EXPECT_LT(net.NodePosition(0, 5).y, 2.3f) << "hangs down";
    // Drop the ball down the middle at 3 m/s.
    Find("Ball")->Add<Mover3D>().velocity = {0, -3, 0};
    float widest = hanging;
    for (int i = 0; i < 120; ++i) {
        Steps(1);
        widest = std::max(widest, bottomRadius());
    }
    // The ball's radius of 0.3 is larger than the 0.28 the bottom ring was built with, so it
    // cannot pass without pushing the ring open.
    EXPECT_GT(widest, 0.3f + 0.01f) << "the bottom ring opened around the ball";
    EXPECT_LT(Find("Ball")->Transform().WorldPosition().y, 0.f);
    Steps(250);
    EXPECT_NEAR(bottomRadius(), hanging, 0.02f);
}

TEST_F(ClothTest, ClothStartsWithItsEntityAndOutlivesItsSphere) {
    StartScene([](SceneBuilder& s) {
        Entity& ball = s.Create("Ball");
        ball.Transform().SetLocalPosition({0, 1.5f, 0});
        auto& sphere = ball.Add<SphereCollider3D>();
        ball.Add<Rigidbody3D>().isKinematic = true;
        Entity& hoop = s.Create("Hoop");
        hoop.Transform().SetLocalPosition({0, 2, 0});
        hoop.Add<Cloth>([&](Cloth& c) {
            c.layout = Cloth::Layout::Ring;
            c.sphereColliders.push_back({Ref<SphereCollider3D>(sphere), Ref<SphereCollider3D>(sphere)});
        });
        hoop.SetActive(false);  // shown later, as a hoop's net is
    });
    Entity* hoop = Find("Hoop");
    Steps(5);
    // Just the ball counts here: a cloth on an inactive entity is not in the physics world.
    EXPECT_EQ(World().ObjectCount(), 1);
    // Moved while still inactive, so a layout kept from the build would leave the top ring at y =
    // 2 instead of 3.
    hoop->Transform().SetWorldPosition({0, 3, 0});
    hoop->SetActive(true);
    Steps(1);
    Cloth& net = *hoop->Get<Cloth>();
    EXPECT_TRUE(net.Simulated());
    EXPECT_NEAR(net.NodePosition(0, 0).y, 3.f, 1e-5f) << "laid out where the entity is when it starts";
    EXPECT_EQ(World().ObjectCount(), 2);
    net.height = 2.f;  // a longer net: laid out again at once
    Steps(1);
    // The top ring stays at y = 3 and the new height is 2, so the last row belongs at y = 1.
    EXPECT_NEAR(net.NodePosition(0, net.Rows() - 1).y, 1.f, 0.01f);
    // The cloth's list still holds references to this sphere. The net must carry on without it,
    // which leaves the cloth as the one object in the world.
    engine->Destroy(*Find("Ball"));
    Steps(50);
    EXPECT_TRUE(net.Simulated());
    EXPECT_EQ(World().ObjectCount(), 1);
    // Destroying the entity must take its cloth out of the world too, which brings the count to
    // zero.
    engine->Destroy(*hoop);
    Steps(2);
    EXPECT_EQ(World().ObjectCount(), 0);
}

}  // namespace
}  // namespace pel::test
