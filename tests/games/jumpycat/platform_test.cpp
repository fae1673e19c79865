// Platforms: who gets thrown, how high, and what a breakable platform does after its one bounce.
#include "games/jumpycat/platform.h"

#include <string>

#include "platform/physics2d/box_collider2d.h"
#include "tests/games/jumpycat/jumpycat_fixture.h"

namespace pel::test {
namespace {

class PlatformTest : public JumpyCatTestBase {
protected:
    // Steps until the probe has seen the contact and one physics tick after it.
    void StepThroughContact() {
        for (int i = 0; i < 20 && probe->contacts == 0; ++i) Step();
        ASSERT_GT(probe->contacts, 0) << "never touched";
        probe->seen.clear();
        StepPhysics();
    }
    glm::vec2 FirstSeen() { return probe->seen.at(0); }
};

TEST_F(PlatformTest, AFallingCatIsThrownUpAtJumpForceWhateverItsSpeedAndKeepsItsSideways) {
    for (bool solid : {true, false}) {
        for (float fall : {0.5f, 6.f, 24.f}) {
            StartGame(3);
            Platform& p = PlatformAbove(20.f, solid);
            DropOnto(p, fall, 2.75f);
            StepThroughContact();
            EXPECT_FLOAT_EQ(FirstSeen().y, p.jumpForce) << (solid ? "solid" : "breakable") << ", falling at " << fall;
            EXPECT_FLOAT_EQ(FirstSeen().x, 2.75f);
            EXPECT_EQ(Cat().animator->CurrentState(), "Jump");
        }
    }
}

TEST_F(PlatformTest, ACatMovingUpIntoAPlatformIsNotThrownAndBreaksNothing) {
    // The scene's platforms are one-way: the cat passes through without a contact. With the
    // one-way switch off, it bumps its head, and the platform still does not react.
    for (bool oneWay : {true, false}) {
        StartGame(4);
        Platform& p = PlatformAbove(20.f, false);
        p.GetEntity().Get<BoxCollider2D>()->SetOneWay(oneWay);
        RiseInto(p, 9.f);
        const int score = Cat().blocksJumped;
        for (int i = 0; i < 20; ++i) Step();
        EXPECT_FALSE(p.destroyed()) << (oneWay ? "one-way" : "two-way");
        EXPECT_EQ(Cat().blocksJumped, score);
        for (glm::vec2 v : probe->seen) EXPECT_LT(v.y, p.jumpForce - 1.f) << "never thrown";
        if (oneWay) {
            EXPECT_EQ(probe->contacts, 0);
            EXPECT_GT(CatPosition().y, SurfaceY(p)) << "passed through";
        } else {
            EXPECT_GT(probe->contacts, 0);
            EXPECT_LT(CatPosition().y, SurfaceY(p)) << "stopped underneath";
        }
    }
}

TEST_F(PlatformTest, TheRelativeVerticalVelocityDecidesAndTheTopOfAJumpCountsAsLanding) {
    struct Case {
        float relativeY;  // the cat's vertical speed minus the platform's
        bool thrown;
    };
    for (Case c : {Case{-30.f, true}, Case{-0.5f, true}, Case{0.f, true}, Case{0.04f, true}, Case{0.06f, false},
                   Case{9.f, false}}) {
        StartGame(8);
        Platform& p = PlatformAbove(20.f, true);
        Cat().SetEnabled(false);
        Body().SetVelocity({1.5f, -3.f});
        Contact contact;
        contact.otherEntity = *Find("Cat");
        contact.otherBody = Body();
        contact.relativeVelocity = {0.f, c.relativeY, 0.f};
        p.ContactBegin(contact);
        EXPECT_EQ(Body().Velocity() == glm::vec2(1.5f, p.jumpForce), c.thrown) << "relative " << c.relativeY;
    }
}

TEST_F(PlatformTest, ACatReachingThePlatformAtTheTopOfItsJumpIsThrownRatherThanLeftStanding) {
    StartGame(8);
    Platform& p = PlatformAbove(20.f, true);
    DropOnto(p, 0.f);
    // Just above the surface, still rising a little: the one-way platform lets it land.
    glm::vec3 at = CatPosition();
    Find("Cat")->Transform().SetWorldPosition({at.x, SurfaceY(p) + 0.575f + 0.004f, 0.f});
    probe->drive = false;
    Body().SetVelocity({0.f, 0.03f});
    for (int i = 0; i < 30 && probe->contacts == 0; ++i) Step();
    ASSERT_GT(probe->contacts, 0);
    probe->seen.clear();
    StepPhysics();
    EXPECT_FLOAT_EQ(FirstSeen().y, p.jumpForce);
    Step(30);
    EXPECT_GT(CatPosition().y, SurfaceY(p) + 2.f) << "on its way up again";
}

TEST_F(PlatformTest, ASolidPlatformThrowsEveryTimeWithItsBounceSoundAndDoesNotScoreThen) {
    StartGame(5);
    Platform& p = PlatformAbove(20.f, true);
    const int score = Cat().blocksJumped;
    const float y = p.Transform().WorldPosition().y;
    for (int bounce = 0; bounce < 3; ++bounce) {
        DropOnto(p, 8.f);
        StepThroughContact();
        EXPECT_FLOAT_EQ(FirstSeen().y, p.jumpForce) << "bounce " << bounce;
        EXPECT_FALSE(p.destroyed());
        EXPECT_EQ(Cat().blocksJumped, score);
        ASSERT_FALSE(p.jumpSounds.empty());
        EXPECT_TRUE(p.jumpSounds[0]->IsPlaying());
        Step(10);
        EXPECT_FLOAT_EQ(p.Transform().WorldPosition().y, y) << "it stays put";
    }
}

TEST_F(PlatformTest, ABreakablePlatformThrowsOnceScoresOnceAndFallsSilentlyApartFromItsBreakSound) {
    StartGame(6);
    Platform& p = PlatformAbove(20.f, false);
    ASSERT_TRUE(p.jumpSounds.empty());
    ASSERT_FALSE(p.sounds.empty());
    Ref<AudioSource> bounceSound = *Find("BounceSound")->Get<AudioSource>();
    const int score = Cat().blocksJumped;
    const float y = p.Transform().WorldPosition().y;
    DropOnto(p, 8.f);
    StepThroughContact();
    EXPECT_FLOAT_EQ(FirstSeen().y, p.jumpForce);
    EXPECT_TRUE(p.destroyed());
    EXPECT_EQ(Cat().blocksJumped, score + 1);
    EXPECT_EQ(Cat().scoreText->Text(), std::to_string(score + 1));
    EXPECT_TRUE(p.sounds[0]->IsPlaying());
    EXPECT_FALSE(bounceSound->IsPlaying()) << "no bounce sound on this kind";

    // It falls at 15 units per second of game time, faster with the pace.
    float before = p.Transform().WorldPosition().y;
    Step(30);
    float fallen = before - p.Transform().WorldPosition().y;
    EXPECT_NEAR(fallen, Platform::kFallSpeed * 30.f * static_cast<float>(kDt), 1e-3f);
    EXPECT_LT(p.Transform().WorldPosition().y, y);

    // Landing on it again, out beside the column where nothing else is in the way: no throw,
    // no point. The cat falls faster than the platform, so it catches up with it.
    glm::vec3 at = p.Transform().WorldPosition();
    p.Transform().SetWorldPosition({5.5f, at.y, at.z});
    DropOnto(p, 25.f);
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_GT(probe->contacts, 0);
    EXPECT_EQ(Cat().blocksJumped, score + 1);
    for (glm::vec2 v : probe->seen) EXPECT_LT(v.y, p.jumpForce - 1.f);
}

TEST_F(PlatformTest, AfterGameOverNoPlatformReacts) {
    StartGame(7);
    Platform& solid = PlatformAbove(20.f, true);
    Platform& breakable = PlatformAbove(20.f, false);
    Cat().panelMenu->panelGameOver->SetActive(true);
    for (Platform* p : {&solid, &breakable}) {
        const int score = Cat().blocksJumped;
        DropOnto(*p, 8.f);
        for (int i = 0; i < 10; ++i) Step();
        EXPECT_GT(probe->contacts, 0) << "it still lands";
        EXPECT_FALSE(p->destroyed());
        EXPECT_EQ(Cat().blocksJumped, score);
        for (glm::vec2 v : probe->seen) EXPECT_LT(v.y, p->jumpForce - 1.f);
    }
}

}  // namespace
}  // namespace pel::test
