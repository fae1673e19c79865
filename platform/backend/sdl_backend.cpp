#include "platform/backend/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/backend/gl_driver_warm_up.h"
#include "platform/backend/sdl_render_device.h"
#include "platform/backend/web_urls.h"
#include "platform/core/escape.h"
#include "platform/core/log.h"
#include "platform/core/memory_release.h"

namespace pel {

namespace {
constexpr int kFreeFinger = -1;
// The mouse's entry in the finger slots (no SDL finger id is this).
constexpr int64_t kMouseFinger = INT64_MIN;

// Writes out only when it returns true. Keycodes follow the keyboard layout, so the letters are
// matched by what the key types and not by where it sits.
bool MapKey(SDL_Keycode k, Key& out) {
    switch (k) {
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_UP: out = Key::Up; return true;
        case SDLK_DOWN: out = Key::Down; return true;
        case SDLK_a: out = Key::A; return true;
        case SDLK_d: out = Key::D; return true;
        case SDLK_w: out = Key::W; return true;
        case SDLK_s: out = Key::S; return true;
        case SDLK_ESCAPE: out = Key::Escape; return true;
        case SDLK_AC_BACK: out = Key::Escape; return true;  // the phone's back button
        case SDLK_RETURN: out = Key::Return; return true;
        case SDLK_KP_ENTER: out = Key::Return; return true;
        default: return false;
    }
}

// Whether the renderer SDL will pick draws through OpenGL (the driver asked for by name, else
// the first one SDL lists, which is its default).
bool RendererWantsGlWindow() {
    std::string name;
    if (const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        name = wanted;
    } else {
        SDL_RendererInfo info;
        if (SDL_GetNumRenderDrivers() > 0 && SDL_GetRenderDriverInfo(0, &info) == 0 && info.name) name = info.name;
    }
    return name.rfind("opengl", 0) == 0;
}

AppEvent Simple(AppEvent::Type t) {
    AppEvent e;
    e.type = t;
    return e;
}
}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendOptions& o, std::string& error) {
    KeepLargeBlocksSeparate();  // frames and textures are freed back to the system
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->headless_ = o.headless;
    b->openLinks_ = o.openLinks && !o.headless;
    bool ok = o.headless ? b->SetUpHeadless(o, error) : b->SetUpWindowed(o, error);
    if (!ok) return nullptr;
    b->reportedSize_ = b->ScreenSize();
    b->counterStart_ = SDL_GetPerformanceCounter();
    b->counterPeriod_ = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    return b;
}

