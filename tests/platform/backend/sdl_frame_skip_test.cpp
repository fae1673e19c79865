// The SDL render device draws a frame only when it differs from the one drawn last: an
// unchanged frame is not drawn again yet still reads back, a change of any kind is drawn, and
// size changes, lost render targets, exposed or hidden windows are handled. Textures changed in
// the middle of a frame and reads in the middle of one still see the frame as drawn so far.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "app/build_list.h"
#include "app/platform_setup.h"
#include "platform/backend/sdl_backend.h"
#include "platform/backend/sdl_render_device.h"
#include "platform/backend/sdl_synthetic_events.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "tests/support/sdl_backends.h"


namespace pel::test {
namespace {

std::vector<uint8_t> Solid(glm::u8vec4 c, int texels) {
    std::vector<uint8_t> px;
    for (int i = 0; i < texels; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return px;
}

// Draws into a device and reads its pixels back; works headless and windowed.
class Painter {
public:
    explicit Painter(SdlRenderDevice& d) : dev(d) {}
    void Quad(TextureHandle t, glm::vec2 lo, glm::vec2 hi, glm::vec4 color) {
        Vertex v[4] = {{{lo.x, lo.y}, color, {0, 1}},
                       {{hi.x, lo.y}, color, {1, 1}},
                       {{hi.x, hi.y}, color, {1, 0}},
                       {{lo.x, hi.y}, color, {0, 0}}};
        int idx[6] = {0, 1, 2, 0, 2, 3};
        dev.DrawTriangles(t, v, 4, idx, 6);
    }
    // Pixel at x, y from the bottom-left of what was drawn last.
    glm::ivec4 At(int x, int y) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(dev.ReadPixels(px, w, h));
        if (x >= w || y >= h) return glm::ivec4(-1);
        const uint8_t* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    SdlRenderDevice& dev;
};

// What a test frame holds; each case of the change table alters one thing.
struct Scene {
    glm::vec4 clear{0.f, 0.f, 1.f, 1.f};
    glm::vec2 lo{0, 0}, hi{50, 20};
    glm::vec4 color{1, 0, 0, 1};
    TextureHandle texture = 0;
    std::optional<ClipRect> clip;
    float lineWidth = 0.f;  // 0: no line
};

void Draw(SdlRenderDevice& dev, const Scene& s) {
    Painter p(dev);
    dev.BeginFrame(s.clear);
    if (s.clip) dev.SetClip(s.clip);
    p.Quad(s.texture, s.lo, s.hi, s.color);
    if (s.clip) dev.SetClip(std::nullopt);
    if (s.lineWidth > 0.f) {
        const glm::vec2 line[2] = {{100, 50}, {190, 50}};
        dev.DrawLines(line, 2, {0, 1, 0, 1}, s.lineWidth);
    }
    dev.Present();
}

// What the device drew last, read back from the window.
std::vector<uint8_t> ReadFrame(SdlRenderDevice& dev) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(dev.ReadPixels(px, w, h));
    return px;
}

// The frame shown, then read back.
std::vector<uint8_t> PresentAndRead(SdlRenderDevice& dev) {
    dev.Present();
    return ReadFrame(dev);
}

class FrameSkip : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        backend = OpenHeadless(200, 100, error);
        ASSERT_TRUE(backend) << error;
        dev = &backend->Device();
    }
    void Poll() {
        std::vector<AppEvent> events;
        backend->PollEvents(events);
    }
    std::unique_ptr<SdlBackend> backend;
    SdlRenderDevice* dev = nullptr;
};

