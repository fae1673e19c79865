#pragma once
// SDL backends for tests: a headless one (software renderer into memory, no display needed)
// and real windows on an X display (Xvfb in `make test`).

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/backend/sdl_backend.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace pel::test {

// X11 and D-Bus keep allocations past shutdown that LeakSanitizer would report; the same
// backend code runs leak-checked in the headless tests.
struct LeakChecksOff {
#if defined(__SANITIZE_ADDRESS__)
    LeakChecksOff() { __lsan_disable(); }
    ~LeakChecksOff() { __lsan_enable(); }
#endif
};

// Sets an environment variable for the scope, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// True when there is an X display to open windows on.
inline bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// A headless backend drawing frames of `width` x `height` pixels.
inline std::unique_ptr<SdlBackend> OpenHeadless(int width, int height, std::string& error) {
    SdlBackendOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    return SdlBackend::Create(o, error);
}

// Opens a window backend. A busy X server (many tests opening windows at once) now and then
// refuses a connection for a moment, so a failed open is tried again a few times.
inline std::unique_ptr<SdlBackend> OpenWindow(const SdlBackendOptions& options, std::string& error) {
    for (int attempt = 0;; ++attempt) {
        error.clear();
        if (auto backend = SdlBackend::Create(options, error)) return backend;
        if (attempt == 9) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

}  // namespace pel::test
