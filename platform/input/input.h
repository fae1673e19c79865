#pragma once
// Player input for one frame: touches with finger ids, the primary pointer (the first touch),
// keys, the "Horizontal" axis and the "Jump" button. Positions are pixels from the bottom-left
// of the screen. The backend, `--input` scripts and tests feed the same calls, and a desktop
// mouse is a touch like any other (finger 0 when no finger is down), so nothing that reads
// input can tell them apart.
//
// One press, one receiver. Every press has one receiver: the interface or the game.
//   - The interface reads every touch (InterfaceTouches) and keys not yet taken (TakeKeyPress).
//     A press it receives (on an element, a panel, its dimmer, an overlay) it takes
//     (TakeTouch): from then until the finger lifts, the touch is not in the game's view.
//   - The game reads the rest: PointerPressed/Held/Released, Touches, Key*. While the game is
//     held (an advert, a dialog, the background) every touch and key is taken from it, so a
//     press made then never reaches it, not even after the hold.
//   - A game's panels close the key gate (SetGameKeyGate): while it is shut no key reaches
//     the game; the interface still takes Escape.
//   - DropNewPresses: presses that begin while it is set (the moments after a scene load) are
//     not input at all: neither the interface nor the game sees them, nor their moves and
//     release.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace pel {

enum class Key { Space, Left, Right, Up, Down, A, D, W, S, Escape, Return, Count };
// Parses the names used by input scripts ("Space", "Left", "Right", "A", "D", "Escape", ...).
bool ParseKey(std::string_view name, Key& out);
const char* KeyName(Key k);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // The game's view ----------------------------------------------------------------------
    // Primary pointer: the first touch the game has (a touch the interface took is not it).
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerPressed() const { return pointerPressed_; }
    bool PointerReleased() const { return pointerReleased_; }
    glm::vec2 PointerPosition() const { return pointerPosition_; }

    // The game's touches, in the order they began; a touch that ended this frame is still
    // listed with phase Ended.
    int TouchCount() const { return static_cast<int>(gameTouches_.size()); }
    const Touch& GetTouch(int i) const { return gameTouches_[static_cast<size_t>(i)]; }
    const std::vector<Touch>& Touches() const { return gameTouches_; }

    bool KeyHeld(Key k) const { return GameKey(k) && keys_[Index(k)].held; }
    bool KeyPressed(Key k) const { return GameKey(k) && keys_[Index(k)].pressed; }
    bool KeyReleased(Key k) const { return GameKey(k) && keys_[Index(k)].released; }
    bool AnyKeyPressed() const;
    // A finger (or the mouse button) or a key is down, for the game or the interface: a frame
    // loop that waits for input must not wait while one is.
    bool AnythingHeld() const;

    // -1, 0 or 1 from the arrows and A/D (and on-screen controls standing for them).
    float AxisHorizontal() const;
    // Named axes and buttons: "Horizontal"; "Jump" (Space, or an on-screen control for it).
    float GetAxis(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButton(std::string_view name) const;

    // The interface's view -----------------------------------------------------------------
    // Every touch, the taken ones included, in the order they began.
    const std::vector<Touch>& InterfaceTouches() const { return allTouches_; }
    bool TouchTaken(int fingerId) const;
    // This touch's press is the interface's: the game does not see it until it has ended.
    void TakeTouch(int fingerId);
    // True once for a key pressed this frame that no other interface receiver has had yet,
    // and takes it: the game does not see it until it is let go. Works while the game is held
    // (Escape closes an advert) and ignores the key gate (Escape under a panel still reaches
    // the panel).
    bool TakeKeyPress(Key k);
    // Takes every touch and key that is down now (the game is held, a scene was loaded).
    void TakeAll();
    // A gate on the keys the game sees: while `open` answers false no key reaches the game.
    // One gate at a time; `owner` identifies it for ClearGameKeyGate.
    void SetGameKeyGate(const void* owner, std::function<bool()> open);
    void ClearGameKeyGate(const void* owner);
    // While set, presses and key presses that begin are dropped with all that follows them.
    void DropNewPresses(bool drop) { dropNew_ = drop; }
    bool DroppingNewPresses() const { return dropNew_; }

    // On-screen controls: a screen rectangle that stands for a key for the named axes and
    // buttons (not for KeyHeld and the like, which stay the keyboard's). While any touch is
    // inside it (the interface's view: a press on the control is the interface's), the key
    // counts as held; a touch that begins inside presses it (also one let go in the same
    // frame, a quick tap). Each finger counts on its own, so
    // one thumb can hold "run" while the other taps "jump". `id` names the zone; setting it
    // again moves it. A zone lasts until the end of the next frame: whoever shows the control
    // sets it every frame (a hidden control is gone at once).
    void SetTouchZone(int id, Key key, glm::vec2 min, glm::vec2 max);
    void RemoveTouchZone(int id);
    bool TouchZoneHeld(int id) const;
    bool TouchZoneHeld(Key k) const;
    bool TouchZonePressed(Key k) const;

    // Feeding ------------------------------------------------------------------------------
    // Starts a new frame: drops ended touches and this-frame flags.
    void BeginFrame();
    // A mouse button is a touch: the lowest finger id no touch holds (0 when no finger is
    // down), kept until the button comes up. Moves with the button up are not input.
    void MouseDown(glm::vec2 p);
    void MouseMove(glm::vec2 p);
    void MouseUp(glm::vec2 p);
    void TouchDown(int fingerId, glm::vec2 p);
    void TouchMove(int fingerId, glm::vec2 p);
    void TouchUp(int fingerId, glm::vec2 p);
    void KeyDown(Key k);
    void KeyUp(Key k);
    // Lets go of everything (the app went to the background): every touch ends and every key
    // comes up, as taken input, so nothing reads it as a release.
    void ReleaseAll();

private:
    struct KeyState {
        bool held = false, pressed = false, released = false;
        bool taken = false;    // hidden from the game until let go
        bool consumed = false; // this press went to an interface receiver (TakeKeyPress)
        bool dropped = false;  // pressed while presses were dropped: not input until let go
    };
    struct TouchState {
        Touch touch;
        bool taken = false;
    };
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    bool GameKey(Key k) const;
    TouchState* Find(int fingerId);
    const TouchState* Find(int fingerId) const;
    bool IsDropped(int fingerId) const;
    void Rebuild();
    struct TouchZone {
        int id = 0;
        Key key = Key::Space;
        glm::vec2 min{0.f}, max{0.f};
        bool fresh = true;  // set since the frame began
        bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    };
    bool ZoneHeld(const TouchZone& z) const;
    bool ZonePressed(const TouchZone& z) const;
    std::vector<TouchZone> zones_;
    // Where this frame's touches began, kept when they also ended in it (a quick tap).
    std::vector<glm::vec2> beganAt_;

    std::vector<TouchState> states_;
    std::vector<Touch> allTouches_;
    std::vector<Touch> gameTouches_;
    std::vector<int> droppedFingers_;
    // The game's primary pointer: the touch that drives it while it lasts, and the touches
    // whose press and release set this frame's flags (so taking them clears the flags).
    bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false;
    int primaryFinger_ = -1;
    int pressedFinger_ = -1, releasedFinger_ = -1;
    int mouseFinger_ = -1;
    glm::vec2 pointerPosition_{0.f};
    std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
    const void* gateOwner_ = nullptr;
    std::function<bool()> gate_;
    bool dropNew_ = false;
};

}  // namespace pel