bool SdlBackend::SetUpWindowed(const SdlBackendOptions& o, std::string& error) {
    const uint32_t flags = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
#if defined(__linux__) && !defined(__ANDROID__)
    // Without a runtime folder no Wayland compositor can be reached, and the Wayland library
    // would only print its own complaint before SDL moved on: go to X11 straight away.
    if (!SDL_GetHint(SDL_HINT_VIDEODRIVER) && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("XDG_RUNTIME_DIR"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
    // The GL driver comes in on another thread while SDL connects to the display (on X11).
    GlDriverWarmUp::Start();
    if (SDL_InitSubSystem(flags) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    subsystems_ = flags;
    // SDL falls back on drivers that show nothing (offscreen, dummy) when no display answers: a
    // window there would be a run nobody sees. Only a driver asked for by name may be one.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string used = driver ? driver : "";
    if (used == "offscreen" || used == "dummy" || used.empty()) {
        const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if (!wanted || used.empty() || std::string(wanted).find(used) == std::string::npos) {
            error = "no display answers (SDL could only start its '" + used + "' video driver)";
            return false;
        }
    }
    // One tap is one press: touches are read as touches, never as a second mouse click.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Drawn in the display's own pixels wherever the platform scales windows (the window's
    // size stays in points; everything is drawn at the drawable's size).
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
    // A phone may turn both ways.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown LandscapeLeft LandscapeRight");
    // Android's back button comes to the game as a key (Escape's), not to the activity, which
    // would close the app from inside a game.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    const int w = o.width > 0 ? o.width : 540, h = o.height > 0 ? o.height : 960;
    // A window made for GL from the start: SDL's GL renderers otherwise destroy the window and
    // make it again (mapped twice on X11, which costs start-up a second window's worth).
    const uint32_t gl = RendererWantsGlWindow() ? SDL_WINDOW_OPENGL : 0;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | gl);
    if (!window_ && gl)  // a video driver without GL (SDL's dummy driver): a plain window
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("window: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ && !SDL_RenderTargetSupported(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_) {
        Log::Info("no accelerated renderer ({}); drawing in software", SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    GlDriverWarmUp::Finish();
    if (!renderer_) {
        error = std::string("renderer: ") + SDL_GetError();
        return false;
    }
    device_ = std::make_unique<SdlRenderDevice>(renderer_, window_);
    return true;
}

// Leaves out the video subsystem, so it needs no display. The frame lives in surface_, and window_
// stays null, which the window methods below test for.
bool SdlBackend::SetUpHeadless(const SdlBackendOptions& o, std::string& error) {
    const uint32_t flags = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (SDL_InitSubSystem(flags) != 0) {
        error = std::string("events: ") + SDL_GetError();
        return false;
    }
    subsystems_ = flags;
    const int w = o.width > 0 ? o.width : 1080, h = o.height > 0 ? o.height : 1920;
    // No alpha channel in the frame itself: blending into it is cheaper for the software renderer.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XBGR8888);
    if (!surface_) {
        error = std::string("frame surface: ") + SDL_GetError();
        return false;
    }
    // The renderer draws straight into surface_, so the surface must outlive it.
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error = std::string("software renderer: ") + SDL_GetError();
        return false;
    }
    device_ = std::make_unique<SdlRenderDevice>(renderer_, nullptr);
    return true;
}

SdlBackend::~SdlBackend() {
    GlDriverWarmUp::Join();  // its connection goes before the window's
    device_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

RenderDevice* SdlBackend::Renderer() { return device_.get(); }

glm::ivec2 SdlBackend::ScreenSize() const { return device_ ? device_->OutputSize() : glm::ivec2(0); }

// The size in window points, which can be smaller than ScreenSize() on a dense display. Headless,
// the two are equal, so mouse positions are scaled by 1.
glm::ivec2 SdlBackend::WindowSize() const {
    if (!window_) return ScreenSize();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void SdlBackend::ResizeWindow(int width, int height) {
    if (window_) SDL_SetWindowSize(window_, width, height);
}

void SdlBackend::SetWindowHidden(bool hidden) {
    if (!window_) return;
    if (hidden) SDL_HideWindow(window_);
    else SDL_ShowWindow(window_);
}

// Returns 0 when the rate is unknown: headless, when the query fails, or when SDL itself reports
// 0. Callers must not divide by it unchecked.
int SdlBackend::DisplayRefreshRate() const {
    if (!window_) return 0;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    // A negative index means SDL could not tell the window's display, so the first one is asked.
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool SdlBackend::OpenUrl(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // In a new tab of the page's browser; a store app's link as the store's web page.
    const std::string opened = WebUrlOf(url);
#else
    const std::string& opened = url;
#endif
    if (!openLinks_) {
        Log::Info("would open {}", EscapeControls(opened));
        return true;
    }
    Log::Info("opening {}", EscapeControls(opened));
    return SDL_OpenURL(opened.c_str()) == 0;
}

// Subtracts the whole-number counters before converting, which keeps digits that a large counter
// value could lose in a double. At 1,000,000,000 ticks a second, 250,000,000 ticks since Create
// give 0.25.
double SdlBackend::Seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) * counterPeriod_;
}

void SdlBackend::SleepUntil(double seconds) {
    // To the microsecond, not SDL_Delay's whole milliseconds: a held picture is shown when it
    // wakes, so half a millisecond of rounding would be half a millisecond of uneven frames.
    const double left = seconds - Seconds();
    if (left > 0.0) std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(left * 1e6)));
}

void SdlBackend::WaitUntil(double seconds) {
    const double left = seconds - Seconds();
    if (left < 0.0005) return;
    // Returns as soon as an event is queued (it stays queued for the next frame's poll).
    SDL_WaitEventTimeout(nullptr, static_cast<int>(left * 1000.0 + 0.5));
}

// Events ------------------------------------------------------------------------------------

glm::vec2 SdlBackend::WindowPointToPixels(int x, int y, glm::ivec2 window, glm::ivec2 pixels) {
    // For a 540 x 960 window over 1080 x 1920 pixels both factors are 2, so the point (0, 0) at
    // the top left becomes (1, 1919) and the bottom row, y = 959, becomes 1. An empty window side
    // uses factor 1 to avoid dividing by zero.
    const float sx = window.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(window.x) : 1.f;
    const float sy = window.y > 0 ? static_cast<float>(pixels.y) / static_cast<float>(window.y) : 1.f;
    // The middle of the pixels under the window point, y from the bottom.
    return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(pixels.y) - (static_cast<float>(y) + 0.5f) * sy};
}

glm::vec2 SdlBackend::MousePixels(int x, int y) const { return WindowPointToPixels(x, y, WindowSize(), ScreenSize()); }

// Turns SDL's arbitrary finger ids into small indexes that stay fixed while the finger is down. If
// fingers 70 and 71 hold slots 0 and 1 and 70 lifts, a new finger 72 takes slot 0 while 71 keeps
// slot 1. The list grows only when no slot is free.
int SdlBackend::FingerSlot(int64_t sdlFinger, bool create) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == sdlFinger) return static_cast<int>(i);
    if (!create) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == kFreeFinger) {
            fingers_[i] = sdlFinger;
            return static_cast<int>(i);
        }
    fingers_.push_back(sdlFinger);
    return static_cast<int>(fingers_.size() - 1);
}

