// The SDL backend's event path: SDL events on the queue -> app events in pixels from the
// bottom-left, one press per tap, compact finger ids, lifecycle events.
#include <gtest/gtest.h>

#include "platform/backend/sdl_backend.h"
#include "platform/backend/sdl_synthetic_events.h"
#include "tests/support/sdl_backends.h"

namespace pel::test {
namespace {

using synthetic::FingerPhase;
using synthetic::WindowChange;
using T = AppEvent::Type;

// Each test gets a fresh fixture and so its own backend. A test pushes synthetic events first and
// then calls Poll once to collect what the backend made of them, so the checks can rely on exact
// counts and order.
class SdlEvents : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        backend = OpenHeadless(1080, 1920, error);
        // A fatal failure here makes gtest skip the test body, so the tests use backend without a
        // null check.
        ASSERT_TRUE(backend) << error;
        Poll();  // whatever SDL queued on its own
    }
    std::vector<AppEvent> Poll() {
        std::vector<AppEvent> out;
        backend->PollEvents(out);
        return out;
    }
    std::unique_ptr<SdlBackend> backend;
};

// Five pushes give three events, because motion counts only between press and release. A mouse
// pixel maps to its centre and y is flipped: row 20 from the top becomes 1920 - 20.5 = 1899.5, and
// row 1900 becomes 19.5.
TEST_F(SdlEvents, TheMouseIsFingerZeroAtPixelCentresFromTheBottomLeft) {
    synthetic::PushMouseMotion(300, 300);  // hovering with the button up is not input
    synthetic::PushMouseButton(10, 20, true);
    synthetic::PushMouseMotion(500, 1900);
    synthetic::PushMouseButton(1079, 0, false);
    synthetic::PushMouseMotion(200, 200);
    auto ev = Poll();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].type, T::TouchDown);
    EXPECT_EQ(ev[0].fingerId, 0);
    EXPECT_FLOAT_EQ(ev[0].position.x, 10.5f);
    EXPECT_FLOAT_EQ(ev[0].position.y, 1920.f - 20.5f);
    EXPECT_EQ(ev[1].type, T::TouchMove);
    EXPECT_EQ(ev[1].fingerId, 0);
    EXPECT_FLOAT_EQ(ev[1].position.y, 19.5f);
    EXPECT_EQ(ev[2].type, T::TouchUp);
    EXPECT_EQ(ev[2].fingerId, 0);
    EXPECT_FLOAT_EQ(ev[2].position.x, 1079.5f);
    EXPECT_FLOAT_EQ(ev[2].position.y, 1919.5f);
}

TEST_F(SdlEvents, OneTapIsOnePress) {
    // A touch screen reports the finger and SDL also makes a mouse click of it; a mouse
    // click can come back as a touch. Only the original of each counts.
    synthetic::PushFinger(77, 0.25f, 0.75f, FingerPhase::Down);
    synthetic::PushMouseButton(270, 1440, true, true, /*fromTouch=*/true);
    synthetic::PushMouseMotion(270, 1440, /*fromTouch=*/true);
    // A genuine left click, with neither echo flag set, so it must come through as the second
    // press.
    synthetic::PushMouseButton(100, 100, true);
    synthetic::PushFinger(0, 0.1f, 0.1f, FingerPhase::Down, /*fromMouse=*/true);
    // Only the left button acts as a finger, so this press adds no event.
    synthetic::PushMouseButton(100, 100, true, /*leftButton=*/false);
    auto ev = Poll();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].type, T::TouchDown);
    // Finger positions are fractions of the screen from the top left, scaled without the mouse's
    // half pixel: 0.25 * 1080 = 270, and (1 - 0.75) * 1920 = 480.
    EXPECT_FLOAT_EQ(ev[0].position.x, 270.f);
    EXPECT_FLOAT_EQ(ev[0].position.y, 480.f);
    EXPECT_EQ(ev[1].type, T::TouchDown) << "the mouse is a finger";
    EXPECT_EQ(ev[1].fingerId, 1) << "the next free one while a finger is down";
}

