// Archery on the real scene: where a pull may start, the grip's reach, the aim's limits, the
// bowstring sound, firing, and arrows sticking in the zones.
#include <cmath>

#include "games/archery/archery_controller.h"
#include "games/archery/archery_trigger.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel::archery {
namespace {

using test::Headless;

class ArcheryTest : public Headless {
protected:
    static constexpr int kScene = 10;

    // The helper returns a reference, and gtest's ASSERT macros need a void function, so a missing
    // instance is reported with EXPECT.
    Archery& StartArchery() {
        Start(kScene);
        Step();
        archery = Archery::Instance;
        EXPECT_TRUE(archery);
        return *archery;
    }
    glm::vec2 Screen(glm::vec3 world) { return glm::vec2(Camera::Main(*engine)->WorldToScreenPoint(world)); }
    glm::vec3 Rest() { return archery->circleCenter->Transform().WorldPosition(); }
    // The screen point `offset` world units from the rest point.
    glm::vec2 NearRest(glm::vec2 offset) { return Screen(Rest() + glm::vec3(offset, 0.f)); }
    // Each gesture helper runs one frame, so the game sees a press, a move and a release in
    // separate frames and in that order.
    void PressAt(glm::vec2 p) {
        Press(p.x, p.y);
        Step();
    }
    void MoveTo(glm::vec2 p) {
        Move(p.x, p.y);
        Step();
    }
    void ReleaseAt(glm::vec2 p) {
        Release(p.x, p.y);
        Step();
    }
    // An arrow on the bow is left out because it has a parent, one in flight because its body is
    // still simulated.
    int StuckArrows() {
        int n = 0;
        for (Rigidbody2D* b : engine->FindComponents<Rigidbody2D>())
            if (b->GetEntity().Name() == "Arrow" && !b->GetEntity().Parent() && !b->Simulated()) ++n;
        return n;
    }

