// Triggers: overlap begin once per entry, exact shapes behind the broad phase, who receives the
// event, and changes made by the handlers.
#include "tests/platform/physics3d/physics3d_fixture.h"

namespace pel::test {
namespace {

class Trigger3DTest : public Physics3DTest {
protected:
    // A static 2 x 2 x 2 trigger box at the origin and a kinematic ball of radius 0.5.
    void StartBoxAndBall(glm::vec3 ballAt) {
        StartScene([ballAt](SceneBuilder& s) {
            Entity& zone = s.Create("Zone");
            zone.Add<BoxCollider3D>([](BoxCollider3D& b) {
                b.size = {2, 2, 2};
                b.isTrigger = true;
            });
            zone.Add<OverlapLog>();
            Entity& ball = s.Create("Ball");
            ball.Transform().SetLocalPosition(ballAt);
            ball.Add<SphereCollider3D>().radius = 0.5f;
            ball.Add<Rigidbody3D>().isKinematic = true;
            ball.Add<OverlapLog>();
        });
    }
    OverlapLog& ZoneLog() { return *Find("Zone")->Get<OverlapLog>(); }
    OverlapLog& BallLog() { return *Find("Ball")->Get<OverlapLog>(); }
    void PutBall(glm::vec3 p) { Find("Ball")->Transform().SetWorldPosition(p); }
};

TEST_F(Trigger3DTest, EnteringReportsOnceToBothSidesAndStayingReportsNothing) {
    StartBoxAndBall({5, 0, 0});
    Steps(5);
    EXPECT_EQ(ZoneLog().Count(), 0);
    PutBall({1.2f, 0, 0});  // 0.3 deep in the box
    Steps(1);
    ASSERT_EQ(ZoneLog().Count(), 1);
    ASSERT_EQ(BallLog().Count(), 1);
    const Overlap& z = ZoneLog().seen[0];
    EXPECT_EQ(z.otherEntity.Get(), Find("Ball"));
    EXPECT_EQ(z.otherCollider.Get(), Find("Ball")->Get<SphereCollider3D>());
    EXPECT_EQ(z.otherBody.Get(), Find("Ball")->Get<Rigidbody3D>());
    EXPECT_EQ(z.ownCollider.Get(), Find("Zone")->Get<BoxCollider3D>());
    const Overlap& b = BallLog().seen[0];
    EXPECT_EQ(b.otherEntity.Get(), Find("Zone"));
    EXPECT_TRUE(b.otherBody.Empty()) << "the zone is static";
    EXPECT_EQ(b.ownCollider.Get(), Find("Ball")->Get<SphereCollider3D>());
    // Moving about inside is one overlap.
    for (float x : {0.8f, 0.f, -0.6f, 0.3f}) {
        PutBall({x, 0, 0});
        Steps(3);
    }
    EXPECT_EQ(ZoneLog().Count(), 1);
    // Out and in again is a second one.
    PutBall({5, 0, 0});
    Steps(2);
    PutBall({0, 0, 0});
    Steps(2);
    EXPECT_EQ(ZoneLog().Count(), 2);
    EXPECT_EQ(BallLog().Count(), 2);
}

TEST_F(Trigger3DTest, BoxesThatMerelyOverlapDoNotCount) {
    // The ball's box overlaps the zone's box near its corner, the shapes do not touch:
    // 0.566 from the corner with a radius of 0.5.
    StartBoxAndBall({1.4f, 1.4f, 0});
    Steps(10);
    EXPECT_EQ(ZoneLog().Count(), 0);
    EXPECT_TRUE(Find("Ball")->Get<SphereCollider3D>()->Bounds().Intersects(Find("Zone")->Get<BoxCollider3D>()->Bounds()));
    PutBall({1.3f, 1.3f, 0});  // 0.424 from the corner: touching
    Steps(1);
    EXPECT_EQ(ZoneLog().Count(), 1);
}

TEST_F(Trigger3DTest, RotatedTriggerUsesItsRealShape) {
    // The zone turned 45 degrees about z: its corner points along +x to 1.414.
    StartBoxAndBall({1.95f, 0, 0});
    Find("Zone")->Transform().SetLocalEulerAngles({0, 0, 45});
    Steps(2);
    EXPECT_EQ(ZoneLog().Count(), 0) << "1.95 - 0.5 is beyond the corner at 1.414";
    PutBall({1.85f, 0, 0});
    Steps(2);
    EXPECT_EQ(ZoneLog().Count(), 1);
}

TEST_F(Trigger3DTest, TwoStaticCollidersNeverReport) {
    StartScene([](SceneBuilder& s) {
        Entity& board = s.Create("Board");
        board.Add<BoxCollider3D>().isTrigger = true;
        board.Add<OverlapLog>();
        Entity& marker = s.Create("Marker", &board);
        marker.Add<SphereCollider3D>().radius = 0.2f;  // no rigidbody on either side
        Entity& other = s.Create("OtherTrigger");
        other.Add<SphereCollider3D>().isTrigger = true;
        other.Add<OverlapLog>();
    });
    Steps(5);
    EXPECT_EQ(Find("Board")->Get<OverlapLog>()->Count(), 0);
    EXPECT_EQ(Find("OtherTrigger")->Get<OverlapLog>()->Count(), 0);
}

TEST_F(Trigger3DTest, FallingBodyEntersAStaticTriggerAndTheEventReachesItsBodyEntity) {
    // A dart-like body: the rigidbody on the root, the tip collider on a child.
    StartScene([](SceneBuilder& s) {
        Entity& board = s.Create("Board");
        board.Transform().SetLocalPosition({0, -3, 0});
        board.Add<BoxCollider3D>([](BoxCollider3D& b) {
            b.size = {4, 0.5f, 4};
            b.isTrigger = true;
        });
        board.Add<OverlapLog>();
        Entity& dart = s.Create("Dart");
        dart.Add<Rigidbody3D>();
        dart.Add<OverlapLog>();
        Entity& tip = s.Create("Tip", &dart);
        tip.Transform().SetLocalPosition({0, -0.4f, 0});
        tip.Add<SphereCollider3D>().radius = 0.1f;
        tip.Add<OverlapLog>();
    });
    Entity* dart = Find("Dart");
    EXPECT_EQ(Find("Tip")->Get<SphereCollider3D>()->AttachedRigidbody(), dart->Get<Rigidbody3D>());
    for (int i = 0; i < 100 && dart->Get<OverlapLog>()->Count() == 0; ++i) Steps(1);
    ASSERT_EQ(dart->Get<OverlapLog>()->Count(), 1);
    EXPECT_EQ(Find("Tip")->Get<OverlapLog>()->Count(), 1);
    EXPECT_EQ(Find("Board")->Get<OverlapLog>()->Count(), 1);
    EXPECT_EQ(Find("Board")->Get<OverlapLog>()->seen[0].otherCollider.Get(), Find("Tip")->Get<SphereCollider3D>());
    // The tip has just reached the top face (y = -2.75): it entered in this very step.
    const float tipY = Find("Tip")->Get<SphereCollider3D>()->WorldCenter().y;
    EXPECT_LT(tipY - 0.1f, -2.75f);
    EXPECT_GT(tipY - 0.1f, -2.75f - 0.2f);
    // The handler makes the body kinematic: it sticks.
    dart->Get<Rigidbody3D>()->isKinematic = true;
    Steps(1);
    const glm::vec3 stuck = dart->Transform().WorldPosition();
    Steps(20);
    EXPECT_EQ(dart->Transform().WorldPosition(), stuck);
    EXPECT_EQ(Find("Board")->Get<OverlapLog>()->Count(), 1);
}

TEST_F(Trigger3DTest, CompoundBodyReportsTheColliderThatEntered) {
    StartScene([](SceneBuilder& s) {
        Entity& zone = s.Create("Zone");
        zone.Transform().SetLocalPosition({3, 0, 0});
        zone.Add<BoxCollider3D>().isTrigger = true;
        zone.Add<OverlapLog>();
        Entity& body = s.Create("Body");
        body.Add<Rigidbody3D>([](Rigidbody3D& rb) { rb.useGravity = false; });
        body.Add<SphereCollider3D>([](SphereCollider3D& c) {
            c.radius = 0.25f;
            c.center = {-1, 0, 0};
        });
        body.Add<BoxCollider3D>([](BoxCollider3D& c) {
            c.size = {0.5f, 0.5f, 0.5f};
            c.center = {1, 0, 0};
        });
    });
    Steps(1);
    Find("Body")->Get<Rigidbody3D>()->SetVelocity({1, 0, 0});
    Steps(70);  // the leading box's face (x = 1.25) reaches the zone (x = 2.5) after 63 steps
    auto& log = *Find("Zone")->Get<OverlapLog>();
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.seen[0].otherCollider.Get(), Find("Body")->Get<BoxCollider3D>());
    Steps(100);  // the sphere's front (x = -0.75) gets there after 163
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.seen[1].otherCollider.Get(), Find("Body")->Get<SphereCollider3D>());
}