TEST_F(FrameSkip, TheSameFrameTwiceIsDrawnOnceAndStillReadsBack) {
    Painter p(*dev);
    Draw(*dev, Scene{});
    EXPECT_EQ(dev->FramesRendered(), 1u);
    Draw(*dev, Scene{});
    Draw(*dev, Scene{});
    EXPECT_EQ(dev->FramesRendered(), 1u);
    EXPECT_EQ(dev->FramesSkipped(), 2u);
    EXPECT_EQ(dev->FramesDrawn(), 3u);
    EXPECT_EQ(p.At(10, 5), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(p.At(100, 50), glm::ivec4(0, 0, 255, 255));
}

TEST_F(FrameSkip, AnyChangeIsDrawnAndShows) {
    const TextureHandle green = dev->CreateTexture(4, 4, Solid({0, 255, 0, 255}, 16).data());
    struct Case {
        std::string what;
        std::function<void(Scene&)> change;
        glm::ivec2 at;
        glm::ivec4 expected;
    };
    const Case cases[] = {
        {"a colour", [](Scene& s) { s.color = {1, 1, 0, 1}; }, {10, 5}, {255, 255, 0, 255}},
        {"a position", [](Scene& s) { s.lo = {100, 0}, s.hi = {150, 20}; }, {120, 5}, {255, 0, 0, 255}},
        {"the clear colour", [](Scene& s) { s.clear = {0, 0, 0, 1}; }, {100, 50}, {0, 0, 0, 255}},
        {"a texture", [&](Scene& s) { s.texture = green; s.color = {1, 1, 1, 1}; }, {10, 5}, {0, 255, 0, 255}},
        {"the clip", [](Scene& s) { s.clip = ClipRect{0, 0, 20, 100}; }, {30, 5}, {0, 0, 255, 255}},
        {"a line", [](Scene& s) { s.lineWidth = 4.f; }, {150, 50}, {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        Draw(*dev, Scene{});
        const uint64_t before = dev->FramesRendered();
        Scene changed;
        c.change(changed);
        Draw(*dev, changed);
        EXPECT_EQ(dev->FramesRendered(), before + 1) << c.what;
        EXPECT_EQ(Painter(*dev).At(c.at.x, c.at.y), c.expected) << c.what;
        Draw(*dev, changed);
        EXPECT_EQ(dev->FramesRendered(), before + 1) << c.what << " twice";
    }
}

TEST_F(FrameSkip, ATextureWhosePixelsChangedIsDrawnAgain) {
    Painter p(*dev);
    const TextureHandle t = dev->CreateTexture(4, 4, Solid({255, 0, 0, 255}, 16).data());
    Scene s;
    s.texture = t;
    s.color = {1, 1, 1, 1};
    Draw(*dev, s);
    EXPECT_EQ(p.At(10, 5), glm::ivec4(255, 0, 0, 255));
    const uint64_t before = dev->FramesRendered();

    dev->UpdateTexture(t, Solid({0, 255, 255, 255}, 16).data());
    Draw(*dev, s);
    EXPECT_EQ(dev->FramesRendered(), before + 1) << "same handle, new pixels";
    EXPECT_EQ(p.At(10, 5), glm::ivec4(0, 255, 255, 255));

    // Gone and another made in its place (the same handle comes back).
    dev->DestroyTexture(t);
    const TextureHandle again = dev->CreateTexture(4, 4, Solid({255, 255, 0, 255}, 16).data());
    ASSERT_EQ(again, t);
    Draw(*dev, s);
    EXPECT_EQ(dev->FramesRendered(), before + 2) << "a new texture under an old handle";
    EXPECT_EQ(p.At(10, 5), glm::ivec4(255, 255, 0, 255));
}

TEST_F(FrameSkip, ATextureChangedOrDestroyedAfterItWasDrawnInAFrameKeepsWhatWasDrawn) {
    Painter p(*dev);
    const TextureHandle t = dev->CreateTexture(4, 4, Solid({255, 0, 0, 255}, 16).data());
    dev->BeginFrame({0, 0, 0, 1});
    p.Quad(t, {0, 0}, {50, 50}, {1, 1, 1, 1});
    dev->UpdateTexture(t, Solid({0, 255, 0, 255}, 16).data());
    p.Quad(t, {60, 0}, {110, 50}, {1, 1, 1, 1});
    const TextureHandle gone = dev->CreateTexture(4, 4, Solid({255, 255, 255, 255}, 16).data());
    p.Quad(gone, {120, 0}, {170, 50}, {1, 1, 1, 1});
    dev->DestroyTexture(gone);
    dev->Present();
    EXPECT_EQ(p.At(20, 20), glm::ivec4(255, 0, 0, 255)) << "drawn before the update";
    EXPECT_EQ(p.At(80, 20), glm::ivec4(0, 255, 0, 255)) << "drawn after it";
    EXPECT_EQ(p.At(140, 20), glm::ivec4(255, 255, 255, 255)) << "destroyed after it was drawn";
}

TEST_F(FrameSkip, ReadingInTheMiddleOfAFrameSeesItSoFarAndTheFrameFinishes) {
    Painter p(*dev);
    dev->BeginFrame({0, 0, 1, 1});
    p.Quad(0, {0, 0}, {50, 20}, {1, 0, 0, 1});
    EXPECT_EQ(p.At(10, 5), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(p.At(120, 5), glm::ivec4(0, 0, 255, 255));
    p.Quad(0, {100, 0}, {150, 20}, {1, 1, 1, 1});
    dev->Present();
    EXPECT_EQ(p.At(10, 5), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(p.At(120, 5), glm::ivec4(255, 255, 255, 255));
    const uint64_t rendered = dev->FramesRendered();
    // The same frame again is not drawn again.
    dev->BeginFrame({0, 0, 1, 1});
    p.Quad(0, {0, 0}, {50, 20}, {1, 0, 0, 1});
    p.Quad(0, {100, 0}, {150, 20}, {1, 1, 1, 1});
    dev->Present();
    EXPECT_EQ(dev->FramesRendered(), rendered);
}

TEST_F(FrameSkip, ASizeChangeOrLostRenderTargetsDrawTheSameFrameAgain) {
    Draw(*dev, Scene{});
    Draw(*dev, Scene{});
    ASSERT_EQ(dev->FramesRendered(), 1u);
    synthetic::PushWindow(synthetic::WindowChange::SizeChanged);
    Poll();
    Draw(*dev, Scene{});
    EXPECT_EQ(dev->FramesRendered(), 2u);
    synthetic::PushRenderTargetsReset();
    Poll();
    Draw(*dev, Scene{});
    EXPECT_EQ(dev->FramesRendered(), 3u);
    Draw(*dev, Scene{});
    EXPECT_EQ(dev->FramesRendered(), 3u);
}

// The product's menu left alone on the headless software path draws its frame only while it
// is still settling (textures arriving, adverts loading), then no more.
TEST(IdleMenu, DrawsNothingOnceSettled) {
    Log::SetStderr(false);
    {
        std::string error;
        auto backend = OpenHeadless(540, 960, error);
        ASSERT_TRUE(backend) << error;
        EngineOptions eo;
        eo.fixedDt = 1.0 / 60.0;
        Engine engine(*backend, MakeBuildList(), eo);
        AppOptions ao;
        ao.headless = true;
        InstallSystems(engine, ao);
        engine.LoadSceneNow(0);
        for (int i = 0; i < 300; ++i) engine.RunFrame();
        const uint64_t settled = backend->Device().FramesRendered();
        for (int i = 0; i < 120; ++i) engine.RunFrame();
        EXPECT_EQ(backend->Device().FramesRendered(), settled) << "the idle menu draws every frame";
        EXPECT_EQ(backend->Device().FramesDrawn(), 420u);
    }
    Log::SetStderr(true);
}

TEST(FrameSkipWindow, ExposedWindowsShowTheFrameAgainAndHiddenOnesDrawNothing) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    LeakChecksOff leaks;
    Log::SetStderr(false);
    {
        SdlBackendOptions o;
        o.width = 200;
        o.height = 100;
        std::string error;
        auto backend = OpenWindow(o, error);
        ASSERT_TRUE(backend) << error;
        SdlRenderDevice& dev = backend->Device();
        Painter p(dev);
        auto poll = [&] {
            std::vector<AppEvent> events;
            backend->PollEvents(events);
        };
        poll();
        Draw(dev, Scene{});
        Draw(dev, Scene{});
        // Other tests' windows on the same display may take the focus at any moment, which
        // shows the frame again too: shows are counted from below.
        const uint64_t rendered = dev.FramesRendered();
        EXPECT_EQ(rendered, 1u);
        EXPECT_GE(dev.FramesShown(), 1u);

        for (auto change : {synthetic::WindowChange::Exposed, synthetic::WindowChange::FocusGained,
                            synthetic::WindowChange::Restored}) {
            Draw(dev, Scene{});
            const uint64_t before = dev.FramesShown();
            synthetic::PushWindow(change);
            poll();
            Draw(dev, Scene{});
            EXPECT_GE(dev.FramesShown(), before + 1) << "shown again after window change " << int(change);
        }
        EXPECT_EQ(dev.FramesRendered(), rendered) << "the kept frame is shown, not drawn again";
        synthetic::PushWindow(synthetic::WindowChange::SizeChanged);
        poll();
        Draw(dev, Scene{});
        EXPECT_EQ(dev.FramesRendered(), rendered + 1) << "drawn again after a size change";

        // Hidden: a changed frame is neither drawn nor shown, but a read-back gets it.
        backend->SetWindowHidden(true);
        poll();
        const uint64_t hiddenShown = dev.FramesShown(), hiddenRendered = dev.FramesRendered();
        Scene moved;
        moved.color = {1, 1, 0, 1};
        Draw(dev, moved);
        Draw(dev, moved);
        EXPECT_EQ(dev.FramesShown(), hiddenShown);
        EXPECT_EQ(dev.FramesRendered(), hiddenRendered);
        EXPECT_EQ(p.At(10, 5), glm::ivec4(255, 255, 0, 255));
        backend->SetWindowHidden(false);
        poll();
        Draw(dev, moved);
        EXPECT_GE(dev.FramesShown(), hiddenShown + 1) << "shown on its return";
        EXPECT_EQ(p.At(10, 5), glm::ivec4(255, 255, 0, 255));
    }
    Log::SetStderr(true);
}

// A paced loop's hold (RenderDevice::SetShowHold) comes before every picture goes to the
// window, and never for an unchanged frame.
TEST(FrameSkipWindow, EveryPictureWaitsInTheShowHoldBeforeItIsShown) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    LeakChecksOff leaks;
    Log::SetStderr(false);
    {
        SdlBackendOptions o;
        o.width = 200;
        o.height = 100;
        std::string error;
        auto backend = OpenWindow(o, error);
        ASSERT_TRUE(backend) << error;
        SdlRenderDevice& dev = backend->Device();
        std::vector<AppEvent> events;
        backend->PollEvents(events);
        uint64_t holds = 0;
        std::vector<uint64_t> shownInHold;
        dev.SetShowHold([&] {
            ++holds;
            shownInHold.push_back(dev.FramesShown());
        });
        Draw(dev, Scene{});
        ASSERT_EQ(holds, 1u);
        EXPECT_EQ(dev.FramesShown(), shownInHold[0] + 1) << "shown after the hold, not before";
        Scene moved;
        moved.color = {0, 1, 0, 1};
        // Other tests' windows may take the focus and have a frame shown again: that one is
        // held too, so holds and shows move together.
        const uint64_t shows = dev.FramesShown(), held = holds;
        Draw(dev, moved);
        Draw(dev, moved);
        Draw(dev, moved);
        EXPECT_EQ(holds - held, dev.FramesShown() - shows);
        EXPECT_LT(dev.FramesShown() - shows, 3u) << "the unchanged frames are not shown";
        EXPECT_EQ(Painter(dev).At(10, 5), glm::ivec4(0, 255, 0, 255));
        dev.SetShowHold(nullptr);
        const uint64_t before = holds, shownBefore = dev.FramesShown();
        Draw(dev, Scene{});
        EXPECT_GT(dev.FramesShown(), shownBefore);
        EXPECT_EQ(holds, before) << "no hold once it is taken away";
    }
    Log::SetStderr(true);
}

// A window on the X display; null (with the test skipped) when there is none or when its
// renderer is SDL's software one, which never draws a changed area alone.
std::unique_ptr<SdlBackend> GpuWindow(int width, int height) {
    SdlBackendOptions o;
    o.width = width;
    o.height = height;
    std::string error;
    auto backend = OpenWindow(o, error);
    EXPECT_TRUE(backend) << error;
    if (backend && backend->Device().DriverName() == "software") return nullptr;
    return backend;
}

// Layers of every kind under a small sprite that moves a little each frame.
void DrawLayers(SdlRenderDevice& dev, TextureHandle picture, TextureHandle tiles, int frame) {
    Painter p(dev);
    dev.BeginFrame({0.2f, 0.3f, 0.4f, 1.f});
    p.Quad(picture, {0, 0}, {200, 100}, {1, 1, 1, 1});                 // opaque backdrop
    p.Quad(tiles, {10, 10}, {190, 60}, {1, 1, 1, 0.6f});               // blended, stretched
    p.Quad(0, {30, 20}, {170, 90}, {0.9f, 0.2f, 0.1f, 0.35f});         // flat, blended
    dev.SetClip(ClipRect{20, 15, 120, 70});
    p.Quad(0, {0, 0}, {200, 100}, {0.1f, 0.9f, 0.3f, 0.3f});          // still, blended, clipped
    const float x = 25.f + 7.3f * static_cast<float>(frame);
    p.Quad(picture, {x, 30.5f}, {x + 21.7f, 47.2f}, {1, 1, 0.5f, 0.8f});  // the mover, off whole pixels
    dev.SetClip(std::nullopt);
    const glm::vec2 line[3] = {{5, 95}, {100, 70}, {195, 95}};
    dev.DrawLines(line, 3, {1, 1, 1, 0.5f}, 3.f);
    p.Quad(0, {150, 0}, {200, 30}, {0, 0, 0, 0.5f});
    const float x2 = 180.f - 3.1f * static_cast<float>(frame);                 // a second mover, far off
    p.Quad(tiles, {x2, 3.25f}, {x2 + 9.5f, 12.75f}, {1, 0.5f, 1, 0.7f});
    dev.Present();
}

std::vector<std::vector<uint8_t>> RunLayers(bool wholeFrames, uint64_t& partial) {
    std::vector<std::vector<uint8_t>> frames;
    auto backend = GpuWindow(200, 100);
    if (!backend) return frames;
    SdlRenderDevice& dev = backend->Device();
    std::vector<uint8_t> picture, tiles;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            picture.insert(picture.end(), {uint8_t(x * 16), uint8_t(y * 16), uint8_t(255 - x * 8), 255});
            tiles.insert(tiles.end(), {uint8_t((x ^ y) * 16), 200, uint8_t(y * 12), uint8_t(128 + x * 8)});
        }
    const TextureHandle a = dev.CreateTexture(16, 16, picture.data());
    const TextureHandle b = dev.CreateTexture(16, 16, tiles.data());
    for (int frame = 0; frame < 12; ++frame) {
        if (wholeFrames) dev.FrameLost();
        DrawLayers(dev, a, b, frame);
        frames.push_back(ReadFrame(dev));
    }
    partial = dev.PartialRedraws();
    return frames;
}

TEST(FrameSkipWindow, DrawingOnlyTheChangedAreaGivesTheSamePixelsAsDrawingItAll) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    LeakChecksOff leaks;
    Log::SetStderr(false);
    uint64_t partial = 0, none = 0;
    const auto changedOnly = RunLayers(false, partial);
    const auto whole = RunLayers(true, none);
    Log::SetStderr(true);
    if (changedOnly.empty()) GTEST_SKIP() << "no GPU renderer on this display";
    EXPECT_EQ(partial, 11u) << "every frame after the first draws the mover's area only";
    EXPECT_EQ(none, 0u);
    ASSERT_EQ(changedOnly.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) EXPECT_TRUE(changedOnly[i] == whole[i]) << "frame " << i;
}

// The kept layer: a backdrop, a blended veil and a still sprite under and beside movers are
// drawn once into the layer and copied; every frame reads back the same as when each frame is
// drawn as it comes, also when a texture under the layer changes its pixels (the layer is
// drawn again) and when a mover passes over a still command (which then leaves the layer).
struct KeptRun {
    std::vector<std::vector<uint8_t>> frames;
    uint64_t layerDraws = 0, fromLayer = 0;
};

KeptRun RunKept(bool keep) {
    KeptRun run;
    auto backend = GpuWindow(200, 100);
    if (!backend) return run;
    SdlRenderDevice& dev = backend->Device();
    dev.KeepLayers(keep);
    std::vector<uint8_t> picture, tiles;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            picture.insert(picture.end(), {uint8_t(x * 16), uint8_t(y * 16), uint8_t(255 - x * 8), 255});
            tiles.insert(tiles.end(), {uint8_t((x ^ y) * 16), 200, uint8_t(y * 12), uint8_t(128 + x * 8)});
        }
    const TextureHandle a = dev.CreateTexture(16, 16, picture.data());
    const TextureHandle b = dev.CreateTexture(16, 16, tiles.data());
    Painter p(dev);
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == 25) {  // new pixels for the veil, under the layer
            for (size_t k = 0; k < tiles.size(); k += 4) tiles[k] = uint8_t(255 - tiles[k]);
            dev.UpdateTexture(b, tiles.data());
        }
        dev.BeginFrame({0.2f, 0.3f, 0.4f, 1.f});
        p.Quad(a, {0, 0}, {200, 100}, {1, 1, 1, 1});
        p.Quad(b, {5, 5}, {195, 95}, {1, 1, 1, 0.7f});
        // A mover low down, a few stars twinkling in one command, then still things above them.
        const float x = 10.f + 4.3f * static_cast<float>(frame % 30);
        p.Quad(0, {x, 10.5f}, {x + 15.f, 25.5f}, {1, 0.9f, 0.2f, 0.8f});
        Vertex stars[8];
        int starIdx[12];
        for (int k = 0; k < 2; ++k) {
            const glm::vec2 at{40.f + 100.f * k, 80.f};
            const float glow = 0.3f + 0.1f * static_cast<float>((frame + k) % 5);
            const glm::vec4 c{1, 1, 1, glow};
            stars[k * 4 + 0] = {at, c, {0, 1}};
            stars[k * 4 + 1] = {at + glm::vec2(4, 0), c, {1, 1}};
            stars[k * 4 + 2] = {at + glm::vec2(4, 4), c, {1, 0}};
            stars[k * 4 + 3] = {at + glm::vec2(0, 4), c, {0, 0}};
            const int q[6] = {0, 1, 2, 0, 2, 3};
            for (int i = 0; i < 6; ++i) starIdx[k * 6 + i] = k * 4 + q[i];
        }
        dev.DrawTriangles(0, stars, 8, starIdx, 12);
        p.Quad(a, {80, 40}, {120, 70}, {1, 1, 1, 0.5f});        // between the stars, clear of both
        p.Quad(0, {60, 5}, {100, 30}, {0.1f, 0.2f, 0.9f, 0.4f});  // over the mover's path: leaves
        run.frames.push_back(PresentAndRead(dev));
    }
    run.layerDraws = dev.KeptLayerDraws();
    run.fromLayer = dev.FramesFromKeptLayer();
    return run;
}

