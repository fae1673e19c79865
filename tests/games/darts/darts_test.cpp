// Darts on the real scene: the ring and sector of a stuck dart, the score label, throwing and
// its aim, releases that must do nothing, the camera move and the reset.
#include <cmath>
#include <string>

#include "games/darts/darts_board.h"
#include "games/darts/darts_dart_arrow.h"
#include "platform/audio/audio_source.h"
#include "platform/physics3d/rigidbody3d.h"
#include "platform/render/camera.h"
#include "platform/render/render_assets.h"
#include "platform/ui/ui_rect.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel::darts {
namespace {

using test::Headless;

class DartsTest : public Headless {
protected:
    static constexpr int kScene = 9;

    DartArrow& StartDarts(bool closeTutorial = true) {
        Start(kScene);
        Step();
        dart = engine->FindComponent<DartArrow>();
        EXPECT_NE(dart, nullptr);
        if (closeTutorial) {
            EXPECT_TRUE(dart->panelMenu->panelTutorial->ActiveSelf()) << "the tutorial shows on every start";
            dart->panelMenu->panelTutorial->SetActive(false);
        }
        return *dart;
    }
    // Puts the dart's tip at `tip` and lets it hit the board there.
    void HitAt(glm::vec2 tip) {
        dart->Transform().SetWorldPosition({tip.x, tip.y, -0.05f});
        dart->OverlapBegin(Overlap{});
    }
    std::string Score() { return dart->scoreText->Text(); }
    bool ScoreShown() {
        return dart->scoreText->GetEntity().ActiveInHierarchy() && dart->scoreText->GetEntity().Parent()->ActiveSelf();
    }
    glm::vec3 Velocity() { return dart->Rigidbody->Velocity(); }
    glm::vec3 CameraPosition() { return Camera::Main(*engine)->Transform().WorldPosition(); }
    // The screen point of a world point through the scene's camera.
    glm::vec2 OnScreen(glm::vec3 world) { return glm::vec2(Camera::Main(*engine)->WorldToScreenPoint(world)); }

    test::FakeServices services;
    Ref<DartArrow> dart;
};

struct RingCase {
    float distance;
    const char* label;
    const char* log;
};

// Along +x from the centre lies sector 6 (triple 18, double 12).
TEST_F(DartsTest, TheRingFollowsTheTipsDistanceWithEachBoundInTheOuterRing) {
    const RingCase cases[] = {
        {0.f, "Score: 50\nDouble Bull!", "CenterCircle"},
        {0.2499f, "Score: 50\nDouble Bull!", "CenterCircle"},
        {0.25f, "Score: 25\nSingle Bull!", "SmallCircle"},
        {0.4999f, "Score: 25\nSingle Bull!", "SmallCircle"},
        {0.5f, "Score: 6", "MediumCircle x1"},
        {2.8999f, "Score: 6", "MediumCircle x1"},
        {2.9f, "Score: 18\nTriple Ring", "MediumCircle x3"},
        {3.2999f, "Score: 18\nTriple Ring", "MediumCircle x3"},
        {3.3f, "Score: 6", "BigCircle x1"},
        {4.7999f, "Score: 6", "BigCircle x1"},
        {4.8f, "Score: 12\nDouble Ring", "BigCircle x2"},
        {5.2999f, "Score: 12\nDouble Ring", "BigCircle x2"},
        {5.3f, "Score: 0", "NoCircle"},
        {6.5f, "Score: 0", "NoCircle"},
    };
    StartDarts();
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.distance);
        Log::StartCapture();
        HitAt({c.distance, 0.f});
        EXPECT_EQ(Score(), c.label);
        EXPECT_TRUE(ScoreShown());
        EXPECT_TRUE(Logged(std::string("[info] ") + c.log)) << c.log;
        if (c.distance > 0.f) {
            EXPECT_TRUE(Logged("Closest: 6"));
        }
        StepSeconds(5.1);  // the reset
        EXPECT_FALSE(ScoreShown());
    }
}

