// Bodies: the simulated switch, forces and impulses, time scale, and the entity-body sync.
#include "tests/platform/physics2d/physics2d_fixture.h"

namespace pel::test {
namespace {

using Bodies2D = Physics2DTest;

// The held ball is checked in three ways while it is off: its position, its contacts and the world
// queries. It is then switched on to show that its stored state survived.
TEST_F(Bodies2D, BodyWithSimulatedOffNeitherMovesNorCollidesAndResumesWhenSwitchedOn) {
    StartScene([](SceneBuilder& s) {
        Box(s, "Ground", {0.f, 0.f}, {10.f, 1.f});
        auto& held = Ball(s, "Held", {0.f, 3.f});
        held.Add<EventLog>();
        held.Get<Rigidbody2D>()->SetSimulated(false);
        // Falls through the spot where the held ball hangs.
        Ball(s, "Dropped", {0.f, 6.f}).Add<EventLog>();
    });
    // Set while the body is off, this velocity must be kept without moving the ball; it shows only
    // after the switch below.
    Get<Rigidbody2D>("Held").SetVelocity({1.f, 0.f});
    StepPhysics(100);
    EXPECT_EQ(Pos("Held"), glm::vec2(0.f, 3.f));
    EXPECT_TRUE(Get<EventLog>("Held").contacts.empty());
    // A single contact, and that with the ground, shows that the dropped ball met nothing on its
    // way past the held one.
    ASSERT_EQ(Get<EventLog>("Dropped").contacts.size(), 1u);
    EXPECT_EQ(Get<EventLog>("Dropped").contacts[0].otherEntity.Get(), Find("Ground"));
    EXPECT_EQ(World().OverlapPoint({0.f, 3.f}), nullptr) << "queries do not see it either";

    Get<Rigidbody2D>("Held").SetSimulated(true);
    StepPhysics(10);
    // Ten steps of 0.02 s at 1 m/s carry the ball about 0.2 m, so 0.15 leaves some room.
    EXPECT_GT(Pos("Held").x, 0.15f) << "it kept its velocity";
    EXPECT_LT(Pos("Held").y, 3.f);
    StepPhysics(100);
    // The count is a lower bound because the held ball drifts only about 0.6 m while falling, and
    // so may also touch the dropped ball resting at x = 0.
    EXPECT_GE(Get<EventLog>("Held").contacts.size(), 1u);
}

TEST_F(Bodies2D, InactiveEntityTakesItsBodyOutOfTheWorld) {
    StartScene([](SceneBuilder& s) {
        Box(s, "Ground", {0.f, 0.f}, {10.f, 1.f});
        Ball(s, "Ball", {0.f, 3.f});
    });
    Find("Ball")->SetActive(false);
    // These 50 steps last one second, and a free ball would cover the 2 m down to the ground in
    // about 0.64 s.
    StepPhysics(50);
    EXPECT_EQ(Pos("Ball"), glm::vec2(0.f, 3.f));
    // The ground goes out before the ball comes back, so the ball never has a solid ground to land
    // on. With one it would rest at y = 1.
    Find("Ground")->SetActive(false);
    Find("Ball")->SetActive(true);
    StepPhysics(100);
    EXPECT_LT(Pos("Ball").y, -1.f) << "an inactive ground holds nothing up";
}

// Applies a force (or an impulse) once, in the given hook, and records the velocity around it.
class Pusher : public Component {
public:
    glm::vec2 push{0.f};
    ForceMode2D mode = ForceMode2D::Force;
    bool inFrameTick = false;
    // Counts physics ticks and so tells which step a velocity sample belongs to.
    int ticks = 0;
    glm::vec2 before{0.f}, afterCall{0.f}, afterStep{0.f}, afterTwoSteps{0.f};
    void PhysicsTick() override {
        auto* rb = GetEntity().Get<Rigidbody2D>();
        ++ticks;
        if (ticks == 1 && !inFrameTick) Push(*rb);
        // A tick runs before its own step is solved. A push made in tick 1 therefore shows its
        // effect in tick 2, and tick 3 shows whether anything was still acting during the second
        // step.
        if (ticks == 2) afterStep = rb->Velocity();
        if (ticks == 3) afterTwoSteps = rb->Velocity();
    }
    void FrameTick() override {
        // The test on ticks confines this push to the time before the first physics tick, so the
        // samples taken in ticks 2 and 3 keep their meaning.
        if (inFrameTick && ticks == 0) Push(*GetEntity().Get<Rigidbody2D>());
    }
    void Push(Rigidbody2D& rb) {
        // The velocity is read right before and right after the call, with no step between, which
        // separates an immediate change from one that waits for the solver.
        before = rb.Velocity();
        rb.AddForce(push, mode);
        afterCall = rb.Velocity();
    }
};

TEST_F(Bodies2D, ContinuousForceActsOverOneStepAndAnImpulseAtOnce) {
    struct Case {
        const char* what;
        float mass;
        glm::vec2 push;
        ForceMode2D mode;
        bool inFrameTick;
    };
    // The scene is started afresh for each case, so every ship begins at rest with its own Pusher
    // counting from zero.
    for (Case c : {Case{"force, 1 kg", 1.f, {10.f, 0.f}, ForceMode2D::Force, false},
                   Case{"force, 4 kg", 4.f, {0.f, 980.f}, ForceMode2D::Force, false},
                   Case{"force added in a frame tick", 2.f, {-50.f, 20.f}, ForceMode2D::Force, true},
                   Case{"impulse, 1 kg", 1.f, {3.f, 0.f}, ForceMode2D::Impulse, false},
                   Case{"impulse, 0.5 kg", 0.5f, {0.f, -2.f}, ForceMode2D::Impulse, false}}) {
        StartScene([c](SceneBuilder& s) {
            auto& e = Ball(s, "Ship", {0.f, 0.f});
            auto& rb = *e.Get<Rigidbody2D>();
            // Without gravity the push is the only thing that changes the velocity.
            rb.SetGravityScale(0.f);
            rb.SetMass(c.mass);
            auto& p = e.Add<Pusher>();
            p.push = c.push;
            p.mode = c.mode;
            p.inFrameTick = c.inFrameTick;
        });
        StepPhysics(4);
        auto& p = Get<Pusher>("Ship");
        EXPECT_FLOAT_EQ(Get<Rigidbody2D>("Ship").Mass(), c.mass) << c.what;
        if (c.mode == ForceMode2D::Impulse) {
            // An impulse changes velocity by impulse / mass inside the call: 3 on 1 kg gives 3
            // m/s, and -2 on 0.5 kg gives -4 m/s.
            glm::vec2 dv = c.push / c.mass;
            EXPECT_NEAR(p.afterCall.x - p.before.x, dv.x, 1e-5f) << c.what;
            EXPECT_NEAR(p.afterCall.y - p.before.y, dv.y, 1e-5f) << c.what;
            // This compares with dv itself and not with a difference, which works because the ship
            // starts at rest.
            EXPECT_NEAR(p.afterTwoSteps.x, dv.x, 1e-5f) << c.what;
            continue;
        }
        EXPECT_EQ(p.afterCall, p.before) << c.what << ": a force waits for the step";
        // A force changes velocity by force / mass times the 0.02 s step: 980 on 4 kg gives 4.9
        // m/s, and -50 on 2 kg gives -0.5 m/s.
        glm::vec2 dv = c.push / c.mass * 0.02f;
        EXPECT_NEAR(p.afterStep.x - p.before.x, dv.x, 1e-4f) << c.what;
        EXPECT_NEAR(p.afterStep.y - p.before.y, dv.y, 1e-4f) << c.what;
        EXPECT_NEAR(p.afterTwoSteps.x, p.afterStep.x, 1e-6f) << c.what << ": the force is spent after one step";
        EXPECT_NEAR(p.afterTwoSteps.y, p.afterStep.y, 1e-6f) << c.what;
    }
}

TEST_F(Bodies2D, TimeScaleZeroFreezesTheWorldAndTwoDoublesItsPace) {
    StartScene([](SceneBuilder& s) { Ball(s, "Ball", {0.f, 100.f}); });
    StepPhysics(5);
    glm::vec2 at = Pos("Ball");
    glm::vec2 v = Get<Rigidbody2D>("Ball").Velocity();
    engine->GetTime().SetTimeScale(0.f);
    // Step counts frames and Steps counts physics steps. The count is kept here so that the frozen
    // frames can be shown to add none.
    int steps = Steps();
    Step(60);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Pos("Ball"), at);
    EXPECT_EQ(Get<Rigidbody2D>("Ball").Velocity(), v);

