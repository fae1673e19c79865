// The input stream: a mouse button is a touch like any other, a press the interface takes is
// gone from the game until it ends, dropped presses are not input at all, and keys go to one
// receiver (the interface's TakeKeyPress, else the game through its key gate).
#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace pel {
namespace {

TEST(Input, AMouseButtonIsATouchOnTheLowestFreeFinger) {
    Input in;
    in.MouseMove({5.f, 5.f});  // hovering is not input
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_EQ(in.PointerPosition(), glm::vec2(0.f));

    in.MouseDown({100.f, 200.f});
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.PointerPressed());
    EXPECT_TRUE(in.PointerHeld());
    in.BeginFrame();
    in.MouseMove({120.f, 220.f});
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.PointerPosition(), glm::vec2(120.f, 220.f));
    in.BeginFrame();
    in.MouseUp({130.f, 230.f});
    EXPECT_TRUE(in.PointerReleased());
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 0);

    // With a finger on 0, the mouse is finger 1 and not the primary pointer.
    in.TouchDown(0, {1.f, 1.f});
    in.BeginFrame();
    in.MouseDown({50.f, 50.f});
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(1).fingerId, 1);
    EXPECT_FALSE(in.PointerPressed());
    EXPECT_EQ(in.PointerPosition(), glm::vec2(1.f, 1.f));
}

TEST(Input, ATakenTouchIsGoneFromTheGameUntilItEnds) {
    Input in;
    in.TouchDown(0, {10.f, 10.f});
    in.TakeTouch(0);
    EXPECT_FALSE(in.PointerPressed());
    EXPECT_FALSE(in.PointerHeld());
    EXPECT_EQ(in.TouchCount(), 0);
    ASSERT_EQ(in.InterfaceTouches().size(), 1u) << "the interface still sees it";
    EXPECT_TRUE(in.TouchTaken(0));

    in.BeginFrame();
    in.TouchMove(0, {40.f, 40.f});
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_NE(in.PointerPosition(), glm::vec2(40.f, 40.f));
    in.BeginFrame();
    in.TouchUp(0, {40.f, 40.f});
    EXPECT_FALSE(in.PointerReleased()) << "nor its release";
    EXPECT_EQ(in.InterfaceTouches().size(), 1u);

    // The next press of the same finger is the game's again.
    in.BeginFrame();
    in.TouchDown(0, {60.f, 60.f});
    EXPECT_TRUE(in.PointerPressed());
    EXPECT_FALSE(in.TouchTaken(0));

    // A tap within one frame that the interface takes leaves nothing for the game.
    in.BeginFrame();
    in.TouchUp(0, {60.f, 60.f});
    in.BeginFrame();
    in.TouchDown(0, {70.f, 70.f});
    in.TouchUp(0, {70.f, 70.f});
    in.TakeTouch(0);
    EXPECT_FALSE(in.PointerPressed());
    EXPECT_FALSE(in.PointerReleased());

    // Taking the primary pointer's touch lets a later touch drive it.
    in.BeginFrame();
    in.TouchDown(0, {1.f, 1.f});
    in.TakeTouch(0);
    in.BeginFrame();
    in.TouchDown(1, {2.f, 2.f});
    EXPECT_TRUE(in.PointerPressed());
    EXPECT_EQ(in.PointerPosition(), glm::vec2(2.f, 2.f));
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 1);
}

TEST(Input, TakeAllHidesWhatIsDownAndWhatEndsLater) {
    Input in;
    in.TouchDown(0, {1.f, 1.f});
    in.KeyDown(Key::Left);
    in.TakeAll();
    EXPECT_FALSE(in.PointerPressed());
    EXPECT_FALSE(in.KeyPressed(Key::Left));
    in.BeginFrame();
    EXPECT_FALSE(in.KeyHeld(Key::Left));
    in.TouchUp(0, {1.f, 1.f});
    in.KeyUp(Key::Left);
    EXPECT_FALSE(in.PointerReleased());
    EXPECT_FALSE(in.KeyReleased(Key::Left));
    in.BeginFrame();
    in.KeyDown(Key::Left);
    EXPECT_TRUE(in.KeyPressed(Key::Left)) << "a new press is the game's";
}

