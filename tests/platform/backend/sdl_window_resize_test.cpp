// A real window on an X display (Xvfb in `make test`) resized while a game runs, as a player
// dragging its edge: the engine hears of the new size, the frame is drawn at it, the game's
// interface is laid out in the new play area, and the scene goes on without a reload. And the
// mapping of window points to drawable pixels on high-density screens.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "app/build_list.h"
#include "app/platform_setup.h"
#include "platform/backend/sdl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/play_area.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/frame_probe.h"
#include "tests/support/sdl_backends.h"


namespace pel::test {
namespace {

TEST(SdlPixels, WindowPointsMapToTheMiddleOfTheirDrawablePixels) {
    struct Case {
        glm::ivec2 window, pixels, point;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {{540, 960}, {540, 960}, {0, 0}, {0.5f, 959.5f}},        // 1x: the top-left pixel
        {{540, 960}, {1080, 1920}, {0, 0}, {1.f, 1919.f}},       // 2x: the middle of its 2x2 pixels
        {{540, 960}, {1620, 2880}, {539, 959}, {1618.5f, 1.5f}}, // 3x, the bottom-right point
        {{540, 960}, {1080, 1920}, {270, 480}, {541.f, 959.f}},  // the centre
    };
    for (const Case& c : cases) {
        const glm::vec2 p = SdlBackend::WindowPointToPixels(c.point.x, c.point.y, c.window, c.pixels);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.pixels.x / c.window.x << "x at " << c.point.x;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.pixels.x / c.window.x << "x at " << c.point.y;
    }
}

TEST(SdlWindowResize, AGameGoesOnInTheNewShapeWithItsInterfaceLaidOutAgain) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    LeakChecksOff leaks;
    Log::SetStderr(false);
    {
        SdlBackendOptions o;
        o.width = 540;
        o.height = 960;
        std::string error;
        auto backend = OpenWindow(o, error);
        ASSERT_TRUE(backend) << error;
        EngineOptions eo;
        eo.fixedDt = 1.0 / 60.0;
        Engine engine(*backend, MakeBuildList(), eo);
        AppOptions ao;
        InstallSystems(engine, ao);
        engine.LoadSceneNow(1);  // Lumberman
        for (int i = 0; i < 10; ++i) engine.RunFrame();
        const glm::ivec2 before = engine.ScreenSize();
        Entity* pause = engine.FindEntity("PauseButton");
        ASSERT_NE(pause, nullptr);
        const UiBox pauseBefore = pause->Get<UiRect>()->ScreenRect();

        // Dragged into a landscape window: the X server answers within a few frames.
        backend->ResizeWindow(960, 540);
        for (int i = 0; i < 120 && engine.ScreenSize() == before; ++i) {
            engine.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const glm::ivec2 after = engine.ScreenSize();
        ASSERT_NE(after, before) << "no size change arrived";
        EXPECT_GT(after.x, after.y);
        engine.RunFrame();
        EXPECT_EQ(engine.SceneLoadCount(), 1) << "the scene goes on";
        EXPECT_EQ(engine.ActiveSceneIndex(), 1);

        Frame f;
        ASSERT_TRUE(f.Read(*backend->Renderer()));
        EXPECT_EQ(glm::ivec2(f.width, f.height), after) << "the frame is drawn at the new size";
        const ScreenArea play = PlayArea(after);
        const UiBox pauseAfter = pause->Get<UiRect>()->ScreenRect();
        EXPECT_NE(pauseAfter.Center(), pauseBefore.Center());
        EXPECT_GE(pauseAfter.x, play.x - 0.5f);
        EXPECT_LE(pauseAfter.Max().x, play.Max().x + 0.5f);
        EXPECT_LE(pauseAfter.Max().y, play.Max().y + 0.5f);
        // The pause button is drawn where its rectangle now is (its dark disc over the sky).
        const glm::ivec4 onButton = f.At(pauseAfter.Center() + glm::vec2(pauseAfter.width * 0.3f, 0.f));
        const glm::ivec4 besideColumn = f.At({play.x * 0.5f, play.Max().y - 20.f});
        EXPECT_NE(Describe(onButton), Describe(besideColumn));
    }
    Log::SetStderr(true);
}

}  // namespace
}  // namespace pel::test