TEST(FrameSkipWindow, AKeptLayerGivesTheSamePixelsAndIsDrawnAgainWhenATextureUnderItChanges) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    LeakChecksOff leaks;
    Log::SetStderr(false);
    const KeptRun kept = RunKept(true);
    const KeptRun asTheyCome = RunKept(false);
    Log::SetStderr(true);
    if (kept.frames.empty()) GTEST_SKIP() << "no GPU renderer on this display";
    EXPECT_EQ(asTheyCome.fromLayer, 0u);
    // Settled after kKeptSettledFrames; drawn again when the veil changed, again when it settled.
    EXPECT_GE(kept.fromLayer, 20u);
    EXPECT_GE(kept.layerDraws, 2u);
    EXPECT_LE(kept.layerDraws, 6u);
    ASSERT_EQ(kept.frames.size(), asTheyCome.frames.size());
    for (size_t i = 0; i < kept.frames.size(); ++i) EXPECT_TRUE(kept.frames[i] == asTheyCome.frames[i]) << "frame " << i;
}

// Pictures with opaque middles (a card with round corners, a disc) over a backdrop and a veil,
// moving, mirrored and scaled: what they cover is drawn only round them, the same pixels as
// drawing everything under them, frame by frame and changed box by changed box.
struct CoveredRun {
    std::vector<std::vector<uint8_t>> frames;
    uint64_t skips = 0;
};

