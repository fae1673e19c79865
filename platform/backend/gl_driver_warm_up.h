#pragma once
// The GL driver brought in on a thread of its own while SDL's video starts on the main thread.
//
// On X11 with SDL's OpenGL renderer, about half of a window's start is the GL driver: libGL
// loads the display's GLX vendor library, which loads its DRI driver (for the software
// rasteriser that is LLVM as well, some 100 MB of code to map and relocate) and sets the driver
// up for the screen. None of that needs the window. The warm-up opens a second connection to
// the same display and asks GLX for that screen's extensions, which makes libGL, the vendor and
// the driver do all of it; meanwhile SDL connects to the display and reads the keyboard and
// input method tables. When SDL's window then asks GLX for its visual, everything it loads is in.
// Whatever the display's driver is, the warm-up loads exactly that one, through GLX itself.
//
//     GlDriverWarmUp::Start();      // before SDL_InitSubSystem(SDL_INIT_VIDEO)
//     ... SDL_CreateWindow, SDL_CreateRenderer ...
//     GlDriverWarmUp::Finish();     // the warm-up's connection is closed on its own thread
//
// It runs only where it applies: a desktop Linux build, SDL's video on X11 (asked for, or no
// Wayland display given), SDL's renderer "opengl" and libGL where SDL looks for it. Xlib is made
// thread-safe first (XInitThreads, which SDL's X11 driver calls as well); a warm-up that cannot
// reach the display or libGL just ends, and the window starts as it would without it.

namespace pel {

class GlDriverWarmUp {
public:
    // Starts the warm-up when it applies (see above) and none has started; true when it started.
    static bool Start();
    // The window's renderer is made: the warm-up's connection is closed (on its thread, once its
    // question is answered). Idempotent; a no-op without a warm-up.
    static void Finish();
    // Waits for the warm-up's thread to end (Finish first). A no-op without a warm-up.
    static void Join();
    // Whether the warm-up's question was answered: the display's GL driver is loaded and set up.
    static bool DriverReady();
    // Whether a warm-up would start here now (the checks of Start, without starting it).
    static bool Applies();
};

}  // namespace pel
