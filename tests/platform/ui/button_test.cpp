// Button clicks: once per press and release over the button, in listener order, never from a
// release elsewhere, an inactive button or a non-interactable one; touches and the mouse alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/ui/ui_fixture.h"

namespace pel::test {
namespace {

// Three listeners each add their tag to calls, so one click adds exactly three entries, and both
// the number of clicks and the listener order can be read from the list.
class ButtonClicks : public UiFixture {
protected:
    // A 400 x 200 button centred at (540, 960), a label on it, and a cover element on a higher
    // canvas at the top of the screen.
    void SetUp() override {
        UiFixture::SetUp();
        StartScene([](SceneBuilder& b) {
            Entity& root = CreateCanvas(b.GetEngine(), "Canvas");
            Entity& button = PlaceImage(root, "Button", {540.f, 960.f}, {400.f, 200.f});
            button.Add<Button>();
            CreateLabel(button, "Caption", "PLAY", 60.f).Get<UiRect>()->SetStretch();
            Entity& icon = PlaceImage(button, "Icon", {50.f, 100.f}, {60.f, 60.f});  // raycast target child
            (void)icon;
        });
        button = Find("Button")->Get<Button>();
        // The tag is captured by value, since the loop variable is gone by the time a click calls
        // the listener.
        for (const char* tag : {"first", "second", "third"})
            button->AddListener([this, tag] { calls.push_back(tag); });
        Step();
    }
    Button* button = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ButtonClicks, PressAndReleaseInsideFiresEveryListenerOnceInOrder) {
    Tap(540.f, 960.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
    Step(5);
    EXPECT_EQ(calls.size(), 3u) << "held frames and later frames fire nothing more";
    Tap(380.f, 900.f);  // on the icon child: the press reaches the button
    EXPECT_EQ(calls.size(), 6u);
}

TEST_F(ButtonClicks, FiresOnReleaseNotOnPress) {
    Press(540.f, 960.f);
    Step();
    EXPECT_TRUE(calls.empty());
    // IsPressed follows the finger from the press on, while the listeners wait for the release.
    EXPECT_TRUE(button->IsPressed());
    Step(3);
    Release(540.f, 960.f);
    Step();
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonClicks, ReleaseOutsideOrPressOutsideNeverFires) {
    struct Gesture {
        const char* what;
        glm::vec2 press, release;
    };
    // The button covers x from 340 to 740 and y from 860 to 1060, so (540, 300) and (100, 100) are
    // outside it. The list is not cleared between gestures, since it must stay empty throughout.
    for (const Gesture& g : {Gesture{"released outside", {540.f, 960.f}, {540.f, 300.f}},
                             Gesture{"pressed outside, released inside", {540.f, 300.f}, {540.f, 960.f}},
                             Gesture{"both outside", {100.f, 100.f}, {100.f, 100.f}}}) {
        Press(g.press.x, g.press.y);
        Step();
        // A frame halfway between the two points makes this a drag and not a jump. For the first
        // gesture it is at y = (960 + 300) / 2 = 630, already below the button.
        Move((g.press.x + g.release.x) / 2.f, (g.press.y + g.release.y) / 2.f);
        Step();
        Release(g.release.x, g.release.y);
        Step();
        EXPECT_TRUE(calls.empty()) << g.what;
    }
}

TEST_F(ButtonClicks, DraggingOutLooksReleasedAndBackInStillClicks) {
    Press(540.f, 960.f);
    Step();
    Move(540.f, 300.f);
    Step();
    EXPECT_FALSE(button->IsPressed()) << "the pressed look goes while the finger is off it";
    // Another point than the one pressed, but still on the button. What counts is that press and
    // release hit the same button, not the same spot.
    Move(600.f, 1000.f);
    Step();
    EXPECT_TRUE(button->IsPressed());
    Release(600.f, 1000.f);
    Step();
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ButtonClicks, InactiveOrNonInteractableButtonsNeverFire) {
    button->interactable = false;
    Tap(540.f, 960.f);
    EXPECT_TRUE(calls.empty()) << "not interactable";
    button->Click();
    EXPECT_TRUE(calls.empty()) << "Click() obeys interactable too";

    button->interactable = true;
    Press(540.f, 960.f);
    Step();
    // The flag is looked at when the finger is lifted, so a button switched off during the press
    // must not fire.
    button->interactable = false;  // switched off while held
    Release(540.f, 960.f);
    Step();
    EXPECT_TRUE(calls.empty()) << "switched off while held";

    button->interactable = true;
    button->GetEntity().SetActive(false);
    Tap(540.f, 960.f);
    EXPECT_TRUE(calls.empty()) << "inactive entity";
    // The canvas is switched off before the button is switched on again. The button is then active
    // itself but not in its hierarchy, which is the case tested here.
    Find("Canvas")->SetActive(false);
    button->GetEntity().SetActive(true);
    Tap(540.f, 960.f);
    EXPECT_TRUE(calls.empty()) << "inactive canvas";
}

TEST_F(ButtonClicks, AnElementOnAHigherCanvasCoversTheButton) {
    Entity& overlay = CreateCanvas(*engine, "Overlay", 100);
    // With its centre at 960 and a height of 400 it spans y from 760 to 1160, which covers the
    // whole button. An alpha of 0 hides the image but does not stop it catching input.
    PlaceImage(overlay, "Blocker", {540.f, 960.f}, {1080.f, 400.f}).Get<Image>()->color = {0, 0, 0, 0};
    Tap(540.f, 960.f);
    EXPECT_TRUE(calls.empty()) << "an invisible full-width blocker still catches the press";
    // The order can be changed at run time and counts from the next press.
    overlay.Get<Canvas>()->sortOrder = -1;
    Tap(540.f, 960.f);
    EXPECT_EQ(calls.size(), 3u) << "below the button's canvas it no longer covers it";
}

TEST_F(ButtonClicks, MouseClicksWorkAndPressReleaseInOneFrameCounts) {
    MouseClick(540.f, 960.f);
    EXPECT_EQ(calls.size(), 3u) << "mouse";
    // Press and release both arrive before the frame runs, so neither may be lost or merged. With
    // three listeners the total goes from 3 to 3 + 2 * 3 = 9.
    for (int i = 0; i < 2; ++i) {  // the same finger id, in consecutive frames
        Press(540.f, 960.f);
        Release(540.f, 960.f);
        Step();
    }
    EXPECT_EQ(calls.size(), 9u) << "each tap shorter than a frame clicks";
}

TEST_F(ButtonClicks, ListenersAddedOrRemovedDuringAClickApplyFromTheNextOne) {
    button->RemoveAllListeners();
    button->AddListener([this] {
        calls.push_back("a");
        // Each click adds one more "late" listener. The first tap records "a" alone, and the
        // second runs the one added by the first but not the one it adds itself.
        button->AddListener([this] { calls.push_back("late"); });
    });
    Tap(540.f, 960.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    const auto id = button->AddListener([this] { calls.push_back("removed"); });
    // Removed before any click has happened, so "removed" must not show up in the list.
    button->RemoveListener(id);
    calls.clear();
    Tap(540.f, 960.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "late"}));
}

TEST_F(ButtonClicks, ACloneHasNoListenersOfTheSource) {
    Entity& copy = engine->Clone(button->GetEntity(), *Find("Canvas"));
    // Moves the copy to y from 260 to 460, clear of the source at 860 to 1060. Otherwise the two
    // would overlap and the tap would not tell them apart.
    copy.Get<UiRect>()->SetAnchoredPosition({540.f, 360.f});  // anchored at the bottom-left
    Button* b = copy.Get<Button>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->ListenerCount(), 0u);
    int own = 0;
    b->AddListener([&] { ++own; });
    Tap(540.f, 360.f);
    EXPECT_EQ(own, 1);
    EXPECT_TRUE(calls.empty()) << "the source's listeners stay with the source";
}

TEST_F(ButtonClicks, TwoFingersEachClickTheirOwnButton) {
    // This button spans y from 300 to 500, so the two fingers press separate targets that do not
    // touch.
    Entity& other = PlaceImage(*Find("Canvas"), "Other", {540.f, 400.f}, {400.f, 200.f});
    int otherClicks = 0;
    other.Add<Button>().AddListener([&] { ++otherClicks; });
    FingerDown(0, 540.f, 960.f);
    FingerDown(1, 540.f, 400.f);
    Step();
    FingerUp(1, 540.f, 400.f);
    Step();
    EXPECT_EQ(otherClicks, 1);
    EXPECT_TRUE(calls.empty()) << "the first finger is still down";
    // Each finger remembers the button it pressed. This one went down on the first button, so
    // lifting it over the other must not click either.
    FingerUp(0, 540.f, 400.f);  // released over the other button
    Step();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(otherClicks, 1) << "a release over another button clicks neither";
}

}  // namespace
}  // namespace pel::test

