// Contact and overlap begins: who gets them, what they carry, and handlers that change the world.
#include <cmath>

#include "tests/platform/physics2d/physics2d_fixture.h"

namespace pel::test {
namespace {

using Contacts2D = Physics2DTest;

// The ball falls 2 m, from y = 3 to its resting height of 1, in about 32 steps. The other steps
// leave it lying there, so a count of one also shows that a lasting contact is not reported again.
TEST_F(Contacts2D, BallDroppedOnABoxReportsOneBeginOnEachSideWithOpposedNormalsAndVelocities) {
    StartScene([](SceneBuilder& s) {
        Box(s, "Ground", {0.f, 0.f}, {10.f, 1.f}).Add<EventLog>();
        Ball(s, "Ball", {0.f, 3.f}).Add<EventLog>();
    });
    StepPhysics(150);
    auto& ball = Get<EventLog>("Ball");
    auto& ground = Get<EventLog>("Ground");
    ASSERT_EQ(ball.contacts.size(), 1u);
    ASSERT_EQ(ground.contacts.size(), 1u);
    EXPECT_TRUE(ball.overlaps.empty());

    const Contact& b = ball.contacts[0];
    EXPECT_NEAR(b.normal.x, 0.f, 1e-4f);
    EXPECT_NEAR(b.normal.y, 1.f, 1e-4f) << "from the box toward the ball";
    // Fallen 2 m: about 6.3 m/s at impact, measured before the solver stopped the ball.
    float impact = std::sqrt(2.f * 9.81f * 2.f);
    // The tolerance covers stepping: each step changes the speed by about 0.2 m/s, and the impact
    // falls somewhere within one.
    EXPECT_NEAR(b.relativeVelocity.y, impact, 0.4f) << "the box's velocity minus the ball's points up";
    EXPECT_EQ(b.otherEntity.Get(), Find("Ground"));
    EXPECT_EQ(b.otherCollider.Get(), Find("Ground")->Get<BoxCollider2D>());
    EXPECT_TRUE(b.otherBody.Empty()) << "the ground has no Rigidbody2D";
    EXPECT_EQ(b.ownCollider.Get(), Find("Ball")->Get<CircleCollider2D>());
    ASSERT_GE(b.pointCount, 1);
    EXPECT_NEAR(b.points[0].x, 0.f, 0.05f);
    // The touching point lies on the top face of the box, at half its height of 1.
    EXPECT_NEAR(b.points[0].y, 0.5f, 0.05f);

    const Contact& g = ground.contacts[0];
    EXPECT_NEAR(g.normal.y, -1.f, 1e-4f) << "from the ball toward the box";
    EXPECT_NEAR(g.relativeVelocity.y, -impact, 0.4f) << "the ball's velocity minus the box's points down";
    EXPECT_EQ(g.otherEntity.Get(), Find("Ball"));
    EXPECT_EQ(g.otherBody.Get(), Find("Ball")->Get<Rigidbody2D>());

    EXPECT_NEAR(Pos("Ball").y, 1.f, 0.02f) << "the entity rests where its body rests";
}

TEST_F(Contacts2D, NormalOnTheMovingBodyPointsBackAgainstItsTravel) {
    struct Case {
        glm::vec2 velocity;
        glm::vec2 normal;
    };
    for (Case c : {Case{{8.f, 0.f}, {-1.f, 0.f}}, Case{{-8.f, 0.f}, {1.f, 0.f}}, Case{{0.f, 8.f}, {0.f, -1.f}},
                   Case{{0.f, -8.f}, {0.f, 1.f}}}) {
        StartScene([c](SceneBuilder& s) {
            // The wall stands half a second of travel away, along the direction of flight. For (8,
            // 0) it is centred on (4, 0), which leaves a gap of 3.25 m that the ball crosses in
            // about 21 of the 40 steps.
            Box(s, "Wall", c.velocity * 0.5f, {1.f, 1.f});
            auto& ball = Ball(s, "Ball", {0.f, 0.f}, 0.25f);
            ball.Add<EventLog>();
            auto& rb = *ball.Get<Rigidbody2D>();
            rb.SetGravityScale(0.f);
            rb.SetVelocity(c.velocity);
        });
        StepPhysics(40);
        auto& log = Get<EventLog>("Ball");
        ASSERT_EQ(log.contacts.size(), 1u) << c.velocity.x << "," << c.velocity.y;
        EXPECT_NEAR(log.contacts[0].normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(log.contacts[0].normal.y, c.normal.y, 1e-4f);
        glm::vec2 rel(log.contacts[0].relativeVelocity);
        // With the wall at rest the relative velocity should be minus the ball's, so both products
        // come to 64 for a speed of 8. A wrong sign would give -64.
        EXPECT_NEAR(glm::dot(rel, -c.velocity), glm::dot(c.velocity, c.velocity), 1e-2f)
            << "a static wall minus the ball is the ball's velocity reversed";
    }
}

TEST_F(Contacts2D, TriggerReportsOverlapBeginOnceOnEntryAndNeverAContact) {
    StartScene([](SceneBuilder& s) {
        Box(s, "Ground", {0.f, 0.f}, {10.f, 1.f});
        auto& zone = Box(s, "Zone", {0.f, 3.f}, {4.f, 2.f});
        // The zone spans y from 2 to 4, so the ball enters it from above, crosses it and leaves it
        // before it reaches the ground.
        zone.Get<BoxCollider2D>()->SetTrigger(true);
        zone.Add<EventLog>();
        Ball(s, "Ball", {0.f, 6.f}).Add<EventLog>();
    });
    StepPhysics(200);
    auto& zone = Get<EventLog>("Zone");
    auto& ball = Get<EventLog>("Ball");
    // The ball stays inside for many steps and then leaves, yet just the entry may be counted.
    ASSERT_EQ(zone.overlaps.size(), 1u);
    EXPECT_TRUE(zone.contacts.empty());
    EXPECT_EQ(zone.overlaps[0].otherEntity.Get(), Find("Ball"));
    EXPECT_EQ(zone.overlaps[0].otherBody.Get(), Find("Ball")->Get<Rigidbody2D>());
    // The ball's own collider is solid, and it still gets the overlap because the other side is a
    // trigger.
    ASSERT_EQ(ball.overlaps.size(), 1u);
    EXPECT_EQ(ball.overlaps[0].otherEntity.Get(), Find("Zone"));
    ASSERT_EQ(ball.contacts.size(), 1u) << "only the ground is solid";
    EXPECT_EQ(ball.contacts[0].otherEntity.Get(), Find("Ground"));
    EXPECT_NEAR(Pos("Ball").y, 1.f, 0.02f) << "the trigger did not hold the ball up";
}

TEST_F(Contacts2D, TriggerSwitchedOnAtRunTimeLetsTheBodyFallThrough) {
    StartScene([](SceneBuilder& s) {
        Box(s, "Ground", {0.f, 0.f}, {10.f, 1.f});
        Ball(s, "Ball", {0.f, 1.5f});
    });
    StepPhysics(60);
    // The ball must be lying on the ground first, so that the switch below has to end a contact
    // that already exists.
    ASSERT_NEAR(Pos("Ball").y, 1.f, 0.02f);
    Get<CircleCollider2D>("Ball").SetTrigger(true);
    StepPhysics(60);
    // In 1.2 s a free ball falls about 7 m, while one still held up would stay at 1.
    EXPECT_LT(Pos("Ball").y, -2.f);
}

TEST_F(Contacts2D, ColliderOnAChildReportsToItsOwnEntityAndToTheBodyEntity) {
    StartScene([](SceneBuilder& s) {
        Box(s, "Ground", {0.f, 0.f}, {10.f, 1.f});
        auto& bird = s.Create("Bird");
        bird.Transform().SetLocalPosition({0.f, 3.f, 0.f});
        // The body sits on the parent and the only collider on the child, so one touch concerns
        // two entities, each with its own log.
        bird.Add<Rigidbody2D>();
        bird.Add<EventLog>();
        auto& shape = s.Create("Shape", &bird);
        shape.Transform().SetLocalPosition({1.f, 0.f, 0.f});
        shape.Add<CircleCollider2D>().SetRadius(0.5f);
        shape.Add<EventLog>();
    });
    StepPhysics(150);
    EXPECT_EQ(Get<EventLog>("Shape").contacts.size(), 1u);
    ASSERT_EQ(Get<EventLog>("Bird").contacts.size(), 1u);
    // Bird has no collider of its own, so the contact it receives must name the child's.
    EXPECT_EQ(Get<EventLog>("Bird").contacts[0].ownCollider.Get(), Find("Shape")->Get<CircleCollider2D>());
    // The child's local y is 0, so parent and circle share the height 0.5 + 0.5 = 1 as long as the
    // body does not turn.
    EXPECT_NEAR(Pos("Bird").y, 1.f, 0.02f) << "the child's circle holds the parent's body up";
    EXPECT_NEAR(Pos("Shape").x, 1.f, 1e-3f);
}

TEST_F(Contacts2D, DisabledComponentGetsNoEventsWhileItsNeighboursDo) {
    StartScene([](SceneBuilder& s) {
        Box(s, "Ground", {0.f, 0.f}, {10.f, 1.f});
        auto& ball = Ball(s, "Ball", {0.f, 3.f});
        ball.Add<EventLog>();
        // A second log on the same entity, switched off, so the two differ in nothing but the
        // enabled flag.
        ball.Add<EventLog>().SetEnabled(false);
    });
    StepPhysics(150);
    auto& comps = Find("Ball")->Components();
    std::vector<EventLog*> logs;
    // Both logs have the same type, so the component list is walked to tell them apart. The checks
    // below rely on it keeping the order in which they were added.
    for (auto& c : comps)
        if (auto* l = dynamic_cast<EventLog*>(c.get())) logs.push_back(l);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0]->contacts.size(), 1u);
    EXPECT_TRUE(logs[1]->contacts.empty());
}

// Handlers that change the world -----------------------------------------------------------

class DestroyOther : public Component {
public:
    int calls = 0;
    void ContactBegin(const Contact& c) override {
        ++calls;
        // The reference is tested first because it may be empty. The destroy happens while the
        // contact is still being handed out, which is the case the test needs.
        if (c.otherEntity) GetEngine().Destroy(*c.otherEntity);
    }
};

class DestroySelf : public Component {
public:
    int calls = 0;
    void ContactBegin(const Contact&) override {
        // The count goes up before the destroy, so the handler touches nothing of its own
        // component afterwards.
        ++calls;
        GetEngine().Destroy(GetEntity());
    }
};

class SpawnOnContact : public Component {
public:
    bool spawned = false;
    void ContactBegin(const Contact&) override {
        // The spawned ball lands on this same ground and calls the handler again; without the flag
        // that landing would spawn another ball.
        if (spawned) return;
        spawned = true;
        auto& e = GetEngine().CreateEntity("Spawned");
        e.Transform().SetLocalPosition({0.f, 4.f, 0.f});
        e.Add<Rigidbody2D>();
        e.Add<CircleCollider2D>().SetRadius(0.25f);
        e.Add<EventLog>();
    }
};

TEST_F(Contacts2D, DestroyingTheOtherEntityInsideAHandlerIsSafe) {
    StartScene([](SceneBuilder& s) {
        Box(s, "Brick", {0.f, 0.f}, {10.f, 1.f}).Add<DestroyOther>();
        Ball(s, "Ball", {0.f, 3.f}).Add<EventLog>();
    });
    // Taken while the ball still exists, so the later count has to be one lower.
    int bodies = World().BodyCount();
    StepPhysics(150);
    EXPECT_EQ(Get<DestroyOther>("Brick").calls, 1);
    EXPECT_EQ(Find("Ball"), nullptr);
    EXPECT_EQ(World().BodyCount(), bodies - 1) << "the ball's body left the world";
    // The circle reaches down to y = 0.6 and the brick's top is at 0.5, so only a leftover ball
    // could be found here.
    EXPECT_EQ(World().OverlapCircle({0.f, 1.f}, 0.4f), nullptr);
}

TEST_F(Contacts2D, ReceiverDestroyedByAnEarlierHandlerGetsNoFurtherEvents) {
    // Three balls land on a platform in the same step; the platform's first handler destroys it.
    StartScene([](SceneBuilder& s) {
        Box(s, "Platform", {0.f, 0.f}, {10.f, 1.f}).Add<DestroySelf>();
        // Equal heights and sizes make the balls land in the same step, and the spacing of 3 m
        // keeps them from touching each other.
        for (int i = 0; i < 3; ++i) Ball(s, "Ball" + std::to_string(i), {-3.f + 3.f * i, 3.f}).Add<EventLog>();
    });
    StepPhysics(40);
    // The landing comes after about 32 steps, so 40 are enough for the handler to have run.
    ASSERT_EQ(Find("Platform"), nullptr);
    StepPhysics(60);
    for (int i = 0; i < 3; ++i) {
        std::string name = "Ball" + std::to_string(i);
        // Each ball must still hear of its own landing, though the first handler destroyed the
        // platform while events of the same step were being delivered.
        EXPECT_EQ(Get<EventLog>(name).contacts.size(), 1u) << name;
        EXPECT_LT(Pos(name).y, -2.f) << name << " falls once the platform is gone";
    }
}

TEST_F(Contacts2D, BodyCreatedInsideAHandlerJoinsTheWorld) {
    StartScene([](SceneBuilder& s) {
        Box(s, "Ground", {0.f, 0.f}, {10.f, 1.f}).Add<SpawnOnContact>();
        // Set off to x = -3 so that the entity spawned at x = 0 does not fall on it.
        Ball(s, "Ball", {-3.f, 3.f});
    });
    // Six seconds leave room for two falls in a row: the ball's, which triggers the spawn, and
    // then that of the spawned ball from y = 4.
    StepPhysics(300);
    ASSERT_NE(Find("Spawned"), nullptr);
    // The ground's top at 0.5 plus the spawned radius of 0.25 gives 0.75.
    EXPECT_NEAR(Pos("Spawned").y, 0.75f, 0.02f);
    EXPECT_EQ(Get<EventLog>("Spawned").contacts.size(), 1u);
}

// Layers -------------------------------------------------------------------------------------

TEST_F(Contacts2D, LayerMatrixAndColliderMasksDecideWhoMeets) {
    constexpr int kPlayer = 8;
    struct Case {
        const char* what;
        bool ignoreInMatrix;
        uint32_t groundMask;
        bool meets;
    };
    for (Case c : {Case{"both allow", false, Layers::kAll, true},
                   Case{"matrix ignores the pair", true, Layers::kAll, false},
                   Case{"ground's mask leaves out Player", false, ~Layers::Bit(kPlayer), false},
                   Case{"ground's mask holds only Player", false, Layers::Bit(kPlayer), true}}) {
        StartScene([c](SceneBuilder& s) {
            // Only the ground's mask is narrowed; the ball's is left alone, so one side's refusal
            // must be enough to keep the two apart.
            Box(s, "Ground", {0.f, 0.f}, {10.f, 1.f}).Get<BoxCollider2D>()->SetCollisionMask(c.groundMask);
            Ball(s, "Ball", {0.f, 3.f}).SetLayer(kPlayer);
        });
        // Written for true and for false alike, so that a pair ignored in one case is not carried
        // over into the next.
        World().IgnoreLayerCollision(kPlayer, 0, c.ignoreInMatrix);
        StepPhysics(100);
        // A ball that meets the ground rests at y = 1, and one that does not is far below zero
        // after two seconds, so the sign of y tells them apart.
        EXPECT_EQ(Pos("Ball").y > 0.f, c.meets) << c.what;
    }
}

TEST_F(Contacts2D, ChangingAnEntitysLayerTakesEffectOnTheNextStep) {
    StartScene([](SceneBuilder& s) {
        Box(s, "Ground", {0.f, 0.f}, {10.f, 1.f});
        Ball(s, "Ball", {0.f, 1.5f});
    });
    // The pair is ignored from the start, yet the ball still lands because it has not been put on
    // layer 8 yet.
    World().IgnoreLayerCollision(8, 0);
    StepPhysics(30);
    ASSERT_NEAR(Pos("Ball").y, 1.f, 0.02f);
    // The ball is resting on the ground at this moment, so the change must also end a contact that
    // is already under way.
    Find("Ball")->SetLayer(8);
    StepPhysics(60);
    EXPECT_LT(Pos("Ball").y, -1.f);
}

}  // namespace
}  // namespace pel::test
