#pragma once
// Player input for one frame: the primary pointer (mouse or first touch), touches with finger
// ids, keys, the "Horizontal" axis and the "Jump" button. Positions are pixels from the
// bottom-left of the screen. The backend, `--input` scripts and tests feed the same calls.

#include <array>
#include <cstdint>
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
    // Primary pointer.
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerPressed() const { return pointerPressed_; }
    bool PointerReleased() const { return pointerReleased_; }
    glm::vec2 PointerPosition() const { return pointerPosition_; }

    // Current touches, in the order they began; a touch that ended this frame is still listed
    // with phase Ended.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
    const std::vector<Touch>& Touches() const { return touches_; }

    bool KeyHeld(Key k) const { return keys_[Index(k)].held; }
    bool KeyPressed(Key k) const { return keys_[Index(k)].pressed; }
    bool KeyReleased(Key k) const { return keys_[Index(k)].released; }
    bool AnyKeyPressed() const;

    // -1, 0 or 1 from the arrows and A/D.
    float AxisHorizontal() const;
    // Named axes and buttons: "Horizontal"; "Jump" (Space).
    float GetAxis(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButton(std::string_view name) const;

    // Feeding ------------------------------------------------------------------------------
    // Starts a new frame: drops ended touches and this-frame flags.
    void BeginFrame();
    void MouseDown(glm::vec2 p);
    void MouseMove(glm::vec2 p);
    void MouseUp(glm::vec2 p);
    void TouchDown(int fingerId, glm::vec2 p);
    void TouchMove(int fingerId, glm::vec2 p);
    void TouchUp(int fingerId, glm::vec2 p);
    void KeyDown(Key k);
    void KeyUp(Key k);
    // Lets go of everything (the app went to the background).
    void ReleaseAll();

private:
    struct KeyState {
        bool held = false, pressed = false, released = false;
    };
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    void PrimaryDown(glm::vec2 p);
    void PrimaryUp(glm::vec2 p);
    Touch* FindTouch(int fingerId);

    bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false;
    bool mouseHeld_ = false;
    int primaryFinger_ = -1;
    glm::vec2 pointerPosition_{0.f};
    std::vector<Touch> touches_;
    std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
};

}  // namespace pel