CoveredRun RunCovered(bool skip) {
    CoveredRun run;
    auto backend = GpuWindow(200, 100);
    if (!backend) return run;
    SdlRenderDevice& dev = backend->Device();
    dev.SkipHidden(skip);
    dev.KeepLayers(false);
    const int n = 256;  // large enough to be looked at for an opaque middle
    std::vector<uint8_t> ground, card(n * n * 4), disc(n * n * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ground.insert(ground.end(), {uint8_t(x * 16), uint8_t(y * 16), 90, 255});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int cx = std::min(x, n - 1 - x), cy = std::min(y, n - 1 - y);
            const bool corner = cx < 20 && cy < 20 && (20 - cx) * (20 - cx) + (20 - cy) * (20 - cy) > 400;
            uint8_t* c = &card[(y * n + x) * 4];
            c[0] = uint8_t(x), c[1] = uint8_t(y), c[2] = 140, c[3] = corner ? 0 : 255;
            const float dx = x - n / 2 + 0.5f, dy = y - n / 2 + 0.5f, r = std::sqrt(dx * dx + dy * dy);
            uint8_t* d = &disc[(y * n + x) * 4];
            d[0] = 230, d[1] = uint8_t((x * 7) ^ y), d[2] = uint8_t(y), d[3] = uint8_t(std::clamp((n / 2 - r) * 60.f, 0.f, 255.f));
        }
    const TextureHandle a = dev.CreateTexture(16, 16, ground.data());
    const TextureHandle b = dev.CreateTexture(n, n, card.data());
    const TextureHandle c = dev.CreateTexture(n, n, disc.data());
    Painter p(dev);
    for (int frame = 0; frame < 10; ++frame) {
        dev.BeginFrame({0.2f, 0.3f, 0.4f, 1.f});
        p.Quad(a, {0, 0}, {200, 100}, {1, 1, 1, 1});
        p.Quad(0, {0, 0}, {200, 100}, {0.9f, 0.2f, 0.1f, 0.35f});
        const float grow = 2.3f * static_cast<float>(frame);
        p.Quad(b, {10.3f - grow, 4.6f - grow}, {170.2f + grow, 97.1f + grow}, {1, 1, 1, 1});
        if (frame % 3 == 1) {  // mirrored now and then
            const Vertex v[4] = {{{40.5f, 10}, {1, 1, 1, 1}, {1, 1}}, {{150, 10}, {1, 1, 1, 1}, {0, 1}},
                                 {{150, 90.5f}, {1, 1, 1, 1}, {0, 0}}, {{40.5f, 90.5f}, {1, 1, 1, 1}, {1, 0}}};
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            dev.DrawTriangles(c, v, 4, idx, 6);
        } else {
            p.Quad(c, {40.f + frame, 5.f}, {140.f + frame, 95.f}, {1, 1, 1, 1});
        }
        const float x = 60.f + 3.7f * static_cast<float>(frame);
        p.Quad(0, {x, 40.5f}, {x + 9.f, 52.5f}, {0.1f, 0.9f, 0.2f, 0.7f});  // a dart on top
        run.frames.push_back(PresentAndRead(dev));
    }
    run.skips = dev.CoveredSkips();
    return run;
}