TEST_F(Trigger3DTest, HandlersMayDestroyEitherSide) {
    // Two zones overlap the ball in the same step; the first handler destroys the ball, so
    // the second zone's event is dropped, and the world lets go of the ball's body.
    StartScene([](SceneBuilder& s) {
        for (float x : {-0.5f, 0.5f}) {
            Entity& zone = s.Create("Zone");
            zone.Transform().SetLocalPosition({x, 0, 0});
            zone.Add<BoxCollider3D>().isTrigger = true;
            zone.Add<OverlapLog>().onOverlap = [](OverlapLog& self, const Overlap& o) {
                self.GetEngine().Destroy(*o.otherEntity);
            };
        }
        Entity& ball = s.Create("Ball");
        ball.Transform().SetLocalPosition({0, 5, 0});
        ball.Add<SphereCollider3D>().radius = 0.3f;
        ball.Add<Rigidbody3D>().isKinematic = true;
        ball.Add<OverlapLog>();
    });
    Steps(1);
    const int objects = World().ObjectCount();
    Find("Ball")->Transform().SetWorldPosition({0, 0, 0});
    Steps(1);
    int zoneEvents = 0;
    for (Entity* e : engine->RootEntities())
        if (auto* log = e->Get<OverlapLog>()) zoneEvents += log->Count();
    EXPECT_EQ(zoneEvents, 1);
    EXPECT_EQ(Find("Ball"), nullptr);
    Steps(2);
    EXPECT_EQ(World().ObjectCount(), objects - 1);
}

