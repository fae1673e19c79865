#include "platform/backend/gl_driver_warm_up.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define PEL_GL_WARM_UP 1
#include <dlfcn.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace pel {

#if PEL_GL_WARM_UP
namespace {

// The names SDL uses: its X11 driver links or loads libX11, its GL loader opens libGL.so.1.
constexpr const char* kX11Library = "libX11.so.6";
constexpr const char* kGlLibrary = "libGL.so.1";

struct WarmUp {
    std::mutex mutex;
    std::condition_variable changed;
    bool finish = false;
    std::atomic<bool> ready{false};
    std::thread thread;
};

// Never destroyed: a thread still waiting at the program's end must not meet a destroyed
// std::thread (the program may end without closing its window).
WarmUp& State() {
    static WarmUp* state = new WarmUp;
    return *state;
}

template <typename F>
F Symbol(void* library, const char* name) {
    return reinterpret_cast<F>(dlsym(library, name));
}

bool FirstIs(const char* list, const char* name) {
    const size_t n = std::strlen(name);
    return std::strncmp(list, name, n) == 0 && (list[n] == '\0' || list[n] == ',');
}

// On the warm-up's thread: libGL, a connection of its own, one GLX question on its screen
// (libGL then loads the vendor library and the vendor its driver for the screen); then it waits
// for the window's renderer before it lets the connection go.
void Run(void* x11) {
#if defined(__SANITIZE_ADDRESS__)
    // Only X11's and libGL's code runs here, and they keep a thread's state past its end (as
    // they keep the window's past SDL's shutdown): not ours to free.
    __lsan_disable();
#endif
    WarmUp& w = State();
    void* gl = dlopen(kGlLibrary, RTLD_NOW | RTLD_LOCAL);
    void* display = nullptr;
    auto closeDisplay = Symbol<int (*)(void*)>(x11, "XCloseDisplay");
    if (gl) {
        auto openDisplay = Symbol<void* (*)(const char*)>(x11, "XOpenDisplay");
        auto defaultScreen = Symbol<int (*)(void*)>(x11, "XDefaultScreen");
        auto extensions = Symbol<const char* (*)(void*, int)>(gl, "glXQueryExtensionsString");
        if (openDisplay && defaultScreen && extensions && closeDisplay) display = openDisplay(nullptr);
        if (display && extensions(display, defaultScreen(display))) w.ready.store(true, std::memory_order_release);
    }
    {
        std::unique_lock<std::mutex> lock(w.mutex);
        w.changed.wait(lock, [&] { return w.finish; });
    }
    if (display) closeDisplay(display);
    if (gl) dlclose(gl);  // SDL holds libGL by now (or drew without it)
    dlclose(x11);
}

}  // namespace

bool GlDriverWarmUp::Applies() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    const char* video = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (video && *video) {
        if (!FirstIs(video, "x11")) return false;
    } else if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland) {
        return false;  // SDL may take the Wayland display: GL through EGL there
    }
    // SDL's GL renderer on X11 draws through GLX from libGL.so.1; asked for EGL or another
    // library, what it loads is not what the warm-up would.
    if (SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) return false;
    if (const char* library = std::getenv("SDL_VIDEO_GL_DRIVER"); library && *library) return false;
    // The renderer asked for by name, else the first SDL lists (its default).
    const char* renderer = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_RendererInfo info;
    if (!renderer || !*renderer) {
        if (SDL_GetNumRenderDrivers() <= 0 || SDL_GetRenderDriverInfo(0, &info) != 0 || !info.name) return false;
        renderer = info.name;
    }
    return std::strcmp(renderer, "opengl") == 0;
}

bool GlDriverWarmUp::Start() {
    WarmUp& w = State();
    if (w.thread.joinable() || !Applies()) return false;
    // Xlib is made thread-safe before any call of it (SDL's X11 driver does the same first thing).
    void* x11 = dlopen(kX11Library, RTLD_NOW | RTLD_LOCAL);
    if (!x11) return false;
    auto initThreads = Symbol<int (*)()>(x11, "XInitThreads");
    if (!initThreads || !initThreads()) {
        dlclose(x11);
        return false;
    }
    w.finish = false;
    w.ready.store(false);
    w.thread = std::thread(Run, x11);
    return true;
}

void GlDriverWarmUp::Finish() {
    WarmUp& w = State();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.finish = true;
    }
    w.changed.notify_all();
}

void GlDriverWarmUp::Join() {
    WarmUp& w = State();
    if (!w.thread.joinable()) return;
    Finish();
    w.thread.join();
}

bool GlDriverWarmUp::DriverReady() { return State().ready.load(std::memory_order_acquire); }

#else

bool GlDriverWarmUp::Applies() { return false; }
bool GlDriverWarmUp::Start() { return false; }
void GlDriverWarmUp::Finish() {}
void GlDriverWarmUp::Join() {}
bool GlDriverWarmUp::DriverReady() { return false; }

#endif

}  // namespace pel
