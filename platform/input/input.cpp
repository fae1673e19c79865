/*
 * Turns raw mouse, touch and key events into state that holds for one frame. BeginFrame must run
 * before a frame's events are fed, since it clears the flags they set; the queries then read the
 * result. Mouse and touch share one primary pointer through PrimaryDown and PrimaryUp, and
 * primaryFinger_ (-1 when no finger has it) decides which of the two drives it.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <string>

namespace pel {

namespace {
// In the order of enum Key, as ParseKey and KeyName convert by index; a key added there needs its
// name at the same place here.
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kKeyNames = {
    "Space", "Left", "Right", "Up", "Down", "A", "D", "W", "S", "Escape", "Return"};
}

bool ParseKey(std::string_view name, Key& out) {
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (name == kKeyNames[i]) {
            out = static_cast<Key>(i);
            return true;
        }
    return false;
}

const char* KeyName(Key k) { return kKeyNames[static_cast<size_t>(k)]; }

bool Input::AnyKeyPressed() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const KeyState& k) { return k.pressed; });
}

// Opposite keys cancel out: Left and D together give 0, while Left and A still give -1.
float Input::AxisHorizontal() const {
    float v = 0.f;
    if (KeyHeld(Key::Left) || KeyHeld(Key::A)) v -= 1.f;
    if (KeyHeld(Key::Right) || KeyHeld(Key::D)) v += 1.f;
    return v;
}

float Input::GetAxis(std::string_view name) const {
    if (name == "Horizontal") return AxisHorizontal();
    if (name == "Vertical") {
        float v = 0.f;
        if (KeyHeld(Key::Down) || KeyHeld(Key::S)) v -= 1.f;
        if (KeyHeld(Key::Up) || KeyHeld(Key::W)) v += 1.f;
        return v;
    }
    return 0.f;
}

bool Input::GetButtonDown(std::string_view name) const {
    return name == "Jump" && KeyPressed(Key::Space);
}
bool Input::GetButton(std::string_view name) const { return name == "Jump" && KeyHeld(Key::Space); }

void Input::BeginFrame() {
    pointerPressed_ = pointerReleased_ = false;
    for (auto& k : keys_) k.pressed = k.released = false;
    // Must come before the loop below, which would turn ended touches back into Stationary ones.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
}

void Input::PrimaryDown(glm::vec2 p) {
    pointerPosition_ = p;
    if (!pointerHeld_) pointerPressed_ = true;
    pointerHeld_ = true;
}

void Input::PrimaryUp(glm::vec2 p) {
    pointerPosition_ = p;
    if (pointerHeld_) pointerReleased_ = true;
    pointerHeld_ = false;
}

// mouseHeld_ is kept even while a finger has the pointer, so that a later touch cannot claim it
// while the button is down.
void Input::MouseDown(glm::vec2 p) {
    mouseHeld_ = true;
    if (primaryFinger_ < 0) PrimaryDown(p);
}
void Input::MouseMove(glm::vec2 p) {
    if (primaryFinger_ < 0) pointerPosition_ = p;
}
void Input::MouseUp(glm::vec2 p) {
    mouseHeld_ = false;
    if (primaryFinger_ < 0) PrimaryUp(p);
}

Touch* Input::FindTouch(int fingerId) {
    // Ended touches are passed over, so an id used again in the same frame gets an entry of its
    // own.
    for (auto& t : touches_)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) return &t;
    return nullptr;
}

void Input::TouchDown(int fingerId, glm::vec2 p) {
    if (Touch* t = FindTouch(fingerId)) {
        t->position = p;
        return;
    }
    touches_.push_back({fingerId, p, TouchPhase::Began});
    // The first touch drives the primary pointer.
    if (primaryFinger_ < 0 && !mouseHeld_) {
        primaryFinger_ = fingerId;
        PrimaryDown(p);
    }
}

void Input::TouchMove(int fingerId, glm::vec2 p) {
    if (Touch* t = FindTouch(fingerId)) {
        t->position = p;
        // A touch that moves in its first frame stays Began, or readers would miss its start.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    }
    if (fingerId == primaryFinger_) pointerPosition_ = p;
}

void Input::TouchUp(int fingerId, glm::vec2 p) {
    if (Touch* t = FindTouch(fingerId)) {
        t->position = p;
        t->phase = TouchPhase::Ended;
    }
    // Other fingers still down do not inherit the pointer; only a new TouchDown can claim it.
    if (fingerId == primaryFinger_) {
        primaryFinger_ = -1;
        PrimaryUp(p);
    }
}

void Input::KeyDown(Key k) {
    auto& s = keys_[Index(k)];
    if (!s.held) s.pressed = true;
    s.held = true;
}

void Input::KeyUp(Key k) {
    auto& s = keys_[Index(k)];
    if (s.held) s.released = true;
    s.held = false;
}

// Goes through PrimaryUp and KeyUp so that the released flags are set until the next BeginFrame.
void Input::ReleaseAll() {
    for (auto& t : touches_)
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Ended;
    if (pointerHeld_) PrimaryUp(pointerPosition_);
    primaryFinger_ = -1;
    mouseHeld_ = false;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i].held) KeyUp(static_cast<Key>(i));
}

}  // namespace pel