// The lowest free id is handed out: 9001 takes 0 and 42 takes 1. Lifting 9001 frees 0, which
// finger 5 then gets although 1 is still held.
TEST_F(SdlEvents, FingersGetSmallIdsThatAreReusedAfterRelease) {
    synthetic::PushFinger(9001, 0.5f, 0.5f, FingerPhase::Down);
    synthetic::PushFinger(42, 0.2f, 0.2f, FingerPhase::Down);
    synthetic::PushFinger(9001, 0.6f, 0.5f, FingerPhase::Move);
    synthetic::PushFinger(9001, 0.6f, 0.5f, FingerPhase::Up);
    synthetic::PushFinger(5, 0.1f, 0.9f, FingerPhase::Down);
    synthetic::PushFinger(12345, 0.1f, 0.9f, FingerPhase::Move);  // never went down: ignored
    auto ev = Poll();
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].fingerId, 0);
    EXPECT_EQ(ev[1].fingerId, 1);
    EXPECT_EQ(ev[2].type, T::TouchMove);
    EXPECT_EQ(ev[2].fingerId, 0);
    EXPECT_FLOAT_EQ(ev[2].position.x, 648.f);
    EXPECT_EQ(ev[3].type, T::TouchUp);
    EXPECT_EQ(ev[3].fingerId, 0);
    EXPECT_EQ(ev[4].type, T::TouchDown);
    EXPECT_EQ(ev[4].fingerId, 0);
    EXPECT_FLOAT_EQ(ev[4].position.y, 1920.f * 0.1f);
}

TEST_F(SdlEvents, KeysMapAndRepeatsAreDropped) {
    const Key keys[] = {Key::Space, Key::Left, Key::Right, Key::Up, Key::Down, Key::A,
                        Key::D,     Key::W,    Key::S,     Key::Escape, Key::Return};
    for (Key k : keys) {
        synthetic::PushKey(k, true);
        synthetic::PushKey(k, true, /*repeat=*/true);
        synthetic::PushKey(k, false);
    }
    auto ev = Poll();
    // Three pushes a key leave two events. The assert stops the test on a wrong count, before the
    // loop below could index past the end.
    ASSERT_EQ(ev.size(), 2 * std::size(keys));
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(ev[2 * i].type, T::KeyDown) << KeyName(keys[i]);
        EXPECT_EQ(ev[2 * i].key, keys[i]);
        EXPECT_EQ(ev[2 * i + 1].type, T::KeyUp);
        EXPECT_EQ(ev[2 * i + 1].key, keys[i]);
    }
}

TEST_F(SdlEvents, LifecycleEvents) {
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*push)();
        T expected;
    } cases[] = {
        {[] { synthetic::PushWindow(WindowChange::Minimized); }, T::Background},
        {[] { synthetic::PushWindow(WindowChange::Restored); }, T::Foreground},
        {[] { synthetic::PushWindow(WindowChange::FocusLost); }, T::Background},
        {[] { synthetic::PushWindow(WindowChange::FocusGained); }, T::Foreground},
        {[] { synthetic::PushAppBackground(true); }, T::Background},
        {[] { synthetic::PushAppBackground(false); }, T::Foreground},
        {[] { synthetic::PushWindow(WindowChange::SizeChanged); }, T::Resized},
        {[] { synthetic::PushQuit(); }, T::Quit},
    };
    // All cases share one backend and run in table order, so every Background is followed by its
    // Foreground before the next pair starts. Polling after each push ties the single event to its
    // cause.
    for (auto& c : cases) {
        c.push();
        auto ev = Poll();
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].type, c.expected);
        // The push carries no size, so the numbers expected are those SetUp opened the backend
        // with.
        if (c.expected == T::Resized) {
            EXPECT_EQ(ev[0].width, 1080);
            EXPECT_EQ(ev[0].height, 1920);
        }
    }
}

TEST_F(SdlEvents, HeadlessReportsItsSizeAndNoRefreshRate) {
    EXPECT_TRUE(backend->Headless());
    EXPECT_EQ(backend->ScreenSize(), glm::ivec2(1080, 1920));
    EXPECT_EQ(backend->DisplayRefreshRate(), 0);
    double a = backend->Seconds();
    // SleepUntil takes a point on the clock that Seconds reads, not a duration. The check allows
    // waking 1 ms early and sets no upper limit, so a slow machine does not fail it.
    backend->SleepUntil(a + 0.01);
    EXPECT_GE(backend->Seconds(), a + 0.009);
}

}  // namespace
}  // namespace pel::test