TEST_F(DartsTest, BullsAndTreblesAreCelebratedWithABurstAndTheirSound) {
    struct Case {
        float distance;
        bool burst;
        const char* sound;  // the scene's entity of the cheering sound, or nullptr
    };
    StartDarts();
    for (Case c : {Case{0.1f, true, "BullSound"}, Case{0.4f, true, "BullSound"}, Case{3.1f, true, "TrebleSound"},
                   Case{1.5f, false, nullptr}, Case{5.f, false, nullptr}, Case{6.f, false, nullptr}}) {
        SCOPED_TRACE(c.distance);
        HitAt({c.distance, 0.f});
        Step();
        EXPECT_EQ(dart->celebration->Flying(), c.burst);
        for (const char* name : {"BullSound", "TrebleSound"})
            EXPECT_EQ(Find(name)->Get<AudioSource>()->IsPlaying(), c.sound && std::string(c.sound) == name) << name;
        StepSeconds(5.1);  // the reset
        EXPECT_FALSE(dart->celebration->Flying());
    }
}

TEST_F(DartsTest, RingBoundsOnTheirOwn) {
    EXPECT_EQ(RingAt(0.2499999f), DartRing::CenterCircle);
    EXPECT_EQ(RingAt(0.25f), DartRing::SmallCircle);
    EXPECT_EQ(RingAt(5.2999997f), DartRing::Double);
    EXPECT_EQ(RingAt(5.3f), DartRing::None);
    EXPECT_EQ(DartScoreText(DartRing::Triple, "20", 20), "Score: 60\nTriple Ring");
    EXPECT_EQ(DartScoreText(DartRing::CenterCircle, "7", 7), "Score: 50\nDouble Bull!");
}