TEST_F(Trigger3DTest, HandlerDestroyingItsOwnEntityInTheMiddleOfASteppedFrameIsSafe) {
    // Several steps in one frame: the zone is destroyed by its handler in the first step of
    // the overlap; its event to the ball is then dropped (the ball would see an empty other
    // side), and the later steps of that frame neither report nor touch the zone again.
    int zoneEvents = 0;
    StartScene([&zoneEvents](SceneBuilder& s) {
        Entity& zone = s.Create("Zone");
        zone.Add<BoxCollider3D>([](BoxCollider3D& b) {
            b.isTrigger = true;
            b.size = {1, 1, 1};
        });
        zone.Add<OverlapLog>().onOverlap = [&zoneEvents](OverlapLog& self, const Overlap&) {
            ++zoneEvents;
            self.GetEngine().Destroy(self.GetEntity());
        };
        Entity& ball = s.Create("Ball");
        ball.Transform().SetLocalPosition({0, 3, 0});
        ball.Add<SphereCollider3D>().radius = 0.2f;
        ball.Add<Rigidbody3D>();  // falls through the zone
        ball.Add<OverlapLog>();
    });
    Ref<Entity> ball(Find("Ball"));
    engine->GetTime().SetTimeScale(4.f);  // three or four steps a frame
    for (int i = 0; i < 30; ++i) Step();
    ASSERT_TRUE(ball);
    EXPECT_LT(ball->Transform().WorldPosition().y, -1.f) << "fell through";
    EXPECT_EQ(zoneEvents, 1);
    EXPECT_EQ(ball->Get<OverlapLog>()->Count(), 0);
    EXPECT_EQ(Find("Zone"), nullptr);
    EXPECT_EQ(World().ObjectCount(), 1);
}

TEST_F(Trigger3DTest, TriggerSwitchedOffAndOnBeginsAgain) {
    StartBoxAndBall({0, 0, 0});
    Steps(2);
    EXPECT_EQ(ZoneLog().Count(), 1);
    Find("Zone")->Get<BoxCollider3D>()->SetEnabled(false);
    Steps(2);
    Find("Zone")->Get<BoxCollider3D>()->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(ZoneLog().Count(), 2);
}

}  // namespace
}  // namespace pel::test