TEST(FrameSkipWindow, WhatAnOpaquePictureCoversIsNotDrawnAndThePixelsAreTheSame) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    LeakChecksOff leaks;
    Log::SetStderr(false);
    const CoveredRun skipped = RunCovered(true);
    const CoveredRun drawn = RunCovered(false);
    Log::SetStderr(true);
    if (skipped.frames.empty()) GTEST_SKIP() << "no GPU renderer on this display";
    EXPECT_EQ(drawn.skips, 0u);
    EXPECT_GE(skipped.skips, 10u) << "the card and the disc cover what is under them in every frame";
    ASSERT_EQ(skipped.frames.size(), drawn.frames.size());
    for (size_t i = 0; i < drawn.frames.size(); ++i) EXPECT_TRUE(skipped.frames[i] == drawn.frames[i]) << "frame " << i;
}

// A sprite whose picture is mostly clear border, moving over layers, turned and mirrored as
// it goes: its quads cut to the visible texels draw the same pixels as the whole quads (to a
// level of rounding).
std::vector<std::vector<uint8_t>> RunBordered(bool trim) {
    std::vector<std::vector<uint8_t>> frames;
    auto backend = GpuWindow(200, 100);
    if (!backend) return frames;
    SdlRenderDevice& dev = backend->Device();
    dev.TrimClearBorders(trim);
    std::vector<uint8_t> ground, blob(32 * 32 * 4, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ground.insert(ground.end(), {uint8_t(x * 16), uint8_t(y * 16), 90, 255});
    for (int y = 11; y < 19; ++y)  // an 8 x 8 blob with soft edges, off the middle of 32 x 32
        for (int x = 13; x < 25; ++x) {
            uint8_t* p = &blob[(y * 32 + x) * 4];
            p[0] = uint8_t(200 + x), p[1] = uint8_t(40 * (y - 10)), p[2] = 30;
            p[3] = uint8_t(x == 13 || x == 24 || y == 11 || y == 18 ? 70 : 230);
        }
    const TextureHandle a = dev.CreateTexture(16, 16, ground.data());
    const TextureHandle b = dev.CreateTexture(32, 32, blob.data());
    Painter p(dev);
    for (int frame = 0; frame < 8; ++frame) {
        dev.FrameLost();
        dev.BeginFrame({0.2f, 0.3f, 0.4f, 1.f});
        p.Quad(a, {0, 0}, {200, 100}, {1, 1, 1, 1});
        p.Quad(0, {30, 20}, {170, 90}, {0.9f, 0.2f, 0.1f, 0.35f});
        const float x = 10.f + 13.7f * static_cast<float>(frame), s = 1.f + 0.37f * static_cast<float>(frame);
        p.Quad(b, {x, 5.3f}, {x + 32.f * s, 5.3f + 24.f * s}, {1, 1, 1, 0.9f});  // stretched
        // Turned a quarter and mirrored: corners in another order.
        const float c = std::cos(0.3f * frame), n = std::sin(0.3f * frame);
        const glm::vec2 o{150.f - 5.f * frame, 50.f};
        auto at = [&](float u, float v) { return o + glm::vec2(c * u - n * v, n * u + c * v); };
        Vertex v[4] = {{at(-20, -20), {1, 1, 1, 1}, {1, 1}},
                       {at(20, -20), {1, 1, 1, 1}, {0, 1}},
                       {at(20, 20), {1, 1, 1, 1}, {0, 0}},
                       {at(-20, 20), {1, 1, 1, 1}, {1, 0}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        dev.DrawTriangles(b, v, 4, idx, 6);
        frames.push_back(PresentAndRead(dev));
    }
    return frames;
}

TEST(FrameSkipWindow, QuadsCutToTheirPicturesVisibleTexelsDrawTheSamePicture) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    LeakChecksOff leaks;
    Log::SetStderr(false);
    const auto cut = RunBordered(true);
    const auto whole = RunBordered(false);
    Log::SetStderr(true);
    if (cut.empty()) GTEST_SKIP() << "no GPU renderer on this display";
    ASSERT_EQ(cut.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) {
        size_t differ = 0;
        int most = 0;
        for (size_t k = 0; k < whole[i].size(); ++k) {
            differ += cut[i][k] != whole[i][k];
            most = std::max(most, std::abs(int(cut[i][k]) - int(whole[i][k])));
        }
        // The cut quads interpolate from other corners: a channel may round the other way.
        EXPECT_LE(most, 1) << "frame " << i;
        EXPECT_LE(differ, whole[i].size() / 1000) << "frame " << i;
    }
}

// The window backend with focus changes left out: other tests' windows on the same display
// take the focus at any time, which would pause one run of the game and not the other.
class FocusBlind : public Backend {
public:
    explicit FocusBlind(SdlBackend& b) : inner_(b) {}
    void PollEvents(std::vector<AppEvent>& out) override {
        inner_.PollEvents(out);
        std::erase_if(out, [](const AppEvent& e) {
            return e.type == AppEvent::Type::Background || e.type == AppEvent::Type::Foreground;
        });
    }
    glm::ivec2 ScreenSize() const override { return inner_.ScreenSize(); }
    bool OpenUrl(const std::string&) override { return false; }
    double Seconds() const override { return inner_.Seconds(); }
    bool Headless() const override { return false; }
    RenderDevice* Renderer() override { return inner_.Renderer(); }

private:
    SdlBackend& inner_;
};

// A real scene with things moving about: the same pixels either way at the end (the upper
// layer, which rounds its own way, is left out unless asked for).
std::vector<uint8_t> RunScene(int scene, bool wholeFrames, uint64_t& partial, uint64_t* fromLayer = nullptr,
                              uint64_t* upperBlends = nullptr) {
    auto window = GpuWindow(270, 480);
    if (!window) return {};
    window->Device().KeepLayers(!wholeFrames);
    window->Device().KeepUpperLayers(upperBlends != nullptr);
    FocusBlind backend(*window);
    EngineOptions eo;
    eo.fixedDt = 1.0 / 60.0;
    eo.seeded = true;
    eo.seed = 7;
    Engine engine(backend, MakeBuildList(), eo);
    AppOptions ao;
    ao.seeded = true;
    ao.seed = 7;
    InstallSystems(engine, ao);
    engine.LoadSceneNow(scene);
    for (int i = 0; i < 45; ++i) {
        if (wholeFrames) window->Device().FrameLost();
        engine.RunFrame();
    }
    partial = window->Device().PartialRedraws();
    if (fromLayer) *fromLayer = window->Device().FramesFromKeptLayer();
    if (upperBlends) *upperBlends = window->Device().UpperLayerBlends();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(window->Device().ReadPixels(px, w, h));
    return px;
}

TEST(FrameSkipWindow, AMovingSceneDrawnByChangedAreasEndsOnTheSamePixels) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    LeakChecksOff leaks;
    Log::SetStderr(false);
    // Rirov Evo: the cat bouncing; Lumberman: clouds, the tree and the lumberman far apart;
    // Aliens: stars twinkling all over the sky under the planets.
    struct Case {
        int scene;
        bool partial;  // drawn by changed areas
        bool layer;    // drawn from the kept layer
    };
    for (const Case c : {Case{8, true, true}, Case{1, true, true}, Case{6, false, true}}) {
        uint64_t partial = 0, none = 0, fromLayer = 0, layerNone = 0;
        const auto changedOnly = RunScene(c.scene, false, partial, &fromLayer);
        const auto whole = RunScene(c.scene, true, none, &layerNone);
        if (changedOnly.empty()) {
            Log::SetStderr(true);
            GTEST_SKIP() << "no GPU renderer on this display";
        }
        if (c.partial) EXPECT_GT(partial, 10u) << "scene " << c.scene;
        if (c.layer) EXPECT_GT(fromLayer, 10u) << "scene " << c.scene;
        EXPECT_EQ(none, 0u) << "scene " << c.scene;
        EXPECT_EQ(layerNone, 0u) << "scene " << c.scene;
        EXPECT_TRUE(changedOnly == whole) << "scene " << c.scene;
    }
    Log::SetStderr(true);
}

// The most any channel differs between two pictures, and how many channels differ.
std::pair<int, size_t> Apart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int most = a.size() == b.size() ? 0 : 255;
    size_t differ = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const int d = std::abs(int(a[i]) - int(b[i]));
        most = std::max(most, d);
        differ += d != 0;
    }
    return {most, differ};
}

