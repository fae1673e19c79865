// Frames drawn straight into the window's back buffer (where it is seen to keep its pixels from
// one present to the next) show the player what frames drawn into the frame texture and copied
// to the window show: whole frames, changed areas, the kept layer, a size change, and the way
// back to the frame texture. The window's pixels are read off an X server of the test's own,
// so no other test's window lies over it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/sdl_backend.h"
#include "platform/backend/sdl_render_device.h"
#include "platform/core/log.h"
#include "tests/support/sdl_backends.h"
#include "tests/support/window_player.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace pel::test {
namespace {

// What the window shows now, as RGB rows from the top (read from the X server).
std::vector<uint8_t> Shown(glm::ivec2 size) {
    std::vector<uint8_t> out;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return out;
    ::Display* display = info.info.x11.display;
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, size.x, size.y, AllPlanes, ZPixmap);
    if (!image) return out;
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++shift;
        return static_cast<uint8_t>((pixel >> shift) & 0xff);
    };
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            out.insert(out.end(), {channel(p, image->red_mask), channel(p, image->green_mask), channel(p, image->blue_mask)});
        }
    XDestroyImage(image);
    return out;
}

// The device's own read-back, as RGB rows from the top.
std::vector<uint8_t> ReadBack(SdlRenderDevice& dev) {
    std::vector<uint8_t> rgba, rgb;
    int w = 0, h = 0;
    EXPECT_TRUE(dev.ReadPixels(rgba, w, h));
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return rgb;
}

void Quad(SdlRenderDevice& dev, TextureHandle t, glm::vec2 lo, glm::vec2 hi, glm::vec4 color) {
    Vertex v[4] = {{{lo.x, lo.y}, color, {0, 1}},
                   {{hi.x, lo.y}, color, {1, 1}},
                   {{hi.x, hi.y}, color, {1, 0}},
                   {{lo.x, hi.y}, color, {0, 0}}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    dev.DrawTriangles(t, v, 4, idx, 6);
}

// A backdrop and a veil that stay (the kept layer), a mover under still things, a second one
// far off (changed areas), now and then a frame changed all over.
void DrawFrame(SdlRenderDevice& dev, TextureHandle picture, TextureHandle tiles, size_t frame, glm::vec2 size) {
    dev.BeginFrame({0.2f, 0.3f, 0.4f, 1.f});
    Quad(dev, picture, {0, 0}, size, {1, 1, 1, 1});
    Quad(dev, tiles, {5, 5}, size - glm::vec2(5), {1, 1, 1, 0.7f});
    const float x = 20.f + 6.3f * static_cast<float>(frame % 20);
    Quad(dev, 0, {x, 30.5f}, {x + 21.7f, 47.2f}, {1, 0.9f, 0.2f, 0.8f});
    Quad(dev, picture, {60, 40}, {100, 70}, {1, 1, 1, 0.5f});
    const float x2 = size.x - 20.f - 2.1f * static_cast<float>(frame % 20);
    Quad(dev, tiles, {x2, 80.25f}, {x2 + 9.5f, 89.75f}, {1, 0.5f, 1, 0.7f});
    if (frame % 9 == 4) Quad(dev, 0, {0, 0}, size, {0.1f, 0.f, 0.2f, 0.3f});  // a flash over everything
    dev.Present();
}

constexpr size_t kResizedAt = 20;  // the frame drawn at the window's new size

struct WindowRun {
    std::vector<std::vector<uint8_t>> shown, readBack;
    bool intoWindowEarly = false, intoWindowLate = false, intoWindowAtEnd = false;
    uint64_t partial = 0, fromLayer = 0;
};

WindowRun Play(bool intoWindow) {
    WindowRun run;
    SdlBackendOptions o;
    o.width = 200;
    o.height = 100;
    std::string error;
    auto backend = OpenWindow(o, error);
    EXPECT_TRUE(backend) << error;
    if (!backend) return run;
    SdlRenderDevice& dev = backend->Device();
    dev.DrawIntoWindow(intoWindow);
    std::vector<uint8_t> picture, tiles;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            picture.insert(picture.end(), {uint8_t(x * 16), uint8_t(y * 16), uint8_t(255 - x * 8), 255});
            tiles.insert(tiles.end(), {uint8_t((x ^ y) * 16), 200, uint8_t(y * 12), uint8_t(128 + x * 8)});
        }
    const TextureHandle a = dev.CreateTexture(16, 16, picture.data());
    const TextureHandle b = dev.CreateTexture(16, 16, tiles.data());
    std::vector<AppEvent> events;
    backend->PollEvents(events);
    for (size_t frame = 0; frame < 48; ++frame) {
        if (frame == kResizedAt) {
            // Dragged a little larger: the X server answers within a few polls.
            const glm::ivec2 before = dev.OutputSize();
            backend->ResizeWindow(240, 120);
            for (int i = 0; i < 400 && dev.OutputSize() == before; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                backend->PollEvents(events);
            }
            EXPECT_NE(dev.OutputSize(), before) << "no size change arrived";
        }
        if (frame == 12) run.intoWindowEarly = dev.DrawsIntoWindow();
        if (frame == 30) run.intoWindowLate = dev.DrawsIntoWindow();
        if (intoWindow && frame == 32) dev.DrawIntoWindow(false);  // back to the frame texture
        backend->PollEvents(events);
        DrawFrame(dev, a, b, frame, glm::vec2(dev.OutputSize()));
        run.shown.push_back(Shown(dev.OutputSize()));
        run.readBack.push_back(ReadBack(dev));
    }
    run.intoWindowAtEnd = dev.DrawsIntoWindow();
    run.partial = dev.PartialRedraws();
    run.fromLayer = dev.FramesFromKeptLayer();
    return run;
}

