// What the range tells the archer: the ring's points where the arrow hit, and the hint gone
// after the first shot.
#include "games/archery/archery_feedback.h"

#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/camera.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

using archery::Archery;
using archery::ArcheryFeedback;

TEST(ArcheryRings, PointsByRingFromTheCentreOut) {
    struct Case {
        float fraction;  // of the face's radius
        int points;
    };
    for (Case c : {Case{0.f, 10}, Case{0.12f, 10}, Case{0.2f, 8}, Case{0.4f, 6}, Case{0.6f, 4}, Case{0.8f, 2},
                   Case{0.95f, 1}, Case{1.2f, 1}})
        EXPECT_EQ(ArcheryFeedback::RingPoints(c.fraction * 2.f, 2.f), c.points) << c.fraction;
}

class ArcheryFeedbackTest : public Headless {
protected:
    void StartRange() {
        Start(10);
        Step();
        feedback = engine->FindComponent<ArcheryFeedback>();
        ASSERT_TRUE(feedback);
    }
    // Sends the arrow on the bow flat into the target, its tip `dy` above the face's centre.
    Ref<Rigidbody2D> ShootAt(float dy) {
        Ref<Rigidbody2D> arrow = Archery::Instance->Arrow();
        Entity& e = arrow->GetEntity();
        e.SetParent(nullptr, true);
        e.Transform().SetWorldRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        e.Transform().SetWorldPosition({feedback->faceCentre.x + 4.f, feedback->faceCentre.y + dy, 0.f});
        arrow->SetKinematic(false);
        arrow->SetSimulated(true);
        arrow->SetGravityScale(0.f);  // flat, to land at the height aimed at
        arrow->SetVelocity({-30.f, 0.f});
        for (int i = 0; i < 60 && Archery::Instance->Arrow() == arrow; ++i) Step();
        return arrow;
    }
    Label& Popup() { return *feedback->popup; }

    FakeServices services;
    ArcheryFeedback* feedback = nullptr;
};

TEST_F(ArcheryFeedbackTest, AHitShowsItsRingsPointsWhereTheArrowStuck) {
    StartRange();
    EXPECT_FALSE(Popup().GetEntity().ActiveSelf());
    struct Case {
        float dyOfRadius;
        int points;
    };
    for (Case c : {Case{0.f, 10}, Case{0.4f, 6}, Case{-0.75f, 2}}) {
        SCOPED_TRACE(c.dyOfRadius);
        Ref<Rigidbody2D> arrow = ShootAt(c.dyOfRadius * feedback->faceRadius);
        ASSERT_NE(Archery::Instance->Arrow(), arrow) << "the target took the arrow";
        Step();
        EXPECT_EQ(feedback->LastPoints(), c.points);
        EXPECT_TRUE(Popup().GetEntity().ActiveSelf());
        EXPECT_EQ(Popup().Text(), "+" + std::to_string(c.points));
        // Over the hit on the screen.
        const glm::vec3 hit = Camera::Main(*engine)->WorldToScreenPoint(arrow->Transform().WorldPosition());
        const glm::vec3 at = Popup().GetEntity().Transform().WorldPosition();
        EXPECT_NEAR(at.x, hit.x, 200.f);
        EXPECT_GT(at.y, hit.y);
        EXPECT_LT(at.y, hit.y + 400.f);
        StepSeconds(ArcheryFeedback::kPopupSeconds + 0.1);
        EXPECT_FALSE(Popup().GetEntity().ActiveSelf()) << "it goes again";
    }
}

TEST_F(ArcheryFeedbackTest, TheHintGoesAfterTheFirstShot) {
    StartRange();
    Entity* hint = Find("Hint");
    ASSERT_TRUE(hint);
    Step(20);
    EXPECT_TRUE(hint->ActiveSelf());
    ShootAt(0.f);
    EXPECT_FALSE(hint->ActiveSelf());
}

}  // namespace
}  // namespace pel::test
