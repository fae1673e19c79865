#pragma once
// The device side of the engine: window and app events, screen, clock, URLs, and the render
// and audio devices. platform/backend/ implements it over SDL (windowed, headless) and as a
// null backend for unit tests; only app/ and tests choose one.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/input.h"

namespace pel {

class RenderDevice;
class AudioDevice;

struct AppEvent {
    enum class Type {
        Quit,
        Background,   // minimised, focus lost, Android background
        Foreground,
        Resized,      // width, height in pixels
        MouseDown, MouseUp, MouseMove,
        TouchDown, TouchUp, TouchMove,
        KeyDown, KeyUp,
    };
    Type type = Type::Quit;
    glm::vec2 position{0.f};  // pixels from the bottom-left
    int fingerId = 0;
    Key key = Key::Space;
    int width = 0, height = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual void PollEvents(std::vector<AppEvent>& out) = 0;
    virtual glm::ivec2 ScreenSize() const = 0;
    // Refresh rate of the display's current mode; 0 when unknown.
    virtual int DisplayRefreshRate() const { return 60; }
    // Opens a URL in another app; false when the platform refused.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Monotonic seconds.
    virtual double Seconds() const = 0;
    // Sleeps until the monotonic clock reads `seconds` (no-op for virtual clocks).
    virtual void SleepUntil(double /*seconds*/) {}
    // Waits until the monotonic clock reads `seconds` or an app event (input, the window)
    // comes in, whichever is first: a still screen waiting for the player. SleepUntil where
    // events cannot be waited for.
    virtual void WaitUntil(double seconds) { SleepUntil(seconds); }
    virtual bool Headless() const { return true; }
    virtual RenderDevice* Renderer() { return nullptr; }
    virtual AudioDevice* Audio() { return nullptr; }
};

}  // namespace pel