    test::FakeServices services;
    Ref<Archery> archery;
};

TEST_F(ArcheryTest, APullStartsOnlyInsideTheTouchZone) {
    StartArchery();
    EXPECT_FALSE(archery->circle->ActiveSelf());
    EXPECT_FALSE(archery->circleCenter->ActiveSelf());
    // The press outside is released again before the next one, so the second press starts a touch
    // of its own and does not continue the first.
    PressAt(Screen({-3.f, 5.f, 0.f}));  // open sky
    EXPECT_FALSE(archery->Dragging());
    EXPECT_FALSE(archery->circle->ActiveSelf());
    ReleaseAt(Screen({-3.f, 5.f, 0.f}));
    PressAt(NearRest({0.3f, 0.2f}));
    EXPECT_TRUE(archery->Dragging());
    EXPECT_TRUE(archery->circle->ActiveSelf());
    EXPECT_TRUE(archery->circleCenter->ActiveSelf());
}

TEST_F(ArcheryTest, TheGripStaysWithinReachAndTheAimWithinItsLimits) {
    StartArchery();
    PressAt(NearRest({0.2f, 0.f}));
    ASSERT_TRUE(archery->Dragging());
    Log::StartCapture();
    // Sixteen directions, 22.5 degrees apart, go round the full circle; the distances run from an
    // easy pull to one far out of reach, so both the free and the limited grip are covered.
    for (int i = 0; i < 16; ++i) {
        const float a = glm::radians(22.5f * static_cast<float>(i));
        for (float far : {0.4f, 1.2f, 4.f, 9.f}) {
            MoveTo(NearRest({far * std::cos(a), far * std::sin(a)}));
            const glm::vec3 local = archery->circle->Transform().LocalPosition();
            // The reach is measured in the local units of the circle's parent, not in world units:
            // the firing test below has its grip about 1.08 world units from the rest point and
            // still within reach. The small slack is for float rounding.
            EXPECT_LE(glm::length(local), 0.5f + 1e-4f) << i << " " << far;
            const glm::vec3 aim = archery->Aim();
            // With x at least 1.42 the aim can't turn round even when the finger is left of the
            // rest point. Together with the limit of 2 on y, the steepest aim is atan(2 / 1.42),
            // about 55 degrees.
            EXPECT_GE(aim.x, 1.42f);
            EXPECT_LE(std::abs(aim.y), 2.f);
            // The bow's x axis points along the aim.
            const glm::vec3 axis = archery->bow->Transform().Right();
            // A zero cross product means the two are parallel, and the positive dot product below
            // rules out the bow pointing exactly backwards.
            EXPECT_NEAR(axis.x * aim.y - axis.y * aim.x, 0.f, 1e-3f);
            EXPECT_GT(axis.x * aim.x + axis.y * aim.y, 0.f);
        }
    }
    EXPECT_TRUE(Logged("[info] direction: ("));
}

TEST_F(ArcheryTest, APullReleasedAtOnceFiresAwayFromTheGripInProportionToItsDistance) {
    StartArchery();
    Ref<Rigidbody2D> arrow = archery->Arrow();
    ASSERT_TRUE(arrow);
    EXPECT_FALSE(arrow->Simulated());
    EXPECT_TRUE(arrow->IsKinematic());
    const glm::vec2 at = NearRest({0.9f, -0.6f});
    // There is no move between press and release, so the press alone has to place the grip and set
    // the aim.
    PressAt(at);
    ReleaseAt(at);
    EXPECT_FALSE(archery->Dragging());
    EXPECT_TRUE(arrow->Simulated());
    EXPECT_FALSE(arrow->IsKinematic());
    // The grip is where the finger was (within reach), the aim limited; the impulse -20 L n.
    const glm::vec3 pull = archery->circle->Transform().WorldPosition() - Rest();
    // The strength comes from the real pull and only the direction from the limited aim. For (0.9,
    // -0.6) the length is 1.08; x is raised to 1.42, so n is about (0.92, -0.39) and the impulse
    // about (-19.9, 8.4), divided by the mass for the speed.
    const float length = glm::length(pull);
    EXPECT_NEAR(length, glm::length(glm::vec2(0.9f, -0.6f)), 0.02f);
    glm::vec3 d = pull;
    d.x = std::max(d.x, 1.42f);
    const glm::vec2 n = glm::normalize(glm::vec2(d));
    const glm::vec2 expected = -20.f * length * n / arrow->Mass();
    // Measured on the first physics steps: gravity has pulled a little since.
    EXPECT_NEAR(arrow->Velocity().x, expected.x, 0.05f);
    EXPECT_NEAR(arrow->Velocity().y, expected.y, 0.6f);
    EXPECT_LT(arrow->Velocity().x, 0.f) << "toward the target";
    EXPECT_GT(arrow->Velocity().y, 0.f) << "pulled down, shot up";
    EXPECT_EQ(archery->Arrow(), arrow) << "the flying arrow is the current one until a zone takes it";
    EXPECT_FALSE(archery->stretchSound->IsPlaying());
    EXPECT_TRUE(archery->arrowFlySound->IsPlaying());
}

TEST_F(ArcheryTest, TheBowstringSoundsWhileTheFingerMovesAndPausesWhenItRests) {
    StartArchery();
    PressAt(NearRest({0.1f, 0.f}));
    MoveTo(NearRest({0.3f, 0.1f}));
    MoveTo(NearRest({0.5f, 0.2f}));
    // The sound is checked one frame after the last move. Once the finger rests it has to be
    // paused, and the next move has to set it going again at the same pitch.
    EXPECT_TRUE(archery->stretchSound->IsPlaying());
    EXPECT_FLOAT_EQ(archery->stretchSound->pitch, 0.5f);
    Step(10);  // held still for a sixth of a second
    EXPECT_TRUE(archery->stretchSound->IsPaused());
    MoveTo(NearRest({0.7f, -0.2f}));
    EXPECT_TRUE(archery->stretchSound->IsPlaying());
    EXPECT_FLOAT_EQ(archery->stretchSound->pitch, 0.5f);
}

TEST_F(ArcheryTest, ArrowsStickInTheTargetOrTheGroundWithTheirSoundAndANewArrowWaits) {
    StartArchery();
    // A flat, strong shot reaches the target; a weak one falls on the grass.
    struct Shot {
        glm::vec2 pull;
        bool range;
    };
    for (const Shot& s : {Shot{{1.5f, -0.12f}, true}, Shot{{0.5f, 0.f}, false}}) {
        SCOPED_TRACE(s.range);
        Ref<Rigidbody2D> arrow = archery->Arrow();
        // The pull goes through its halfway point, so this is a drag with a move in it, unlike the
        // press and release at one point above.
        PressAt(NearRest(s.pull * 0.5f));
        MoveTo(NearRest(s.pull));
        ReleaseAt(NearRest(s.pull));
        // Waits up to 240 frames, but stops as soon as another arrow becomes the current one,
        // which is the sign that a zone took this one. The hit sounds are then checked right after
        // the hit.
        for (int i = 0; i < 240 && archery->Arrow() == arrow; ++i) Step();
        ASSERT_NE(archery->Arrow(), arrow) << "a zone took the arrow";
        EXPECT_FALSE(arrow->Simulated());
        EXPECT_EQ(arrow->GetEntity().Parent(), nullptr);
        EXPECT_EQ(archery->hitRangeSound->IsPlaying(), s.range);
        EXPECT_EQ(archery->hitGroundSound->IsPlaying(), !s.range);
        const glm::vec3 where = arrow->Transform().WorldPosition();
        Step(30);
        // The comparison is exact: with its body switched off the arrow must not drift at all in
        // 30 frames.
        EXPECT_EQ(arrow->Transform().WorldPosition(), where) << "it stays where it stuck";
        // The new arrow waits on the bow, not simulated, a child of the bow like the template.
        Ref<Rigidbody2D> next = archery->Arrow();
        EXPECT_EQ(next->GetEntity().Name(), "Arrow");
        EXPECT_EQ(next->GetEntity().Parent(), archery->arrowPrefab->GetEntity().Parent());
        // The new arrow must start where the template sits, or the next pull would begin from
        // another place on the bow.
        EXPECT_EQ(next->Transform().LocalPosition(), archery->arrowPrefab->Transform().LocalPosition());
        EXPECT_FALSE(next->Simulated());
        // Another second passes before the next shot, since the weak shot expects the range sound
        // of this one to be silent.
        Step(60);
    }
    // Both shots leave their arrow in the scene; taking up a new one must not remove or reuse the
    // old.
    EXPECT_EQ(StuckArrows(), 2);
    EXPECT_FALSE(archery->arrowPrefab->GetEntity().ActiveSelf());
}

TEST_F(ArcheryTest, AnArrowEnteringAZoneWithNeitherFlagSticksSilently) {
    StartArchery();
    Ref<Rigidbody2D> arrow = archery->Arrow();
    const glm::vec2 at = NearRest({1.2f, -0.3f});
    PressAt(at);
    ReleaseAt(at);
    // A plain zone just ahead of the arrow's tip.
    const glm::vec3 tip = arrow->Transform().WorldPosition() + glm::vec3(-1.3f, 0.2f, 0.f);
    Entity& zone = engine->CreateEntity("PlainZone");
    zone.Transform().SetWorldPosition(tip);
    zone.Add<BoxCollider2D>([](BoxCollider2D& c) {
        c.SetSize({0.6f, 3.f});
        c.SetTrigger(true);
    });
    // The trigger is added with its flags untouched, so the arrow must stop on entering while
    // neither hit sound is chosen.
    zone.Add<ArcheryTrigger>();
    for (int i = 0; i < 30 && archery->Arrow() == arrow; ++i) Step();
    ASSERT_NE(archery->Arrow(), arrow);
    EXPECT_FALSE(arrow->Simulated());
    EXPECT_LT(arrow->Transform().WorldPosition().x, tip.x + 2.f);
    EXPECT_FALSE(archery->hitRangeSound->IsPlaying());
    EXPECT_FALSE(archery->hitGroundSound->IsPlaying());
}

TEST_F(ArcheryTest, SomethingElseEnteringAZoneChangesNothing) {
    StartArchery();
    Ref<Rigidbody2D> arrow = archery->Arrow();
    Entity& ball = engine->CreateEntity("Ball");
    // The ball starts 3 units above the target zone and is left to fall for 60 frames. It has a
    // body and a collider like an arrow, but it is not the current arrow, so no new one may be
    // handed out.
    ball.Transform().SetWorldPosition(engine->FindEntity("TargetZone")->Transform().WorldPosition() +
                                      glm::vec3(0.f, 3.f, 0.f));
    ball.Add<Rigidbody2D>();
    ball.Add<CircleCollider2D>().SetRadius(0.2f);
    Step(60);
    EXPECT_EQ(archery->Arrow(), arrow);
    EXPECT_FALSE(archery->hitRangeSound->IsPlaying());
}

}  // namespace
}  // namespace pel::archery
