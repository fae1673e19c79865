// Pointer-down handlers: a press reaches the handler of the topmost element under the finger
// (or of its nearest handling parent), and no other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/pointer_down_handler.h"
#include "tests/platform/ui/ui_fixture.h"

namespace pel::test {
namespace {

// A recorder component on the pressable elements notes each press, and the tests compare the names
// noted with the element that should have had it. It fills two vectors shared by the whole file in
// step, so the same index in both is the same press, and the fixture empties them before each
// test. The clone test goes without the recorder and counts calls itself.
std::vector<std::string> downs;
std::vector<PointerEventData> events;

class RecordDowns : public Component {
public:
    void OnCreate() override {
        // Used without a null check, so the handler must already be on the entity when this runs.
        auto* h = GetEntity().Get<PointerDownHandler>();
        std::string name = GetEntity().Name();
        // The name is captured by value, so the callback doesn't reach back into this component.
        h->onPointerDown = [name](const PointerEventData& d) {
            downs.push_back(name);
            events.push_back(d);
        };
    }
};

Entity& Pressable(Entity& parent, const std::string& name, glm::vec2 center, glm::vec2 size) {
    Entity& e = PlaceImage(parent, name, center, size);
    // Must come before RecordDowns, which looks the handler up when it is created.
    e.Add<PointerDownHandler>();
    e.Add<RecordDowns>();
    return e;
}

class PointerDown : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The vectors outlive a test, so without this a press from an earlier test would be
        // counted in the next.
        downs.clear();
        events.clear();
    }
};

TEST_F(PointerDown, TheTopmostElementUnderTheFingerGetsItAndNoOther) {
    StartScene([](SceneBuilder& b) {
        Entity& high = CreateCanvas(b.GetEngine(), "High", 5);  // made first, drawn last
        Pressable(high, "Popup", {900.f, 1500.f}, {200.f, 200.f});
        Entity& root = CreateCanvas(b.GetEngine(), "Low", 0);
        // Covers x 40 to 1040 and y 60 to 1860, so it lies beneath every other element here, Popup
        // included. Each expected name but its own therefore also proves that Back stayed silent.
        Pressable(root, "Back", {540.f, 960.f}, {1000.f, 1800.f});
        Pressable(root, "TubeA", {300.f, 960.f}, {200.f, 600.f});
        Pressable(root, "TubeB", {700.f, 960.f}, {200.f, 600.f});
        Pressable(root, "Over", {700.f, 1200.f}, {200.f, 100.f});  // a later sibling over TubeB's top
    });
    Step();
    struct Hit {
        glm::vec2 at;
        const char* expected;
    };
    for (const Hit& h : {Hit{{300.f, 960.f}, "TubeA"}, Hit{{700.f, 900.f}, "TubeB"}, Hit{{700.f, 1200.f}, "Over"},
                         Hit{{100.f, 100.f}, "Back"}, Hit{{900.f, 1500.f}, "Popup"}}) {
        downs.clear();
        Tap(h.at.x, h.at.y);
        EXPECT_EQ(downs, (std::vector<std::string>{h.expected})) << h.expected;
    }
    downs.clear();
    // Right of Back's edge at 1040 and below its lower edge at 60.
    Tap(1075.f, 5.f);
    EXPECT_TRUE(downs.empty()) << "nothing under the finger";
}

TEST_F(PointerDown, APressOnAChildReachesTheNearestHandlerAbove) {
    StartScene([](SceneBuilder& b) {
        Entity& root = CreateCanvas(b.GetEngine(), "Canvas");
        Entity& tube = Pressable(root, "Tube", {540.f, 960.f}, {200.f, 600.f});
        PlaceImage(tube, "Ball", {100.f, 100.f}, {100.f, 100.f});  // no handler of its own
    });
    Step();
    Press(540.f, 760.f);  // on the ball (tube bottom-left 440, 660)
    Step();
    // An assert, not an expect, as the lines after it index into events.
    ASSERT_EQ(downs, (std::vector<std::string>{"Tube"}));
    EXPECT_EQ(events[0].hitEntity.Get(), Find("Ball")) << "the handler learns what was hit";
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(events[0].position, glm::vec2(540.f, 760.f));
    // Still on the tube, which spans y 660 to 1260, but off the ball, so a move that counted as a
    // press would add a second entry.
    Move(540.f, 900.f);
    Step();
    Release(540.f, 900.f);
    Step();
    EXPECT_EQ(downs.size(), 1u) << "moves and releases are not presses";
    MouseClick(540.f, 1100.f);
    ASSERT_EQ(downs.size(), 2u) << "the mouse presses too";
    EXPECT_EQ(events[1].pointerId, 0) << "as finger 0";
}

TEST_F(PointerDown, AButtonBetweenTheHitAndTheHandlerTakesThePress) {
    StartScene([](SceneBuilder& b) {
        Entity& root = CreateCanvas(b.GetEngine(), "Canvas");
        Entity& card = Pressable(root, "Card", {540.f, 960.f}, {800.f, 800.f});
        PlaceImage(card, "Close", {700.f, 700.f}, {100.f, 100.f}).Add<Button>();
    });
    Step();
    // Card's bottom-left is (140, 560), which puts Close at (840, 1260). Close has a Button but no
    // pointer-down handler, and the search for a handler must stop there without climbing to Card.
    Tap(540.f + 300.f, 960.f + 300.f);  // the close button
    EXPECT_TRUE(downs.empty());
    // The same card away from the button, to show that its handler does work.
    Tap(540.f, 960.f);
    EXPECT_EQ(downs, (std::vector<std::string>{"Card"}));
}

TEST_F(PointerDown, ACloneGetsNoCallbackOfTheSource) {
    Entity* source = nullptr;
    StartScene([&](SceneBuilder& b) {
        Entity& root = CreateCanvas(b.GetEngine(), "Canvas");
        Entity& e = PlaceImage(root, "Plain", {540.f, 960.f}, {200.f, 200.f});
        e.Add<PointerDownHandler>();
        source = &e;
    });
    int sourceCalls = 0;
    // Set before the clone is made, so a clone that copied callbacks would be caught.
    source->Get<PointerDownHandler>()->onPointerDown = [&](const PointerEventData&) { ++sourceCalls; };
    Entity& copy = engine->Clone(*source, *Find("Canvas"));
    EXPECT_FALSE(copy.Get<PointerDownHandler>()->onPointerDown);
    Step();
    Tap(540.f, 960.f);  // the copy is on top of the source
    // Zero also shows that the press doesn't fall through the copy, whose handler has no callback,
    // to the source beneath it.
    EXPECT_EQ(sourceCalls, 0);
}

}  // namespace
}  // namespace pel::test