// Channels that differ between two pictures of the same size. On the window, the top-left
// pixel's blue may be off by up to three levels: a check of the back buffer alters it for one
// present (and puts it back after).
int Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, bool onWindow) {
    if (a.size() != b.size()) return -1;
    int differ = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (onWindow && i == 2 && std::abs(int(a[i]) - int(b[i])) <= 3) continue;
        if (a[i] != b[i]) ++differ;
    }
    return differ;
}

TEST(WindowBackBuffer, FramesDrawnIntoTheWindowShowWhatTheFrameTextureShows) {
    std::string why;
    XServer x;
    if (!x.Start(why)) GTEST_SKIP() << why;
    ScopedEnv display("DISPLAY", x.Display().c_str());
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    LeakChecksOff leaks;
    Log::SetStderr(false);
    const WindowRun into = Play(true);
    const WindowRun copied = Play(false);
    Log::SetStderr(true);
    ASSERT_EQ(into.shown.size(), 48u);
    ASSERT_EQ(copied.shown.size(), 48u);
    if (copied.partial == 0) GTEST_SKIP() << "no GPU renderer on this display";
    // Xvfb's software GL copies the back buffer to the window at a present and keeps it.
    EXPECT_TRUE(into.intoWindowEarly) << "drawn into the window after its first checks";
    EXPECT_TRUE(into.intoWindowLate) << "still after a size change";
    EXPECT_FALSE(into.intoWindowAtEnd) << "back to the frame texture when asked";
    EXPECT_FALSE(copied.intoWindowLate);
    EXPECT_GT(into.partial, 20u) << "changed areas drawn into the window";
    EXPECT_GT(into.fromLayer, 20u) << "the kept layer copied into the window";
    for (size_t i = 0; i < into.shown.size(); ++i) {
        ASSERT_FALSE(into.shown[i].empty()) << "the window's pixels could not be read";
        EXPECT_EQ(Differences(into.readBack[i], copied.readBack[i], false), 0) << "frame " << i << " read back";
        // The software GL driver takes the window's new size from the X server at the first use
        // of the window after a present. Reading the window back (as only the first run does)
        // is such a use, made before the size changed: that run's first frame at the new size
        // lands in the buffer of the old one. From the next present on both show alike.
        if (i == kResizedAt) continue;
        EXPECT_EQ(Differences(into.shown[i], copied.shown[i], true), 0) << "frame " << i << " as shown";
        EXPECT_EQ(Differences(into.shown[i], into.readBack[i], true), 0) << "frame " << i << ": shown and read back";
    }
}

}  // namespace
}  // namespace pel::test