TEST(Input, DroppedPressesAreNotInputForAnyoneUntilTheyEnd) {
    Input in;
    in.DropNewPresses(true);
    in.MouseDown({5.f, 5.f});
    in.TouchDown(3, {6.f, 6.f});
    in.KeyDown(Key::Space);
    EXPECT_TRUE(in.InterfaceTouches().empty());
    EXPECT_FALSE(in.PointerPressed());
    EXPECT_FALSE(in.KeyPressed(Key::Space));
    EXPECT_FALSE(in.TakeKeyPress(Key::Space));

    // The span ends while they are still down: their moves and ups are not input either.
    in.DropNewPresses(false);
    in.BeginFrame();
    in.MouseMove({9.f, 9.f});
    in.TouchMove(3, {9.f, 9.f});
    EXPECT_TRUE(in.InterfaceTouches().empty());
    EXPECT_FALSE(in.KeyHeld(Key::Space));
    in.BeginFrame();
    in.MouseUp({9.f, 9.f});
    in.TouchUp(3, {9.f, 9.f});
    in.KeyUp(Key::Space);
    EXPECT_FALSE(in.PointerReleased());
    EXPECT_FALSE(in.KeyReleased(Key::Space));

    // After them, presses are input again.
    in.BeginFrame();
    in.MouseDown({5.f, 5.f});
    in.KeyDown(Key::Space);
    EXPECT_TRUE(in.PointerPressed());
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_TRUE(in.KeyPressed(Key::Space));
}

TEST(Input, AKeyPressHasOneReceiver) {
    Input in;
    in.KeyDown(Key::Escape);
    EXPECT_TRUE(in.TakeKeyPress(Key::Escape));
    EXPECT_FALSE(in.TakeKeyPress(Key::Escape)) << "a second receiver gets nothing";
    EXPECT_FALSE(in.KeyPressed(Key::Escape)) << "nor does the game";
    in.BeginFrame();
    EXPECT_FALSE(in.KeyHeld(Key::Escape));
    in.KeyUp(Key::Escape);
    in.BeginFrame();

    // A held game (TakeAll) does not keep the interface from a key.
    in.KeyDown(Key::Escape);
    in.TakeAll();
    EXPECT_TRUE(in.TakeKeyPress(Key::Escape));
    in.KeyUp(Key::Escape);
    in.BeginFrame();

    // The key gate: shut, no key reaches the game, the interface still takes its keys.
    bool open = false;
    int owner = 0;
    in.SetGameKeyGate(&owner, [&open] { return open; });
    in.KeyDown(Key::Left);
    in.KeyDown(Key::Escape);
    EXPECT_FALSE(in.KeyPressed(Key::Left));
    EXPECT_FALSE(in.KeyHeld(Key::Left));
    EXPECT_EQ(in.AxisHorizontal(), 0.f);
    EXPECT_TRUE(in.TakeKeyPress(Key::Escape));
    open = true;
    EXPECT_TRUE(in.KeyPressed(Key::Left));
    EXPECT_EQ(in.AxisHorizontal(), -1.f);
    open = false;
    int other = 0;
    in.ClearGameKeyGate(&other);
    EXPECT_FALSE(in.KeyHeld(Key::Left)) << "only its owner lifts a gate";
    in.ClearGameKeyGate(&owner);
    EXPECT_TRUE(in.KeyHeld(Key::Left));
}

TEST(Input, LettingGoOfEverythingIsNoReleaseForTheGame) {
    Input in;
    in.MouseDown({5.f, 5.f});
    in.KeyDown(Key::Right);
    in.BeginFrame();
    in.ReleaseAll();
    EXPECT_FALSE(in.PointerHeld());
    EXPECT_FALSE(in.PointerReleased()) << "the app went away; the player did not let go";
    EXPECT_FALSE(in.KeyHeld(Key::Right));
    EXPECT_FALSE(in.KeyReleased(Key::Right));
    in.BeginFrame();
    EXPECT_TRUE(in.InterfaceTouches().empty());
    // The button's late up is nothing; its next press is a new touch.
    in.MouseUp({5.f, 5.f});
    EXPECT_FALSE(in.PointerReleased());
    in.MouseDown({6.f, 6.f});
    EXPECT_TRUE(in.PointerPressed());
}

}  // namespace
}  // namespace pel