// Settled layers over a mover, with nothing moving after them: they are blended over it from
// the upper layer, whose texels hold colours already multiplied by their cover, rounded to a
// level (once more than blending each in turn on the frame).
struct UpperRun {
    std::vector<std::vector<uint8_t>> frames;
    uint64_t blends = 0, layerDraws = 0;
};

UpperRun RunUpper(bool keep) {
    UpperRun run;
    auto backend = GpuWindow(200, 100);
    if (!backend) return run;
    SdlRenderDevice& dev = backend->Device();
    dev.KeepLayers(keep);
    std::vector<uint8_t> picture, tiles;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            picture.insert(picture.end(), {uint8_t(x * 16), uint8_t(y * 16), uint8_t(255 - x * 8), 255});
            tiles.insert(tiles.end(), {uint8_t((x ^ y) * 16), 200, uint8_t(y * 12), uint8_t(x * 17)});
        }
    const TextureHandle a = dev.CreateTexture(16, 16, picture.data());
    const TextureHandle b = dev.CreateTexture(16, 16, tiles.data());
    Painter p(dev);
    for (int frame = 0; frame < 40; ++frame) {
        dev.BeginFrame({0.2f, 0.3f, 0.4f, 1.f});
        p.Quad(a, {0, 0}, {200, 100}, {1, 1, 1, 1});  // the backdrop, under everything
        // A sun bobbing behind the hills, a cloud drifting across.
        const float bob = 3.f * std::sin(0.4f * static_cast<float>(frame));
        p.Quad(0, {150, 60.f + bob}, {175, 85.f + bob}, {1, 0.9f, 0.3f, 1});
        const float x = 10.f + 3.7f * static_cast<float>(frame);
        p.Quad(b, {x, 70.5f}, {x + 30.f, 82.25f}, {1, 1, 1, 0.9f});
        p.Quad(b, {0, 0}, {200, 75}, {0.4f, 0.8f, 0.3f, 1});  // hills, their texels' own alpha
        p.Quad(0, {0, 0}, {200, 100}, {0, 0, 0, 0.45f});      // a dimming over all of it
        dev.SetClip(ClipRect{30, 10, 140, 80});
        p.Quad(a, {40, 15}, {160, 88}, {1, 1, 1, 0.85f});     // a card in a clip
        dev.SetClip(std::nullopt);
        const glm::vec2 line[2] = {{50, 30}, {150, 30}};
        dev.DrawLines(line, 2, {1, 1, 1, 0.6f}, 2.5f);
        run.frames.push_back(PresentAndRead(dev));
    }
    run.blends = dev.UpperLayerBlends();
    run.layerDraws = dev.KeptLayerDraws();
    return run;
}

