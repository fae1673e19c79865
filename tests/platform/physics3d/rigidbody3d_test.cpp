// Rigid bodies: gravity, kinematic bodies, velocity and forces, the runtime switches, and the
// pose shared with the entity.
#include <glm/gtc/quaternion.hpp>

#include "tests/platform/physics3d/physics3d_fixture.h"

namespace pel::test {
namespace {

// Drives rigid bodies through whole scenes and compares them with motion worked out by hand. Each
// test builds its entities in a StartScene callback, advances the simulation, then looks entities
// up by name and reads their pose or velocity. Expected distances rest on a fixed step of 0.02 s
// with velocity updated before position, so n steps from rest fall 9.81 * 0.0004 * n(n+1)/2.
// Positions that nothing may touch are compared exactly, simulated ones with a tolerance. Switches
// and velocities set from a test are followed by at least one step before their effect on the
// motion is read.
class Rigidbody3DTest : public Physics3DTest {};

// The collider is added before the body, and init runs inside the callback given to Add. That
// callback captures init by reference, so it is valid only while Box is running.
Rigidbody3D& Box(SceneBuilder& s, const char* name, glm::vec3 at, std::function<void(Rigidbody3D&)> init = {}) {
    Entity& e = s.Create(name);
    e.Transform().SetLocalPosition(at);
    e.Add<BoxCollider3D>();
    return e.Add<Rigidbody3D>([&](Rigidbody3D& rb) {
        // A default-constructed std::function throws when called, hence the test for boxes without
        // settings.
        if (init) init(rb);
    });
}

TEST_F(Rigidbody3DTest, DynamicBoxFallsWhileKinematicAndWeightlessOnesStay) {
    StartScene([](SceneBuilder& s) {
        Box(s, "Falling", {0, 10, 0});
        Box(s, "Kinematic", {5, 10, 0}, [](Rigidbody3D& rb) { rb.isKinematic = true; });
        Box(s, "Weightless", {10, 10, 0}, [](Rigidbody3D& rb) { rb.useGravity = false; });
    });
    Steps(50);  // one second
    // Stepped free fall: 9.81 * 0.02^2 * (1 + 2 + ... + 50) = 5.003 m.
    EXPECT_NEAR(Find("Falling")->Transform().WorldPosition().y, 10.f - 5.003f, 0.05f);
    // 50 steps * 0.02 s * 9.81 = 9.81. One step more or less would change the speed by 0.196, well
    // outside the tolerance.
    EXPECT_NEAR(Find("Falling")->Get<Rigidbody3D>()->Velocity().y, -9.81f, 0.05f);
    EXPECT_EQ(Find("Kinematic")->Transform().WorldPosition(), glm::vec3(5, 10, 0));
    EXPECT_EQ(Find("Weightless")->Transform().WorldPosition(), glm::vec3(10, 10, 0));
}

TEST_F(Rigidbody3DTest, BoxComesToRestOnAStaticFloor) {
    StartScene([](SceneBuilder& s) {
        Entity& floor = s.Create("Floor");
        // The floor is 1 thick, so a centre at -0.5 puts its top face at y = 0. It has no
        // rigidbody and therefore stays static.
        floor.Transform().SetLocalPosition({0, -0.5f, 0});
        floor.Add<BoxCollider3D>().size = {20, 1, 20};
        Box(s, "Crate", {0, 3, 0});
    });
    // The 2.5 m drop takes about 36 steps; the rest of the four seconds lets the contact settle.
    Steps(200);
    Entity* crate = Find("Crate");
    EXPECT_NEAR(crate->Transform().WorldPosition().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(crate->Get<Rigidbody3D>()->Velocity()), 0.f, 0.05f);
}

TEST_F(Rigidbody3DTest, VelocityForcesAndImpulsesFollowTheMass) {
    StartScene([](SceneBuilder& s) {
        // Incremented before use, so the boxes stand at z = 5, 10, 15 and 20, apart from each
        // other. "Change" is the last one, which is where the 20 in its final position comes from.
        float z = 0.f;
        for (const char* n : {"Set", "Impulse", "Force", "Change"})
            Box(s, n, {0, 0, z += 5.f}, [](Rigidbody3D& rb) {
                rb.useGravity = false;
                // A mass other than 1 separates the modes: an impulse of 4 gives 4 / 2 = 2, while
                // a velocity change of 5 stays 5.
                rb.mass = 2.f;
            });
    });
    Step();
    Find("Set")->Get<Rigidbody3D>()->SetVelocity({3, 0, 0});
    Find("Impulse")->Get<Rigidbody3D>()->AddForce({4, 0, 0}, ForceMode3D::Impulse);
    Find("Force")->Get<Rigidbody3D>()->AddForce({100, 0, 0});  // for one step: dv = 100 / 2 * 0.02
    Find("Change")->Get<Rigidbody3D>()->AddForce({0, 0, 5}, ForceMode3D::VelocityChange);
    Steps(1);
    EXPECT_NEAR(Find("Set")->Get<Rigidbody3D>()->Velocity().x, 3.f, 1e-4f);
    EXPECT_NEAR(Find("Impulse")->Get<Rigidbody3D>()->Velocity().x, 2.f, 1e-4f);
    EXPECT_NEAR(Find("Force")->Get<Rigidbody3D>()->Velocity().x, 1.f, 1e-4f);
    EXPECT_NEAR(Find("Change")->Get<Rigidbody3D>()->Velocity().z, 5.f, 1e-4f);
    // With the step above this makes 50, one second, so the distance covered equals the speed.
    Steps(49);
    // A continuous force acts for one step only; velocities then hold.
    EXPECT_NEAR(Find("Force")->Get<Rigidbody3D>()->Velocity().x, 1.f, 1e-4f);
    EXPECT_NEAR(Find("Set")->Transform().WorldPosition().x, 3.f, 0.01f);
    EXPECT_NEAR(Find("Impulse")->Transform().WorldPosition().x, 2.f, 0.01f);
    EXPECT_NEAR(Find("Change")->Transform().WorldPosition().z, 20.f + 5.f, 0.01f);
}

TEST_F(Rigidbody3DTest, KinematicSwitchStopsAndReleasesABody) {
    StartScene([](SceneBuilder& s) { Box(s, "Dart", {0, 10, 0}); });
    // 25 steps fall 9.81 * 0.0004 * 325 = 1.275 m, to about y = 8.725, which is why the body must
    // be below 9 when it is stopped.
    Steps(25);
    Rigidbody3D* rb = Find("Dart")->Get<Rigidbody3D>();
    rb->isKinematic = true;
    rb->SetVelocity({0, 0, 0});
    // The resting place is read only after a step has run with the switch on.
    Steps(1);
    const glm::vec3 stuck = Find("Dart")->Transform().WorldPosition();
    EXPECT_LT(stuck.y, 9.f);
    Steps(25);
    EXPECT_EQ(Find("Dart")->Transform().WorldPosition(), stuck);
    rb->isKinematic = false;
    // Clears any speed so that the second fall starts from rest. Keeping the 4.9 units a second of
    // the first fall would add about 2.45 m and fail the check below.
    rb->SetVelocity({0, 0, 0});
    Steps(25);
    const float y = Find("Dart")->Transform().WorldPosition().y;
    EXPECT_NEAR(y, stuck.y - 9.81f * 0.0004f * 325.f, 0.05f) << "falls again from rest";
}

TEST_F(Rigidbody3DTest, KinematicBodyFollowsItsEntityAndPushesASleepingBody) {
    StartScene([](SceneBuilder& s) {
        Entity& floor = s.Create("Floor");
        floor.Transform().SetLocalPosition({0, -0.5f, 0});
        floor.Add<BoxCollider3D>().size = {40, 1, 40};
        Entity& pusher = s.Create("Pusher");
        pusher.Transform().SetLocalPosition({-3, 0.5f, 0});
        pusher.Add<BoxCollider3D>();
        pusher.Add<Rigidbody3D>().isKinematic = true;
        Box(s, "Crate", {0, 0.5f, 0});
    });
    Steps(200);
    // The push only tests waking if the crate really is asleep, so the test stops here otherwise.
    ASSERT_TRUE(Find("Crate")->Get<Rigidbody3D>()->IsSleeping()) << "at rest on the floor";
    Find("Pusher")->Add<Mover3D>().velocity = {2, 0, 0};
    // Two units a second for two seconds takes the pusher from -3 to 1. Both boxes are 1 wide, so
    // its front face ends at 1.5 and a crate just touching it is centred at 2; the 1.9 below
    // allows 0.1 of overlap.
    Steps(100);
    EXPECT_NEAR(Find("Pusher")->Transform().WorldPosition().x, 1.f, 1e-3f);
    // Pushed ahead of the pusher, never overlapping it by much.
    EXPECT_GT(Find("Crate")->Transform().WorldPosition().x, 1.9f);
}

TEST_F(Rigidbody3DTest, MovingTheEntityTeleportsADynamicBody) {
    StartScene([](SceneBuilder& s) { Box(s, "Ball", {0, 0, 0}, [](Rigidbody3D& rb) { rb.useGravity = false; }); });
    Rigidbody3D* rb = Find("Ball")->Get<Rigidbody3D>();
    Step();
    rb->SetVelocity({1, 0, 0});
    Steps(10);
    // Also puts x back to 0. The ten steps that follow add 10 * 0.02 * 1 = 0.2; had the body kept
    // its old x, it would end at 0.4.
    Find("Ball")->Transform().SetWorldPosition({0, 5, 0});
    Steps(10);
    const glm::vec3 p = Find("Ball")->Transform().WorldPosition();
    EXPECT_NEAR(p.x, 0.2f, 1e-3f);
    EXPECT_NEAR(p.y, 5.f, 1e-4f);
    EXPECT_NEAR(rb->Velocity().x, 1.f, 1e-4f) << "keeps its velocity";
}

TEST_F(Rigidbody3DTest, SpinIsWrittenBackAsRotationUnlessFrozen) {
    StartScene([](SceneBuilder& s) {
        float x = 0.f;
        for (const char* n : {"Spinning", "Frozen"})
            Box(s, n, {x += 5.f, 0, 0}, [n](Rigidbody3D& rb) {
                rb.useGravity = false;
                // Without drag the spin keeps its full rate, so one second gives exactly one
                // radian.
                rb.angularDrag = 0.f;
                // Converting to std::string compares the text; comparing the two pointers would
                // not.
                rb.freezeRotation = std::string(n) == "Frozen";
            });
    });
    Step();
    for (const char* n : {"Spinning", "Frozen"}) Find(n)->Get<Rigidbody3D>()->SetAngularVelocity({0, 1.f, 0});
    Steps(50);
    const glm::quat spun = Find("Spinning")->Transform().WorldRotation();
    EXPECT_NEAR(glm::angle(spun), 1.f, 0.02f);  // one radian about y in one second
    EXPECT_NEAR(glm::angle(Find("Frozen")->Transform().WorldRotation()), 0.f, 1e-4f);
}

TEST_F(Rigidbody3DTest, TimeScaleZeroFreezesTheWorld) {
    StartScene([](SceneBuilder& s) { Box(s, "Falling", {0, 10, 0}); });
    Steps(10);
    const glm::vec3 before = Find("Falling")->Transform().WorldPosition();
    const uint64_t steps = World().StepCount();
    engine->GetTime().SetTimeScale(0.f);
    // Frames keep running here, but at time scale zero they must add no physics step.
    Step(60);
    EXPECT_EQ(World().StepCount(), steps);
    EXPECT_EQ(Find("Falling")->Transform().WorldPosition(), before);
    engine->GetTime().SetTimeScale(1.f);
    Steps(5);
    EXPECT_LT(Find("Falling")->Transform().WorldPosition().y, before.y);
}

TEST_F(Rigidbody3DTest, GravityIsSettableAndResetWhenASceneLoads) {
    StartScene([](SceneBuilder& s) { Box(s, "Falling", {0, 0, 0}); });
    World().SetGravity({0, 0, 0});
    Steps(20);
    // Exact, because with no gravity and no velocity the body has no reason to move at all.
    EXPECT_EQ(Find("Falling")->Transform().WorldPosition(), glm::vec3(0.f));
    engine->LoadScene(0);
    // The load is carried out by this frame, so gravity and the entities are looked at only
    // afterwards, and "Falling" is found anew.
    Step();
    EXPECT_EQ(World().Gravity(), Physics3DWorld::DefaultGravity());
    Steps(20);
    EXPECT_LT(Find("Falling")->Transform().WorldPosition().y, -0.5f);
}

TEST_F(Rigidbody3DTest, BodiesOfDestroyedAndInactiveEntitiesLeaveTheWorld) {
    StartScene([](SceneBuilder& s) {
        Box(s, "A", {0, 0, 0});
        Box(s, "B", {5, 0, 0});
    });
    Steps(1);
    EXPECT_EQ(World().ObjectCount(), 2);
    engine->Destroy(*Find("A"));
    Entity* b = Find("B");
    b->SetActive(false);
    Steps(1);
    EXPECT_EQ(World().ObjectCount(), 0);
    // Measured rather than assumed: B has already fallen slightly in the first step.
    const glm::vec3 parked = b->Transform().WorldPosition();
    Steps(10);
    EXPECT_EQ(b->Transform().WorldPosition(), parked) << "an inactive body does not fall";
    b->SetActive(true);
    Steps(10);
    EXPECT_EQ(World().ObjectCount(), 1);
    EXPECT_LT(b->Transform().WorldPosition().y, parked.y);
}

TEST_F(Rigidbody3DTest, AddingAndRemovingARigidbodyHandsTheCollidersOver) {
    StartScene([](SceneBuilder& s) {
        Entity& crate = s.Create("Crate");
        crate.Transform().SetLocalPosition({0, 5, 0});
        crate.Add<BoxCollider3D>();
        Entity& lid = s.Create("Lid", &crate);
        lid.Transform().SetLocalPosition({0, 0.6f, 0});
        lid.Add<BoxCollider3D>().size = {1, 0.2f, 1};
    });
    Entity* crate = Find("Crate");
    Steps(10);
    EXPECT_EQ(crate->Transform().WorldPosition(), glm::vec3(0, 5, 0)) << "static without a body";
    // Without a rigidbody each collider is a static object of its own.
    EXPECT_EQ(World().ObjectCount(), 2);
    Rigidbody3D& rb = crate->Add<Rigidbody3D>();
    // Both colliders, the child's included, must name the new body at once, before any step; the
    // merge into one object is checked after stepping.
    EXPECT_EQ(crate->Get<BoxCollider3D>()->AttachedRigidbody(), &rb);
    EXPECT_EQ(Find("Lid")->Get<BoxCollider3D>()->AttachedRigidbody(), &rb);
    Steps(25);
    EXPECT_EQ(World().ObjectCount(), 1) << "one compound body";
    const float fallen = crate->Transform().WorldPosition().y;
    EXPECT_LT(fallen, 4.f);
    EXPECT_NEAR(Find("Lid")->Transform().WorldPosition().y, fallen + 0.6f, 1e-4f);
    // Destroys the component, not the entity. The reference rb must not be used after this.
    engine->Destroy(rb);
    Step();
    Steps(10);
    EXPECT_EQ(crate->Get<BoxCollider3D>()->AttachedRigidbody(), nullptr);
    EXPECT_EQ(World().ObjectCount(), 2);
    // The crate was moving at about 4.9 units a second, 0.1 a step, so the tolerance leaves room
    // for a step or two before the body is gone.
    EXPECT_NEAR(crate->Transform().WorldPosition().y, fallen, 0.25f) << "static again where it was";
    const float parked = crate->Transform().WorldPosition().y;
    Steps(10);
    EXPECT_EQ(crate->Transform().WorldPosition().y, parked);
}

TEST_F(Rigidbody3DTest, ClonesOfATemplateSimulateOnTheirOwn) {
    Entity* piece = nullptr;
    StartScene([&piece](SceneBuilder& s) {
        piece = &s.Template("Piece");
        piece->Add<BoxCollider3D>();
        piece->Add<Rigidbody3D>().isKinematic = true;
    });
    Steps(1);
    EXPECT_EQ(World().ObjectCount(), 0) << "templates stay out of the world";
    Entity& first = engine->Clone(*piece, glm::vec3(0, 0, 0));
    // Cloned from a clone, so the kinematic setting has to survive two copies.
    Entity& second = engine->Clone(first, glm::vec3(3, 0, 0));
    Steps(1);
    // Only the second clone is released; if the two shared settings or a body, the first would not
    // stay exactly at the origin.
    second.Get<Rigidbody3D>()->isKinematic = false;
    Steps(25);
    EXPECT_EQ(first.Transform().WorldPosition(), glm::vec3(0.f));
    EXPECT_LT(second.Transform().WorldPosition().y, -0.5f);
    EXPECT_EQ(World().ObjectCount(), 2);
}

}  // namespace
}  // namespace pel::test
