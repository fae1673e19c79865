// "Is this finger over an interface element": the event system's query and the game-side test
// that looks at the first touch only.
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace pel::test {
namespace {

// A table of cases builds a scene with one panel, puts one pointer down and compares two answers:
// the static first-touch test asked of the engine, and the per-pointer query asked of the current
// event system. The frame tests after it cover what one press can't show: which of two fingers
// decides, and what a component ticking with the game sees while a click hides the panel it landed
// on. In the table test one step follows the building of the scene and another the press, and only
// then are the answers read.
struct Case {
    const char* name;
    const char* what;
    bool eventSystem = true;
    bool elementActive = true;
    bool canvasActive = true;
    bool raycastTarget = true;
    bool mouse = false;           // click with the mouse instead of a finger
    glm::vec2 at{540.f, 960.f};   // where the pointer goes down
    bool overByFirstTouch;        // EventSystem::IsFirstTouchOverElement(engine)
    // Not checked in a row without an event system, where there is no object to ask.
    bool overByPointer;           // Current()->IsPointerOverElement(id) (when there is a Current)
};

// Rows are filled by position and five bools stand side by side, so a field moved or inserted in
// Case shifts their meaning without a compile error. The panel covers x 240 to 840 and y 760 to
// 1160, so a pointer at y 200 is well below it.
const Case kCases[] = {
    {"TouchOverActive", "touch over an active element", true, true, true, true, false, {540.f, 960.f}, true, true},
    {"TouchBeside", "touch beside it", true, true, true, true, false, {540.f, 200.f}, false, false},
    {"TouchOverInactive", "touch over an inactive element", true, false, true, true, false, {540.f, 960.f}, false, false},
    {"InactiveCanvas", "touch over an element of an inactive canvas", true, true, false, true, false, {540.f, 960.f}, false, false},
    {"NotARaycastTarget", "touch over a graphic that catches no pointers", true, true, true, false, false, {540.f, 960.f}, false, false},
    {"MouseIsFingerZero", "a mouse button down over an active element answers as a touch", true, true, true, true, true, {540.f, 960.f}, true, true},
    {"MouseBeside", "a mouse button down beside it", true, true, true, true, true, {540.f, 200.f}, false, false},
    {"NoEventSystem", "no event system in the scene", false, true, true, true, false, {540.f, 960.f}, false, false},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PointerOver : public UiFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(PointerOver, AnswersForTheFirstTouchOnly) {
    const Case c = GetParam();
    StartScene([&c](SceneBuilder& b) {
        if (c.eventSystem) b.Create("EventSystem").Add<EventSystem>();
        Entity& root = CreateCanvas(b.GetEngine(), "Canvas");
        Entity& e = PlaceImage(root, "Panel", {540.f, 960.f}, {600.f, 400.f});
        e.Get<Image>()->raycastTarget = c.raycastTarget;
        e.SetActive(c.elementActive);
        // The panel's own active flag stays on here, so the InactiveCanvas row shows that an
        // inactive ancestor is enough to rule an element out.
        root.SetActive(c.canvasActive);
    });
    Step();
    if (c.mouse) MouseDown(c.at.x, c.at.y);
    else Press(c.at.x, c.at.y);
    Step();
    // Asked through the engine, so it must answer false, not fail, when the scene has no event
    // system.
    EXPECT_EQ(EventSystem::IsFirstTouchOverElement(*engine), c.overByFirstTouch) << c.what;
    EventSystem* current = EventSystem::Current(*engine);
    EXPECT_EQ(current != nullptr, c.eventSystem) << c.what;
    if (current) {
        EXPECT_EQ(current->IsPointerOverElement(0), c.overByPointer) << c.what;
    }
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PointerOver, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class PointerOverFrames : public UiFixture {};

TEST_F(PointerOverFrames, TheFirstTouchDecidesEvenWhenASecondIsOverAnElement) {
    StartScene([](SceneBuilder& b) {
        b.Create("EventSystem").Add<EventSystem>();
        PlaceImage(CreateCanvas(b.GetEngine(), "Canvas"), "Panel", {540.f, 960.f}, {600.f, 400.f});
    });
    // Finger 3 lands left of and below the panel, and the step before finger 4 settles which touch
    // is first.
    FingerDown(3, 100.f, 100.f);
    Step();
    FingerDown(4, 540.f, 960.f);
    Step();
    EXPECT_FALSE(EventSystem::IsFirstTouchOverElement(*engine));
    EXPECT_TRUE(EventSystem::Current(*engine)->IsPointerOverElement(4));
    EXPECT_FALSE(EventSystem::Current(*engine)->IsPointerOverElement(7)) << "no such finger";
    FingerUp(3, 100.f, 100.f);
    // Two steps, because a touch still counts in the frame of its release; finger 4 is first only
    // once finger 3 has dropped out.
    Step();
    Step();
    EXPECT_TRUE(EventSystem::IsFirstTouchOverElement(*engine)) << "finger 4 is now the first touch";
}

// Records, in every frame tick as a game controller would, what the game sees of the primary
// pointer and the game-side test while any touch is down.
class OverProbe : public Component {
public:
    std::vector<bool> gamePresses;  // the game saw a press or a release: was it over the UI?
    std::vector<bool> over;         // every frame with a touch: the game-side test
    void FrameTick() override {
        // Interface touches are still listed when the interface has taken the press, so this
        // records frames in which the pointer calls below report nothing.
        if (!GetInput().InterfaceTouches().empty())
            over.push_back(EventSystem::IsFirstTouchOverElement(GetEngine()));
        if (GetInput().PointerPressed() || GetInput().PointerReleased())
            gamePresses.push_back(EventSystem::IsFirstTouchOverElement(GetEngine()));
    }
};

TEST_F(PointerOverFrames, AClickThatHidThePanelNeverReachesTheGameAndCountsAsOverTheInterface) {
    StartScene([](SceneBuilder& b) {
        b.Create("EventSystem").Add<EventSystem>();
        b.Create("Probe").Add<OverProbe>();
        Entity& panel = PlaceImage(CreateCanvas(b.GetEngine(), "Canvas"), "Tutorial", {540.f, 960.f}, {800.f, 600.f});
        Entity& ok = PlaceImage(panel, "Ok", {400.f, 100.f}, {300.f, 120.f});
        Button& button = ok.Add<Button>();
        // The listener runs long after this builder has returned, so it holds its own Ref by value
        // and tests it before use.
        Ref<Entity> target = panel;
        button.AddListener([target] {
            if (target) target->SetActive(false);
        });
    });
    Step();
    OverProbe& probe = *Find("Probe")->Get<OverProbe>();
    Tap(540.f, 760.f);  // the Ok button: panel bottom-left (140, 660) + (400, 100)
    EXPECT_FALSE(Find("Tutorial")->ActiveSelf()) << "the click ran";
    EXPECT_TRUE(probe.gamePresses.empty()) << "the interface took the press and its release";
    // One entry for the press frame and one for the release frame. The second is the delicate one:
    // the panel is already inactive by the end of the click, yet the answer must still be true.
    EXPECT_EQ(probe.over, (std::vector<bool>{true, true}))
        << "the press and the release that closed the panel both count as over the interface";
    // The same spot again, now with no active element there: the game sees both press and release,
    // and each adds one false.
    Tap(540.f, 760.f);
    EXPECT_EQ(probe.gamePresses, (std::vector<bool>{false, false})) << "with the panel gone the game has it";
}

}  // namespace
}  // namespace pel::test
