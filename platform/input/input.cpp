/*
 * Turns fed touch, mouse and key events into the state that the game and the interface read during
 * one frame. The touch calls edit states_, the single list of touches, and Rebuild copies it into
 * the two lists readers get. BeginFrame has to run before a frame's events are fed, because it
 * clears the one-frame flags and removes touches that ended earlier. Taking a touch or key only
 * marks it, so it stays tracked until it is let go while the game's queries skip it.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <string>

namespace pel {

namespace {
// The order must match enum Key, since ParseKey and KeyName cast between index and value. A key
// added to the enum without a name here would leave a null entry at the end.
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

// The gate is asked on every query, so its answer may change within a frame. With no gate set,
// only the taken flag hides a key.
bool Input::GameKey(Key k) const {
    if (keys_[Index(k)].taken) return false;
    return !gate_ || gate_();
}

// Reads the raw state, past the taken flags and the gate. A touch that has ended still counts
// until the next BeginFrame removes it.
bool Input::AnythingHeld() const {
    if (!states_.empty()) return true;
    for (const KeyState& k : keys_)
        if (k.held) return true;
    return false;
}

bool Input::AnyKeyPressed() const {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (KeyPressed(static_cast<Key>(i))) return true;
    return false;
}

// Each side counts once however many of its sources are down: Left with A is still -1, while Left
// with D gives -1 + 1 = 0.
float Input::AxisHorizontal() const {
    float v = 0.f;
    if (KeyHeld(Key::Left) || KeyHeld(Key::A) || TouchZoneHeld(Key::Left)) v -= 1.f;
    if (KeyHeld(Key::Right) || KeyHeld(Key::D) || TouchZoneHeld(Key::Right)) v += 1.f;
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
    return name == "Jump" && (KeyPressed(Key::Space) || TouchZonePressed(Key::Space));
}
bool Input::GetButton(std::string_view name) const {
    return name == "Jump" && (KeyHeld(Key::Space) || TouchZoneHeld(Key::Space));
}

// On-screen controls ------------------------------------------------------------------------

void Input::SetTouchZone(int id, Key key, glm::vec2 min, glm::vec2 max) {
    for (TouchZone& z : zones_)
        if (z.id == id) {
            z = {id, key, min, max, true};
            return;
        }
    zones_.push_back({id, key, min, max, true});
}

void Input::RemoveTouchZone(int id) {
    std::erase_if(zones_, [id](const TouchZone& z) { return z.id == id; });
}

bool Input::ZoneHeld(const TouchZone& z) const {
    for (const Touch& t : allTouches_)
        if (t.phase != TouchPhase::Ended && z.Contains(t.position)) return true;
    return false;
}

// Looks at where touches began, not where they are now, so a finger that slides into the zone
// holds it without pressing it.
bool Input::ZonePressed(const TouchZone& z) const {
    for (glm::vec2 p : beganAt_)
        if (z.Contains(p)) return true;
    return false;
}

bool Input::TouchZoneHeld(int id) const {
    for (const TouchZone& z : zones_)
        if (z.id == id) return ZoneHeld(z);
    return false;
}

bool Input::TouchZoneHeld(Key k) const {
    for (const TouchZone& z : zones_)
        if (z.key == k && ZoneHeld(z)) return true;
    return false;
}

bool Input::TouchZonePressed(Key k) const {
    for (const TouchZone& z : zones_)
        if (z.key == k && ZonePressed(z)) return true;
    return false;
}

// The interface's side ----------------------------------------------------------------------

Input::TouchState* Input::Find(int fingerId) {
    // Ended touches are skipped because a finger may lift and land again within one frame, leaving
    // two entries with the same id. The pointer returned is only good until states_ next grows or
    // shrinks.
    for (auto& t : states_)
        if (t.touch.fingerId == fingerId && t.touch.phase != TouchPhase::Ended) return &t;
    return nullptr;
}

const Input::TouchState* Input::Find(int fingerId) const {
    for (auto& t : states_)
        if (t.touch.fingerId == fingerId && t.touch.phase != TouchPhase::Ended) return &t;
    return nullptr;
}

bool Input::TouchTaken(int fingerId) const {
    // The latest touch of that finger (one that ended this frame counts).
    for (size_t i = states_.size(); i-- > 0;)
        if (states_[i].touch.fingerId == fingerId) return states_[i].taken;
    return false;
}

void Input::TakeTouch(int fingerId) {
    bool changed = false;
    for (auto& t : states_)
        if (t.touch.fingerId == fingerId && !t.taken) {
            t.taken = true;
            changed = true;
        }
    if (pressedFinger_ == fingerId) pointerPressed_ = false;
    if (releasedFinger_ == fingerId) pointerReleased_ = false;
    // Giving up the primary pointer does not hand it to another finger already down; only a later
    // TouchDown sets it again.
    if (primaryFinger_ == fingerId) {
        primaryFinger_ = -1;
        pointerHeld_ = false;
    }
    if (changed) Rebuild();
}

bool Input::TakeKeyPress(Key k) {
    KeyState& s = keys_[Index(k)];
    // Tests consumed and not taken: TakeAll marks keys as taken without any receiver having had
    // the press, and the interface must still be able to get it.
    if (!s.pressed || s.consumed) return false;
    s.consumed = true;
    s.taken = true;
    return true;
}

void Input::TakeAll() {
    for (size_t i = 0; i < states_.size(); ++i) TakeTouch(states_[i].touch.fingerId);
    for (auto& k : keys_)
        if (k.held || k.pressed || k.released) k.taken = true;
}

void Input::SetGameKeyGate(const void* owner, std::function<bool()> open) {
    gateOwner_ = owner;
    gate_ = std::move(open);
}

void Input::ClearGameKeyGate(const void* owner) {
    // An owner whose gate was already replaced must not remove the newer one.
    if (gateOwner_ != owner) return;
    gateOwner_ = nullptr;
    gate_ = nullptr;
}

// Feeding -----------------------------------------------------------------------------------

void Input::Rebuild() {
    // The lists are copies, so each change to a touch or its taken flag needs a rebuild before
    // anyone reads them.
    allTouches_.clear();
    gameTouches_.clear();
    for (const auto& t : states_) {
        allTouches_.push_back(t.touch);
        if (!t.taken) gameTouches_.push_back(t.touch);
    }
}

void Input::BeginFrame() {
    pointerPressed_ = pointerReleased_ = false;
    pressedFinger_ = releasedFinger_ = -1;
    for (auto& k : keys_) {
        k.pressed = k.released = false;
        // A taken key stays hidden while it is down and also through the frame of its release,
        // because the mark only goes at the following BeginFrame.
        if (!k.held) k.taken = false;
    }
    const size_t before = states_.size();
    std::erase_if(states_, [](const TouchState& t) { return t.touch.phase == TouchPhase::Ended; });
    bool moved = false;
    for (auto& t : states_) {
        moved |= t.touch.phase != TouchPhase::Stationary;
        t.touch.phase = TouchPhase::Stationary;
    }
    if (moved || states_.size() != before) Rebuild();
    // Erasing comes before lowering the flags, or no zone would survive. A zone set in frame 5
    // loses fresh at the start of frame 6 and is erased at the start of frame 7 unless frame 6 set
    // it again.
    std::erase_if(zones_, [](const TouchZone& z) { return !z.fresh; });
    for (auto& z : zones_) z.fresh = false;
    beganAt_.clear();
}

bool Input::IsDropped(int fingerId) const {
    return std::find(droppedFingers_.begin(), droppedFingers_.end(), fingerId) != droppedFingers_.end();
}

void Input::MouseDown(glm::vec2 p) {
    if (mouseFinger_ >= 0) return;
    // Ids of dropped fingers are skipped too, as TouchDown would ignore them. With fingers 0 and 1
    // down, the mouse becomes 2.
    int id = 0;
    while (Find(id) || IsDropped(id)) ++id;
    // Kept even if TouchDown drops the press, so that MouseUp still reaches TouchUp and clears the
    // dropped id.
    mouseFinger_ = id;
    TouchDown(id, p);
}

void Input::MouseMove(glm::vec2 p) {
    if (mouseFinger_ >= 0) TouchMove(mouseFinger_, p);
}

void Input::MouseUp(glm::vec2 p) {
    if (mouseFinger_ < 0) return;
    const int id = mouseFinger_;
    mouseFinger_ = -1;
    TouchUp(id, p);
}

void Input::TouchDown(int fingerId, glm::vec2 p) {
    if (IsDropped(fingerId)) return;
    // A second down without an up is treated as a move. This comes before the drop test, so a
    // touch already under way is not dropped.
    if (Find(fingerId)) {
        TouchMove(fingerId, p);
        return;
    }
    if (dropNew_) {
        droppedFingers_.push_back(fingerId);
        return;
    }
    states_.push_back({{fingerId, p, TouchPhase::Began}, false});
    beganAt_.push_back(p);
    // The first touch drives the primary pointer.
    if (primaryFinger_ < 0) {
        primaryFinger_ = fingerId;
        pressedFinger_ = fingerId;
        pointerPressed_ = true;
        pointerHeld_ = true;
        pointerPosition_ = p;
    }
    Rebuild();
}

void Input::TouchMove(int fingerId, glm::vec2 p) {
    TouchState* t = Find(fingerId);
    if (!t) return;
    t->touch.position = p;
    // Began outlasts a move in the same frame, otherwise readers would miss the start of the
    // touch.
    if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
    if (fingerId == primaryFinger_) pointerPosition_ = p;
    Rebuild();
}

void Input::TouchUp(int fingerId, glm::vec2 p) {
    if (IsDropped(fingerId)) {
        std::erase(droppedFingers_, fingerId);
        return;
    }
    TouchState* t = Find(fingerId);
    if (!t) return;
    t->touch.position = p;
    // The entry stays in the list so that this frame's readers can see the end; BeginFrame removes
    // it.
    t->touch.phase = TouchPhase::Ended;
    if (fingerId == primaryFinger_) {
        primaryFinger_ = -1;
        releasedFinger_ = fingerId;
        pointerHeld_ = false;
        pointerReleased_ = true;
        pointerPosition_ = p;
    }
    Rebuild();
}

void Input::KeyDown(Key k) {
    auto& s = keys_[Index(k)];
    // Repeated downs of a held key are ignored, so pressed is set once per press.
    if (s.held || s.dropped) return;
    if (dropNew_) {
        s.dropped = true;
        return;
    }
    s.pressed = true;
    s.held = true;
    s.taken = false;
    s.consumed = false;
}

void Input::KeyUp(Key k) {
    auto& s = keys_[Index(k)];
    if (s.dropped) {
        s.dropped = false;
        return;
    }
    // An up without a down reports no release. A key that goes down and up in one frame ends with
    // pressed and released both set and held false.
    if (s.held) s.released = true;
    s.held = false;
}

void Input::ReleaseAll() {
    // Everything is marked taken first, so the ends and releases set below stay out of the game's
    // view.
    TakeAll();
    for (auto& t : states_)
        if (t.touch.phase != TouchPhase::Ended) t.touch.phase = TouchPhase::Ended;
    primaryFinger_ = -1;
    pointerHeld_ = false;
    mouseFinger_ = -1;
    // The real releases may still arrive later. They then find no touch or held key and do
    // nothing.
    droppedFingers_.clear();
    beganAt_.clear();
    for (auto& k : keys_) {
        if (k.held) k.released = true;
        k.held = false;
        k.dropped = false;
    }
    Rebuild();
}

}  // namespace pel