    engine->GetTime().SetTimeScale(1.f);
    Step(60);
    int atOne = Steps() - steps;
    engine->GetTime().SetTimeScale(2.f);
    Step(60);
    // Steps keeps counting from the start, so the steps taken before the freeze and those at scale
    // 1 are both taken off.
    int atTwo = Steps() - steps - atOne;
    EXPECT_NEAR(atOne, 50, 1);
    EXPECT_NEAR(atTwo, 100, 1);
    // n steps of 0.02 s from rest fall g dt^2 n (n + 1) / 2, whatever the frames were.
    float n = static_cast<float>(Steps());
    // Each step adds g dt to the speed before it moves the ball, so step k drops it by k g dt^2.
    // About 155 steps make a fall of some 47.4 m and leave the ball near y = 52.6.
    EXPECT_NEAR(Pos("Ball").y, 100.f - 9.81f * 0.02f * 0.02f * n * (n + 1.f) * 0.5f, 0.01f);
}

TEST_F(Bodies2D, MovingAnEntityInCodeMovesItsBody) {
    StartScene([](SceneBuilder& s) {
        Box(s, "Crate", {0.f, 0.f}, {1.f, 1.f});
        auto& ball = Ball(s, "Ball", {0.f, 10.f});
        ball.Get<Rigidbody2D>()->SetGravityScale(0.f);
        ball.Get<Rigidbody2D>()->SetVelocity({1.f, 0.f});
    });
    StepPhysics(2);
    // A static collider moved by its transform.
    Find("Crate")->Transform().SetLocalPosition({5.f, 0.f, 0.f});
    // No step runs between the move and this query, so the query itself must already see the new
    // transform.
    EXPECT_EQ(World().OverlapPoint({0.f, 0.f}), nullptr);
    EXPECT_EQ(World().OverlapPoint({5.f, 0.f}), Find("Crate")->Get<BoxCollider2D>());
    // Turned by its transform: a point just past a side's middle is inside only when turned.
    glm::vec2 corner{5.f + 0.6f, 0.f};
    // The crate reaches 0.5 from its centre along x, so a point at 0.6 is outside. Turned by 45
    // degrees its corner lies on that axis at about 0.707, and the point is inside.
    EXPECT_EQ(World().OverlapPoint(corner), nullptr);
    Find("Crate")->Transform().SetLocalAngleZ(45.f);
    EXPECT_NE(World().OverlapPoint(corner), nullptr);
    // A dynamic body teleported keeps its velocity and goes on from the new place.
    Find("Ball")->Transform().SetLocalPosition({-20.f, 10.f, 0.f});
    StepPhysics(50);
    // Fifty steps are one second, so at 1 m/s the ball ends 1 m to the right of where it was put.
    EXPECT_NEAR(Pos("Ball").x, -20.f + 1.f, 0.03f);
    EXPECT_NEAR(Pos("Ball").y, 10.f, 1e-4f);
    EXPECT_EQ(Get<Rigidbody2D>("Ball").Velocity(), glm::vec2(1.f, 0.f));
}

TEST_F(Bodies2D, BodyOnAMovingParentFollowsItAndBodiesMoveTheirEntities) {
    StartScene([](SceneBuilder& s) {
        auto& racket = s.Create("Racket");
        auto& ball = s.Create("RidingBall", &racket);
        ball.Transform().SetLocalPosition({0.f, 1.f, 0.f});
        // With simulation off the physics does not move the ball, so its place comes from the
        // parent's transform.
        ball.Add<Rigidbody2D>().SetSimulated(false);
        ball.Add<CircleCollider2D>().SetRadius(0.25f);
        Box(s, "Brick", {3.f, 5.f}, {1.f, 1.f});
    });
    Find("Racket")->Transform().SetLocalPosition({3.f, 0.f, 0.f});
    StepPhysics(3);
    // The racket at (3, 0) plus the ball's local offset (0, 1) gives (3, 1), read from the body
    // and not from the entity.
    EXPECT_EQ(Get<Rigidbody2D>("RidingBall").Position(), glm::vec2(3.f, 1.f));
    // Launched: it leaves the racket and flies up into the brick.
    auto* ball = Find("RidingBall");
    // Detaching has to keep the world position (3, 1): the brick spans x from 2.5 to 3.5, and a
    // ball put back at x = 0 would fly past it.
    ball->SetParent(nullptr);
    ball->Add<EventLog>();
    auto& rb = *ball->Get<Rigidbody2D>();
    rb.SetGravityScale(0.f);
    rb.SetSimulated(true);
    rb.SetVelocity({0.f, 10.f});
    // The ball has 3.25 m to go until its top meets the brick's underside at y = 4.5. Forty steps
    // at 10 m/s would cover 8 m, so the brick must have stopped it.
    StepPhysics(40);
    ASSERT_EQ(Get<EventLog>("RidingBall").contacts.size(), 1u);
    EXPECT_NEAR(Pos("RidingBall").y, 4.5f - 0.25f, 0.02f);
}

TEST_F(Bodies2D, ColliderSizeFollowsTheLossyScale) {
    StartScene([](SceneBuilder& s) {
        auto& parent = s.Create("Parent");
        parent.Transform().SetLocalScale({2.f, 2.f, 1.f});
        auto& planet = s.Create("Planet", &parent);
        planet.Transform().SetLocalScale({1.5f, 1.5f, 1.f});
        planet.Add<CircleCollider2D>().SetRadius(1.f);
    });
    // The scales multiply down the hierarchy: parent 2 times child 1.5 times radius 1 gives 3.
    EXPECT_FLOAT_EQ(Get<CircleCollider2D>("Planet").WorldRadius(), 3.f);
    EXPECT_NE(World().OverlapPoint({2.9f, 0.f}), nullptr);
    EXPECT_EQ(World().OverlapPoint({3.1f, 0.f}), nullptr);
    // The world radius becomes 2 * 0.5 = 1, and the next two queries probe just outside and just
    // inside it without a step between.
    Find("Planet")->Transform().SetLocalScale({0.5f, 0.5f, 1.f});
    EXPECT_EQ(World().OverlapPoint({1.1f, 0.f}), nullptr);
    EXPECT_NE(World().OverlapPoint({0.9f, 0.f}), nullptr);
    // A zero scale takes the shape out of the world until it grows again.
    Find("Planet")->Transform().SetLocalScale({0.f, 0.f, 1.f});
    EXPECT_EQ(World().OverlapPoint({0.f, 0.f}), nullptr);
    Find("Planet")->Transform().SetLocalScale({1.f, 1.f, 1.f});
    EXPECT_NE(World().OverlapPoint({1.9f, 0.f}), nullptr);
    // Passing through a zero scale must not log an error either.
    EXPECT_FALSE(Logged("[error]"));
}

TEST_F(Bodies2D, KinematicMovePositionArrivesInOneStepAndPushesWhatItMeets) {
    StartScene([](SceneBuilder& s) {
        Box(s, "Ground", {0.f, -0.5f}, {40.f, 1.f});
        auto& pusher = Box(s, "Pusher", {0.f, 0.5f}, {1.f, 1.f});
        pusher.Add<Rigidbody2D>().SetType(Rigidbody2D::BodyType::Kinematic);
        // The ball's left side is at x = 1 and the pusher's right side at 0.5, so the first moves
        // close a gap of 0.5 and the later ones push.
        Ball(s, "Ball", {1.5f, 0.5f});
    });
    StepPhysics(5);
    auto& rb = Get<Rigidbody2D>("Pusher");
    for (int i = 1; i <= 20; ++i) {
        // Each target is 0.1 m further on, so the body must cover that distance within the single
        // step that follows.
        rb.MovePosition({0.1f * static_cast<float>(i), 0.5f});
        StepPhysics(1);
        ASSERT_NEAR(Pos("Pusher").x, 0.1f * static_cast<float>(i), 1e-5f);
    }
    EXPECT_EQ(rb.Velocity(), glm::vec2(0.f)) << "its own velocity is left as it was";
    // The pusher ends at x = 2 with its face at 2.5. The ball's centre must be beyond that face,
    // less a margin of 0.05.
    EXPECT_GT(Pos("Ball").x, 2.f + 0.5f - 0.05f) << "the ball was pushed ahead of the box";
}

TEST_F(Bodies2D, GravityIsPerSceneAndStartsFromTheDefaultOnEveryLoad) {
    BuildList l;
    l.Add({0, "Low", "scenes/Low", [](SceneBuilder& s) {
               // Gravity is set while the scene is being built, so a load must reset it to the
               // default before the builder runs, or this value would be lost.
               s.GetEngine().System<Physics2DWorld>().SetGravity({0.f, -2.f});
               Ball(s, "Ball", {0.f, 0.f});
           }});
    l.Add({1, "Plain", "scenes/Plain", [](SceneBuilder& s) { Ball(s, "Ball", {0.f, 0.f}); }});
    Start(std::move(l), 0);
    EXPECT_EQ(World().Gravity(), glm::vec2(0.f, -2.f));
    engine->LoadSceneNow(1);
    // The second scene sets no gravity, so the value of the first one would still be here if
    // loading did not reset it.
    EXPECT_EQ(World().Gravity(), Physics2DWorld::kDefaultGravity);
    engine->LoadSceneNow(0);
    EXPECT_EQ(World().Gravity(), glm::vec2(0.f, -2.f));
    Step(60);
    // Sixty frames hold about 50 steps of 0.02 s, which gives -2 m/s; one step more or less
    // changes that by 0.04, inside the tolerance.
    EXPECT_NEAR(Get<Rigidbody2D>("Ball").Velocity().y, -2.f * 0.02f * 50.f, 0.05f);
}

// Holds the reference through which the test reaches the template once the scene has been built.
class Spawner : public Component {
public:
    Ref<Entity> prefab;
};

TEST_F(Bodies2D, ClonesOfATemplateGetBodiesOfTheirOwnWithTheTemplatesSettings) {
    StartScene([](SceneBuilder& s) {
        auto& t = s.Template("BallTemplate");
        t.Add<Rigidbody2D>([](Rigidbody2D& rb) {
            rb.SetGravityScale(0.f);
            rb.SetVelocity({0.f, 2.f});
        });
        t.Add<CircleCollider2D>().SetRadius(0.5f);
        s.Create("Spawner").Add<Spawner>().prefab = &t;
    });
    // Counted before cloning, so whatever the template itself adds to the count cancels out.
    int bodies = World().BodyCount();
    Entity& prefab = *Get<Spawner>("Spawner").prefab;
    Entity& a = engine->Clone(prefab, glm::vec3(0.f, 0.f, 0.f));
    Entity& b = engine->Clone(prefab, glm::vec3(5.f, 0.f, 0.f));
    // Both bodies must exist as soon as Clone returns, with no step run yet.
    EXPECT_EQ(World().BodyCount(), bodies + 2);
    EXPECT_NE(a.Get<Rigidbody2D>(), b.Get<Rigidbody2D>());
    StepPhysics(50);
    // The velocity of 2 m/s from the template moves each clone up 2 m in 50 steps. They are 5 m
    // apart with a radius of 0.5, so they do not touch.
    EXPECT_NEAR(a.Transform().WorldPosition().y, 2.f, 1e-3f);
    EXPECT_NEAR(b.Transform().WorldPosition().x, 5.f, 1e-5f);
    EXPECT_NEAR(b.Transform().WorldPosition().y, 2.f, 1e-3f);
    EXPECT_EQ(prefab.Transform().WorldPosition(), glm::vec3(0.f)) << "the template stays out of the world";
}

// An interface system that makes a body from a click, before anything else made one.
struct SpawningSystem : EngineSystem {
    explicit SpawningSystem(Engine& e) : engine(e) {}
    int Order() const override { return -5; }
    void AfterInput() override {
        // The hook comes round again in later frames, and this flag keeps it to one spawned
        // entity.
        if (done) return;
        done = true;
        auto& e = engine.CreateEntity("Spawned");
        e.Add<Rigidbody2D>();
        e.Add<CircleCollider2D>();
    }
    Engine& engine;
    bool done = false;
};
// Overrides no hook; it stands in the engine's set of systems beside the one that spawns.
struct IdleSystem : EngineSystem {
    explicit IdleSystem(Engine&) {}
};

TEST_F(Bodies2D, FirstBodyMadeInsideAnotherSystemsHookIsSafe) {
    BuildList l;
    // The scene builds nothing, so the first body comes from the AfterInput hook, while the engine
    // is running its systems.
    l.Add({0, "Empty", "scenes/Empty", [](SceneBuilder&) {}});
    Start(std::move(l));
    engine->System<IdleSystem>();
    engine->System<SpawningSystem>();
    Step(10);
    ASSERT_NE(Find("Spawned"), nullptr);
    // Ten frames are about 0.17 s, time enough for gravity to take the ball below zero if its body
    // really joined the simulation.
    EXPECT_LT(Find("Spawned")->Transform().WorldPosition().y, 0.f);
}

}  // namespace
}  // namespace pel::test
