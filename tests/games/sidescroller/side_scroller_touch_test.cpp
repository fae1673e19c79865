// The side scroller on a phone: the on-screen run and jump controls drive the character as the
// keys do, a finger each (one thumb holds a run while the other taps jump), not while a panel
// is up; the keys keep working; the hint tells touches until a run or jump key is pressed.
#include "games/sidescroller/side_scroller_hint.h"
#include "games/sidescroller/side_scroller_jump.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"
#include "shell/panel_menu.h"
#include "shell/touch_control.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel::sidescroller {
namespace {

class SideScrollerTouch : public test::Headless {
protected:
    static constexpr int kScene = 12;

    void StartLevel() {
        Start(kScene);
        Step(30);  // settle on the ground
        jump = engine->FindComponent<Jump>();
        ASSERT_NE(jump, nullptr);
    }
    glm::vec2 Hero() const {
        const glm::vec3 p = jump->GetEntity().Transform().WorldPosition();
        return {p.x, p.y};
    }
    glm::vec2 CentreOf(const char* control) {
        Entity* e = Find(control);
        EXPECT_NE(e, nullptr) << control;
        const UiBox r = e->Get<UiRect>()->ScreenRect();
        return r.Center();
    }
    void Finger(AppEvent::Type type, int id, glm::vec2 at) {
        AppEvent e;
        e.type = type;
        e.fingerId = id;
        e.position = at;
        backend.Queue(e);
    }
    std::string Hint() { return Find("Hint")->Get<Label>()->text; }

    test::FakeServices services;
    Ref<Jump> jump;
};

TEST_F(SideScrollerTouch, OneFingerHoldsARunWhileAnotherTapsJump) {
    StartLevel();
    const glm::vec2 start = Hero();
    Finger(AppEvent::Type::TouchDown, 0, CentreOf("RunRight"));
    Step(10);
    EXPECT_EQ(jump->HorizontalInput(), 1.f);
    EXPECT_TRUE(Find("RunRight")->Get<TouchControl>()->Held());
    const float runX = Hero().x;
    EXPECT_GT(runX, start.x + 0.2f);
    // The second thumb on the jump button, the first still running.
    Finger(AppEvent::Type::TouchDown, 1, CentreOf("JumpButton"));
    Step();
    EXPECT_TRUE(jump->JumpPending() || Hero().y > start.y + 0.05f) << "the jump is taken";
    EXPECT_EQ(jump->HorizontalInput(), 1.f) << "and the run goes on";
    Finger(AppEvent::Type::TouchUp, 1, CentreOf("JumpButton"));
    Step(12);
    EXPECT_GT(Hero().y, start.y + 1.f) << "in the air";
    EXPECT_GT(Hero().x, runX + 0.5f) << "still running right";
    Finger(AppEvent::Type::TouchUp, 0, CentreOf("RunRight"));
    Step();
    EXPECT_EQ(jump->HorizontalInput(), 0.f);
    // A finger slid from one side to the other runs the other way.
    Finger(AppEvent::Type::TouchDown, 0, CentreOf("RunRight"));
    Step();
    Finger(AppEvent::Type::TouchMove, 0, CentreOf("RunLeft"));
    Step();
    EXPECT_EQ(jump->HorizontalInput(), -1.f);
}

TEST_F(SideScrollerTouch, AQuickTapOnJumpDownAndUpInOneFrameJumps) {
    StartLevel();
    const float y = Hero().y;
    Finger(AppEvent::Type::TouchDown, 0, CentreOf("JumpButton"));
    Finger(AppEvent::Type::TouchUp, 0, CentreOf("JumpButton"));
    Step(12);
    EXPECT_GT(Hero().y, y + 1.f);
}

TEST_F(SideScrollerTouch, TheKeysStillRunAndJump) {
    StartLevel();
    const glm::vec2 start = Hero();
    KeyDown(Key::D);
    Step(10);
    EXPECT_EQ(jump->HorizontalInput(), 1.f);
    KeyTap(Key::Space);
    Step(10);
    KeyUp(Key::D);
    Step();
    EXPECT_GT(Hero().x, start.x + 0.5f);
    EXPECT_GT(Hero().y, start.y + 1.f);
}

TEST_F(SideScrollerTouch, TheControlsRestWhileAPanelIsUp) {
    StartLevel();
    const glm::vec2 start = Hero();
    engine->FindComponent<PanelMenu>()->panelMenu->SetActive(true);
    Step();
    Finger(AppEvent::Type::TouchDown, 0, CentreOf("RunRight"));
    Step(10);
    EXPECT_EQ(jump->HorizontalInput(), 0.f);
    EXPECT_FALSE(Find("RunRight")->Get<TouchControl>()->Held());
    EXPECT_NEAR(Hero().x, start.x, 1e-3f);
}

TEST_F(SideScrollerTouch, TheHintTellsTouchesUntilARunOrJumpKeyIsPressed) {
    StartLevel();
    EXPECT_EQ(Hint(), ControlsHint::kTouchText);
    Tap(CentreOf("RunLeft").x, CentreOf("RunLeft").y);
    KeyTap(Key::Escape);  // a phone's back button: not a keyboard
    engine->FindComponent<PanelMenu>()->panelMenu->SetActive(false);
    Step();
    EXPECT_EQ(Hint(), ControlsHint::kTouchText);
    KeyTap(Key::Right);
    EXPECT_EQ(Hint(), ControlsHint::kKeysText);
    // For the rest of the run, a reload of the scene included.
    engine->LoadSceneNow(kScene);
    Step();
    EXPECT_EQ(Hint(), ControlsHint::kKeysText);
}

}  // namespace
}  // namespace pel::sidescroller