TEST_F(DartsTest, TheSectorIsTheMarkerClosestInAngle) {
    StartDarts();
    struct Case {
        float degrees;  // counter-clockwise from +x
        float radius;
        const char* sector;
        const char* label;
    };
    // 20 is at the top, 1 next clockwise, 5 next counter-clockwise; 3 at the bottom, 11 at the left.
    const Case cases[] = {
        {90.f, 1.5f, "20", "Score: 20"},       {90.f - 8.9f, 4.f, "20", "Score: 20"},
        {90.f - 9.1f, 4.f, "1", "Score: 1"},   {90.f + 9.1f, 4.f, "5", "Score: 5"},
        {270.f, 3.1f, "3", "Score: 9\nTriple Ring"}, {180.f, 5.f, "11", "Score: 22\nDouble Ring"},
        {90.f, 0.3f, "20", "Score: 25\nSingle Bull!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const float a = glm::radians(c.degrees);
        HitAt({c.radius * std::cos(a), c.radius * std::sin(a)});
        EXPECT_EQ(dart->LastSector(), c.sector);
        EXPECT_EQ(Score(), c.label);
        Step();
        StepSeconds(5.1);
    }
}

TEST_F(DartsTest, ASectorNamedOtherThanANumberScoresNothingWithAnInfoLine) {
    StartDarts();
    engine->FindEntity("Board")->FindChild("20")->SetName("Top");
    Log::StartCapture();
    HitAt({0.f, 4.f});
    EXPECT_EQ(Score(), "Score: 0");
    EXPECT_TRUE(Logged("Closest: Top"));
    EXPECT_TRUE(Logged("[info] Sector name \"Top\" is not a decimal integer"));
    Step();
    StepSeconds(5.1);
    HitAt({0.f, 5.f});
    EXPECT_EQ(Score(), "Score: 0\nDouble Ring");
    Step();
    StepSeconds(5.1);
    HitAt({0.f, 0.1f});  // the bull keeps its fixed score
    EXPECT_EQ(Score(), "Score: 50\nDouble Bull!");
}

TEST_F(DartsTest, SectorValuesAreWholeDecimalNumbers) {
    int v = -1;
    EXPECT_TRUE(ParseSectorValue("20", v));
    EXPECT_EQ(v, 20);
    for (const char* bad : {"", "20a", " 20", "2.5", "twenty", "0x14"}) EXPECT_FALSE(ParseSectorValue(bad, v)) << bad;
}

TEST_F(DartsTest, AReleaseThrowsTowardWhereTheFingerLeftSeenFromTheDart) {
    StartDarts();
    const glm::vec2 dartOnScreen = OnScreen(dart->Transform().WorldPosition());
    const glm::vec2 board = OnScreen({0.f, 0.f, 0.f});
    // Pressed anywhere (far to the left), released over the board's centre: only the release counts.
    Press(100.f, 300.f);
    Step();
    EXPECT_TRUE(dart->Dragging());
    Release(board.x, board.y);
    Step();
    EXPECT_TRUE(dart->Shot());
    const glm::vec3 d = dart->Direction();
    EXPECT_NEAR(d.x, 100.f * (board.x - dartOnScreen.x) / 1080.f, 0.05f);
    EXPECT_NEAR(d.y, 100.f * (board.y - dartOnScreen.y) / 1920.f, 0.05f);
    EXPECT_FLOAT_EQ(d.z, 100.f);
    // One step of the force 10 x (d.x, d.y, 100) on a 1 kg dart, in the next physics step.
    Step(2);
    EXPECT_NEAR(Velocity().z, 10.f * 100.f * 0.02f, 0.01f);
    EXPECT_NEAR(Velocity().y, 10.f * d.y * 0.02f, 0.01f);

    // It sticks near the centre and scores there; the camera moves toward it.
    const glm::vec3 cameraStart = CameraPosition();
    for (int i = 0; i < 90 && !dart->Triggered(); ++i) Step();
    ASSERT_TRUE(dart->Triggered());
    EXPECT_EQ(Score(), "Score: 50\nDouble Bull!");
    EXPECT_EQ(Velocity(), glm::vec3(0.f));
    EXPECT_TRUE(dart->Rigidbody->isKinematic);
    const glm::vec3 stuck = dart->Transform().WorldPosition();
    Step(60);
    EXPECT_EQ(dart->Transform().WorldPosition(), stuck) << "the dart stays stuck";
    const glm::vec3 goal = stuck + 8.f * dart->Transform().Forward();
    EXPECT_LT(glm::length(CameraPosition() - goal), 0.5f * glm::length(cameraStart - goal));
    EXPECT_TRUE(dart->CameraAnimating());

    // 5 seconds after the hit dart and camera are back.
    StepSeconds(4.1);
    EXPECT_FALSE(dart->Shot());
    EXPECT_FALSE(dart->Triggered());
    EXPECT_FALSE(dart->CameraAnimating());
    EXPECT_FALSE(ScoreShown());
    EXPECT_EQ(dart->Transform().WorldPosition(), dart->SpawnPosition());
    EXPECT_EQ(CameraPosition(), cameraStart);
    EXPECT_FALSE(dart->Rigidbody->isKinematic);
}

TEST_F(DartsTest, AQuickTapThrowsAndAReleaseWhileTheDartFliesDoesNothing) {
    StartDarts();
    Tap(540.f, 1400.f);
    ASSERT_TRUE(dart->Shot());
    const glm::vec3 aim = dart->Direction();
    Step(3);
    const glm::vec3 flying = Velocity();
    Tap(900.f, 1800.f);
    Step();
    EXPECT_EQ(dart->Direction(), aim);
    EXPECT_NEAR(glm::length(Velocity() - flying), 0.f, 1e-4f);
}

TEST_F(DartsTest, OpeningThePausePanelBetweenPressAndReleaseCancelsTheThrow) {
    StartDarts();
    Press(540.f, 1000.f);
    Step();
    ASSERT_TRUE(dart->Dragging());
    KeyTap(Key::Escape);  // the back key presses the pause button
    ASSERT_TRUE(dart->panelMenu->panelMenu->ActiveSelf());
    EXPECT_FALSE(dart->Dragging());
    KeyTap(Key::Escape);  // and resumes
    ASSERT_FALSE(dart->panelMenu->panelMenu->ActiveSelf());
    Release(540.f, 1200.f);
    Step();
    EXPECT_FALSE(dart->Shot());
    EXPECT_EQ(Velocity(), glm::vec3(0.f));
}

TEST_F(DartsTest, TheTutorialHoldsTheDartAndAPressOnTheInterfaceStartsNoThrow) {
    StartDarts(false);
    Tap(540.f, 1600.f);
    EXPECT_FALSE(dart->Shot()) << "the tutorial is up";
    dart->panelMenu->panelTutorial->SetActive(false);
    // The pause button is interface: a tap on it opens the pause panel, not a throw.
    const glm::vec2 pause = dart->panelMenu->menuButton->GetEntity().Get<UiRect>()->ScreenRect().Center();
    Tap(pause.x, pause.y);
    EXPECT_FALSE(dart->Shot());
    EXPECT_TRUE(dart->panelMenu->panelMenu->ActiveSelf());
}

TEST_F(DartsTest, AMissIsPutBackAtOnce) {
    StartDarts();
    Tap(1080.f, 1920.f);  // far up and to the right: past the cabinet
    ASSERT_TRUE(dart->Shot());
    bool back = false;
    for (int i = 0; i < 120 && !back; ++i) {
        Step();
        back = !dart->Shot();
    }
    EXPECT_TRUE(back);
    EXPECT_FALSE(dart->Triggered());
    EXPECT_FALSE(ScoreShown());
    EXPECT_EQ(dart->Transform().WorldPosition(), dart->SpawnPosition());
    EXPECT_EQ(engine->PendingInvokeCount(), 0u);
}

// The camera's close-up shows the board and its cabinet several size steps larger than the
// throw's view: those textures are started at the throw's press, so the glide toward a stuck
// dart rasterises neither (nor the steps on the way), and a restart keeps them.
TEST_F(DartsTest, TheCloseUpDrawsTheBoardFromTexturesMadeAtTheThrowsPress) {
    backend.SetScreenSize({540, 960});
    StartDarts();
    const auto& loaded = backend.Device().svgLoaded;
    auto boardLoads = [&](size_t from) {
        size_t n = 0;
        for (size_t i = from; i < loaded.size(); ++i)
            n += loaded[i].find("dart_board") != std::string::npos || loaded[i].find("dart_cabinet") != std::string::npos;
        return n;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first entry" : "after a restart");
        Step(static_cast<int>(RenderAssets::kSceneSettleFrames) + 2);
        const size_t atStart = loaded.size();
        Press(270.f, 300.f);  // a throw begins (held: no release throws it)
        Step();
        if (round == 0) EXPECT_EQ(boardLoads(atStart), 2u) << "board and cabinet at the close-up's size";
        else EXPECT_EQ(boardLoads(atStart), 0u) << "kept from before the restart";
        const size_t before = loaded.size();
        const glm::vec3 cameraStart = CameraPosition();
        HitAt({0.5f, 1.5f});
        Step(90);
        EXPECT_GT(CameraPosition().z, cameraStart.z + 10.f) << "the close-up is on";
        EXPECT_EQ(boardLoads(before), 0u) << "the glide made no texture of board or cabinet";
        PanelMenu::appRun.isRestart = true;
        engine->LoadScene(kScene);
        Step();
        dart = engine->FindComponent<DartArrow>();
        ASSERT_NE(dart, nullptr);
        if (round == 0) EXPECT_EQ(boardLoads(before), 0u) << "a restart keeps them";
        dart->panelMenu->panelTutorial->SetActive(false);
        Release(270.f, 300.f);
        Step();
    }
}

}  // namespace
}  // namespace pel::darts