namespace pel::test {
namespace {

// Built on the plain fixture, because the scene that ButtonClicks sets up would put another button
// in the middle of the screen.
class OverlayButtons : public UiFixture {};

TEST_F(OverlayButtons, AnOverlayHoldingTheGameStillGetsItsClicksAndTheGameBeneathDoesNot) {
    StartScene([](SceneBuilder& b) {
        PlaceImage(CreateCanvas(b.GetEngine(), "Game"), "GameButton", {540.f, 960.f}, {400.f, 200.f}).Add<Button>();
    });
    Entity& overlay = CreateCanvas(*engine, "Advert", 1000);
    overlay.SurviveSceneLoads();
    Entity& blocker = PlaceImage(overlay, "Blocker", {540.f, 960.f}, {1080.f, 1920.f});
    blocker.Get<Image>()->color = {0.f, 0.f, 0.f, 0.6f};
    // Created after the full-screen blocker on the same canvas, which places it on top, so a tap
    // at (980, 1820) reaches it and not the blocker.
    Entity& close = PlaceImage(overlay, "Close", {980.f, 1820.f}, {120.f, 120.f});
    int closes = 0, gameClicks = 0;
    Ref<Entity> advert = overlay;
    // The reference to the advert is captured by value, the counters by reference. The listener
    // hides the advert and gives back the hold taken below, so each PushOverlayHold is matched by
    // one PopOverlayHold.
    close.Add<Button>().AddListener([&, advert] {
        ++closes;
        advert->SetActive(false);
        engine->PopOverlayHold();
    });
    Find("GameButton")->Get<Button>()->AddListener([&] { ++gameClicks; });
    Step();
    // From here the game is held, yet the taps below must still be handed to the overlay's button.
    // Without that nothing could end the hold.
    engine->PushOverlayHold();
    Tap(540.f, 960.f);
    EXPECT_EQ(gameClicks, 0) << "the advert covers the game";
    Tap(980.f, 1820.f);
    EXPECT_EQ(closes, 1) << "the close button works while the game is held";
    EXPECT_FALSE(engine->InBackground());
    Tap(540.f, 960.f);
    EXPECT_EQ(gameClicks, 1) << "with the advert gone the game's button works again";
}

}  // namespace
}  // namespace pel::test
