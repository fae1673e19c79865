// The GL driver brought in beside SDL's video start (platform/backend/gl_driver_warm_up.h): on an
// X display with SDL's GL renderer the display's driver is loaded and set up before any window
// exists, the window made after it draws as before, and it stays out of everything else.
#include <gtest/gtest.h>
#include <link.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/gl_driver_warm_up.h"
#include "platform/backend/png_io.h"
#include "platform/render/render_device.h"
#include "tests/support/frame_probe.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"
#include "tests/support/sdl_backends.h"
#include "tests/support/window_player.h"

namespace pel::test {
namespace {

// Whether a GL driver is loaded in this process: a GLX vendor library of libglvnd or a DRI driver.
bool GlDriverLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("libGLX_") != std::string::npos || name.find("_dri.so") != std::string::npos)
                *static_cast<bool*>(out) = true;
            return 0;
        },
        &found);
    return found;
}

// An environment variable set or taken away for the scope.
class EnvFor {
public:
    EnvFor(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvFor() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }
    EnvFor(const EnvFor&) = delete;
    EnvFor& operator=(const EnvFor&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(GlDriverWarmUp, LoadsTheDisplaysDriverBeforeAnyWindowAndTheWindowDrawsAfterIt) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    EnvFor driver("SDL_VIDEODRIVER", "x11");
    EnvFor renderer("SDL_RENDER_DRIVER", nullptr);
    EnvFor gl("SDL_VIDEO_GL_DRIVER", nullptr);
    if (GlDriverLoaded()) GTEST_SKIP() << "a GL driver is loaded in this process already (run this test on its own)";
    [[maybe_unused]] LeakChecksOff leaks;
    ASSERT_TRUE(GlDriverWarmUp::Applies());
    ASSERT_TRUE(GlDriverWarmUp::Start());
    EXPECT_FALSE(GlDriverWarmUp::Start()) << "one warm-up at a time";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!GlDriverWarmUp::DriverReady() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(GlDriverWarmUp::DriverReady());
    EXPECT_TRUE(GlDriverLoaded());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "nothing of SDL's video was started for it";
    {
        // A window made now starts its own warm-up (none runs) and draws through the loaded driver.
        GlDriverWarmUp::Join();
        SdlBackendOptions o;
        o.width = 270;
        o.height = 480;
        std::string error;
        auto backend = OpenWindow(o, error);
        ASSERT_TRUE(backend) << error;
        RenderDevice& device = *backend->Renderer();
        device.BeginFrame(glm::vec4(0.2f, 0.4f, 0.6f, 1.f));
        device.Present();
        Frame f;
        ASSERT_TRUE(f.Read(device));
        EXPECT_TRUE(Near(f.At({10, 10}), 0x336699, 2)) << Describe(f.At({10, 10}));
    }
    GlDriverWarmUp::Join();
}

TEST(GlDriverWarmUp, AppliesOnlyToX11WindowsDrawnThroughGlx) {
    struct Case {
        const char* video;     // SDL_VIDEODRIVER (null: not set)
        const char* render;    // SDL_RENDER_DRIVER
        const char* wayland;   // WAYLAND_DISPLAY
        const char* display;   // DISPLAY
        const char* extra;     // another variable set to 1 (null: none)
        bool applies;
    };
    const Case cases[] = {
        {"x11", nullptr, nullptr, ":7", nullptr, true},
        {"x11,wayland", nullptr, nullptr, ":7", nullptr, true},
        {nullptr, nullptr, nullptr, ":7", nullptr, true},
        {"x11", "opengl", "wayland-0", ":7", nullptr, true},   // X11 asked for by name
        {nullptr, nullptr, "wayland-0", ":7", nullptr, false},  // SDL may take the Wayland display
        {"wayland", nullptr, nullptr, ":7", nullptr, false},
        {"dummy", nullptr, nullptr, ":7", nullptr, false},
        {"offscreen", nullptr, nullptr, ":7", nullptr, false},
        {"x11", nullptr, nullptr, nullptr, nullptr, false},     // no display to reach
        {"x11", "software", nullptr, ":7", nullptr, false},
        {"x11", "opengles2", nullptr, ":7", nullptr, false},    // EGL, not GLX
        {"x11", nullptr, nullptr, ":7", "SDL_VIDEO_X11_FORCE_EGL", false},
        {"x11", nullptr, nullptr, ":7", "SDL_VIDEO_GL_DRIVER", false},  // another GL library
    };
    for (const Case& c : cases) {
        EnvFor video("SDL_VIDEODRIVER", c.video);
        EnvFor render("SDL_RENDER_DRIVER", c.render);
        EnvFor wayland("WAYLAND_DISPLAY", c.wayland);
        EnvFor display("DISPLAY", c.display);
        EnvFor egl("SDL_VIDEO_X11_FORCE_EGL", c.extra && std::string(c.extra) == "SDL_VIDEO_X11_FORCE_EGL" ? "1" : nullptr);
        EnvFor library("SDL_VIDEO_GL_DRIVER", c.extra && std::string(c.extra) == "SDL_VIDEO_GL_DRIVER" ? "libGL.so.1" : nullptr);
        EXPECT_EQ(GlDriverWarmUp::Applies(), c.applies)
            << "SDL_VIDEODRIVER=" << (c.video ? c.video : "(unset)") << " SDL_RENDER_DRIVER=" << (c.render ? c.render : "(unset)")
            << " WAYLAND_DISPLAY=" << (c.wayland ? c.wayland : "(unset)") << " DISPLAY=" << (c.display ? c.display : "(unset)")
            << " " << (c.extra ? c.extra : "");
    }
}

// The program's first frame in the window is the same picture whether the driver came in
// beside the video start or after it (SDL_VIDEO_GL_DRIVER names the library SDL loads anyway and
// turns the warm-up off).
TEST(GlDriverWarmUp, TheProgramsFirstFrameIsTheSamePictureWithAndWithoutIt) {
    std::string why;
    if (!WindowTestsPossible(why)) GTEST_SKIP() << why;
    // An X server of its own: on a display shared with other tests' windows the keyboard focus
    // comes and goes, and a first frame drawn while the window lacks it is drawn before the
    // menu's starts (its privacy button not yet hidden).
    XServer x;
    ASSERT_TRUE(x.Start(why)) << why;
    TempDir dir;
    std::vector<uint8_t> pictures[2];
    for (int warm = 0; warm < 2; ++warm) {
        const std::string data = dir.Path() + "/data" + std::to_string(warm), png = data + ".png";
        // Leak checks off as in every windowed run of the program (docs/window-tests.md).
        const std::string env = std::string("-u SDL_RENDER_DRIVER -u SDL_VIDEO_GL_DRIVER SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "
                                            "ASAN_OPTIONS=detect_leaks=0 DISPLAY=") + x.Display() +
                                (warm ? "" : " SDL_VIDEO_GL_DRIVER=libGL.so.1");
        ProgramResult r = RunProgramWithEnv(env,
                                            {"--quit-after-first-frame", "--size", "540x960", "--screenshot", png,
                                             "--ads-primary", "nofill", "--ads-secondary", "nofill", "--data-dir", data},
                                            dir.Path());
        ASSERT_EQ(r.status, 0) << r.err;
        int w = 0, h = 0;
        ASSERT_TRUE(ReadPng(png, pictures[warm], w, h)) << r.err;
        EXPECT_EQ(glm::ivec2(w, h), glm::ivec2(540, 960));
    }
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    size_t differing = 0;
    for (size_t i = 0; i < pictures[0].size(); ++i) differing += pictures[0][i] != pictures[1][i];
    EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace pel::test