void SdlBackend::Translate(const SDL_Event& ev, std::vector<AppEvent>& out) {
    switch (ev.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: out.push_back(Simple(AppEvent::Type::Quit)); break;
        case SDL_APP_WILLENTERBACKGROUND: out.push_back(Simple(AppEvent::Type::Background)); break;
        case SDL_APP_DIDENTERFOREGROUND: out.push_back(Simple(AppEvent::Type::Foreground)); break;
        case SDL_WINDOWEVENT:
            // An unchanged frame is not drawn again (SdlRenderDevice): the window's own picture
            // is shown again once the system may have dropped it, the frame drawn again after
            // a size change.
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(Simple(AppEvent::Type::Background)); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (device_) device_->WindowDamaged();
                    out.push_back(Simple(AppEvent::Type::Foreground));
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (device_) device_->WindowDamaged();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    if (device_) device_->FrameLost();
                    ReportSize(out, true);
                    break;
                default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (device_) device_->FrameLost();
            break;
        // The left mouse button is a finger: it takes a finger slot as a touch does (finger 0
        // when no finger is down) from press to release, and moves with it up are not input.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            const int slot = FingerSlot(kMouseFinger, down);
            if (slot < 0) break;  // a release of a press made before we were watching
            AppEvent e = Simple(down ? AppEvent::Type::TouchDown : AppEvent::Type::TouchUp);
            e.position = MousePixels(ev.button.x, ev.button.y);
            e.fingerId = slot;
            out.push_back(e);
            if (!down) fingers_[static_cast<size_t>(slot)] = kFreeFinger;
            break;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            const int slot = FingerSlot(kMouseFinger, false);
            if (slot < 0) break;
            AppEvent e = Simple(AppEvent::Type::TouchMove);
            e.position = MousePixels(ev.motion.x, ev.motion.y);
            e.fingerId = slot;
            out.push_back(e);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const bool down = ev.type == SDL_FINGERDOWN;
            int slot = FingerSlot(static_cast<int64_t>(ev.tfinger.fingerId), down);
            if (slot < 0) break;  // a finger that went down before we were watching
            AppEvent e = Simple(down ? AppEvent::Type::TouchDown
                                     : ev.type == SDL_FINGERUP ? AppEvent::Type::TouchUp : AppEvent::Type::TouchMove);
            glm::vec2 s = ScreenSize();
            e.position = {ev.tfinger.x * s.x, (1.f - ev.tfinger.y) * s.y};
            e.fingerId = slot;
            out.push_back(e);
            if (ev.type == SDL_FINGERUP) fingers_[static_cast<size_t>(slot)] = kFreeFinger;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (ev.key.repeat) break;
            Key k;
            if (!MapKey(ev.key.keysym.sym, k)) break;
            AppEvent e = Simple(ev.type == SDL_KEYDOWN ? AppEvent::Type::KeyDown : AppEvent::Type::KeyUp);
            e.key = k;
            out.push_back(e);
            break;
        }
        default: break;
    }
}

// Stores the size before sending it, so later calls with always false stay quiet until it changes
// again.
void SdlBackend::ReportSize(std::vector<AppEvent>& out, bool always) {
    const glm::ivec2 s = ScreenSize();
    if (!always && s == reportedSize_) return;
    reportedSize_ = s;
    AppEvent e = Simple(AppEvent::Type::Resized);
    e.width = s.x;
    e.height = s.y;
    out.push_back(e);
}

// Empties SDL's queue and appends to out without clearing it. A size change noticed only by the
// final comparison comes after the other events of this poll.
void SdlBackend::PollEvents(std::vector<AppEvent>& out) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) Translate(ev, out);
    // The drawable can change without a size event (a window moved to a screen of another
    // density, a rotation some platforms report late): every frame compares.
    ReportSize(out, false);
}

}  // namespace pel