TEST(FrameSkipWindow, SettledLayersOverMovingThingsBlendedFromTheUpperLayerGiveThePixelsToALevel) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    LeakChecksOff leaks;
    Log::SetStderr(false);
    const UpperRun upper = RunUpper(true);
    const UpperRun asTheyCome = RunUpper(false);
    Log::SetStderr(true);
    if (upper.frames.empty()) GTEST_SKIP() << "no GPU renderer on this display";
    EXPECT_GT(upper.blends, 25u) << "the hills, the dimming, the card and the line from the upper layer";
    EXPECT_EQ(upper.layerDraws, 1u) << "drawn once: only the sun and the cloud move";
    EXPECT_EQ(asTheyCome.blends, 0u);
    ASSERT_EQ(upper.frames.size(), asTheyCome.frames.size());
    for (size_t i = 0; i < upper.frames.size(); ++i) {
        const auto [most, differ] = Apart(upper.frames[i], asTheyCome.frames[i]);
        EXPECT_LE(most, 2) << "frame " << i;
        EXPECT_LE(differ, upper.frames[i].size() / 4) << "frame " << i;
    }
}

// The real scenes: Lumberman's hills, forest and ground over its bobbing sun and clouds;
// Aliens' layers over its twinkling stars.
TEST(FrameSkipWindow, RealScenesDrawnWithTheUpperLayerEndOnThePixelsToALevel) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    LeakChecksOff leaks;
    for (int scene : {1, 6}) {
        uint64_t partial = 0, none = 0, blends = 0, noBlends = 0;
        Log::SetStderr(false);
        const auto withUpper = RunScene(scene, false, partial, nullptr, &blends);
        const auto whole = RunScene(scene, true, none, nullptr, &noBlends);
        Log::SetStderr(true);
        if (withUpper.empty()) GTEST_SKIP() << "no GPU renderer on this display";
        EXPECT_GT(blends, 0u) << "scene " << scene;
        EXPECT_EQ(noBlends, 0u) << "scene " << scene;
        const auto [most, differ] = Apart(withUpper, whole);
        EXPECT_LE(most, 2) << "scene " << scene;
        EXPECT_LE(differ, whole.size() / 4) << "scene " << scene;
    }
}

}  // namespace
}  // namespace pel::test
