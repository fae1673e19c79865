/*
 * Builds one SDL_Event per call and puts it on SDL's queue, where the program polls it like real
 * input. The calls share no state and check no order: a release without a press, or a move of a
 * finger that was never down, goes out as given, so the caller has to send a sensible sequence.
 * Only the event is made; the real window and pointer stay as they are.
 */
#include "platform/backend/sdl_synthetic_events.h"

#include <SDL.h>

namespace pel::synthetic {

namespace {
// Key::Count has its own case and there is no default, so a compiler can warn when a new Key is
// missing here.
SDL_Keycode Code(Key k) {
    switch (k) {
        case Key::Space: return SDLK_SPACE;
        case Key::Left: return SDLK_LEFT;
        case Key::Right: return SDLK_RIGHT;
        case Key::Up: return SDLK_UP;
        case Key::Down: return SDLK_DOWN;
        case Key::A: return SDLK_a;
        case Key::D: return SDLK_d;
        case Key::W: return SDLK_w;
        case Key::S: return SDLK_s;
        case Key::Escape: return SDLK_ESCAPE;
        case Key::Return: return SDLK_RETURN;
        case Key::Count: break;
    }
    return SDLK_UNKNOWN;
}

void Push(SDL_Event& e) {
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
}
}  // namespace

void PushMouseButton(int x, int y, bool down, bool leftButton, bool fromTouch) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // SDL gives this id to mouse events it makes out of touches, so a receiver can avoid handling
    // one touch twice.
    e.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    e.button.button = leftButton ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
}

void PushMouseMotion(int x, int y, bool fromTouch) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
}

void PushFinger(int64_t fingerId, float x, float y, FingerPhase phase, bool fromMouse) {
    SDL_Event e{};
    e.type = phase == FingerPhase::Down ? SDL_FINGERDOWN : phase == FingerPhase::Move ? SDL_FINGERMOTION : SDL_FINGERUP;
    // The counterpart of SDL_TOUCH_MOUSEID, for touches made from a mouse. Other fingers share
    // device 1 and differ by fingerId alone.
    e.tfinger.touchId = fromMouse ? SDL_MOUSE_TOUCHID : 1;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = phase == FingerPhase::Up ? 0.f : 1.f;
    Push(e);
}

void PushKey(Key key, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = Code(key);
    // Looked up from the keycode under the current layout, so sym has to be set first.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    Push(e);
}

void PushWindow(WindowChange change) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    switch (change) {
        case WindowChange::Minimized: e.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
        case WindowChange::Restored: e.window.event = SDL_WINDOWEVENT_RESTORED; break;
        case WindowChange::FocusLost: e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
        case WindowChange::FocusGained: e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
        case WindowChange::SizeChanged: e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED; break;
        case WindowChange::Exposed: e.window.event = SDL_WINDOWEVENT_EXPOSED; break;
    }
    Push(e);
}

void PushAppBackground(bool background) {
    SDL_Event e{};
    // Of SDL's four background and foreground events, these are the first on leaving and the last
    // on coming back.
    e.type = background ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    Push(e);
}

void PushRenderTargetsReset() {
    SDL_Event e{};
    e.type = SDL_RENDER_TARGETS_RESET;
    Push(e);
}

void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
}

}  // namespace pel::synthetic
