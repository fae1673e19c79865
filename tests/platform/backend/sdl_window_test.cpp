// The windowed backend on a real X display (Xvfb in `make test`): a window opens, 60 frames
// of the gallery are drawn and shown, and the last one reads back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/build_list.h"
#include "app/platform_setup.h"
#include "platform/backend/sdl_backend.h"
#include "platform/backend/sdl_render_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "tests/support/frame_probe.h"
#include "tests/support/sdl_backends.h"


namespace pel::test {
namespace {

TEST(SdlWindow, DrawsSixtyFramesAndReadsTheLastBack) {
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
        EXPECT_FALSE(backend->Headless());
        EXPECT_EQ(backend->WindowSize(), glm::ivec2(540, 960));
        const glm::ivec2 out = backend->ScreenSize();
        EXPECT_GE(out.x, 540);  // the drawable may be larger on a high-density screen
        EXPECT_GE(backend->DisplayRefreshRate(), 0);

        EngineOptions eo;
        eo.fixedDt = 1.0 / 60.0;
        Engine engine(*backend, MakeBuildList(), eo);
        AppOptions ao;
        InstallSystems(engine, ao);
        engine.LoadSceneNow(100);
        for (int i = 0; i < 60; ++i) engine.RunFrame();
        EXPECT_EQ(backend->Device().FramesDrawn(), 60u);

        Frame f;
        ASSERT_TRUE(f.Read(*backend->Renderer()));
        EXPECT_EQ(glm::ivec2(f.width, f.height), out);
        EXPECT_GT(f.DistinctColors(), 100);
        glm::ivec4 star = f.At(OnScreen(*engine.FindEntity("Star"), {0.f, -0.32f, 0.f}));
        EXPECT_TRUE(Near(star, 0xffd23f, 8)) << Describe(star) << " with " << backend->Device().DriverName();
        glm::ivec4 dot = f.At(OnScreen(*engine.FindEntity("Dot")));
        EXPECT_TRUE(Near(dot, 0xff5d8f, 8)) << Describe(dot);
    }
    Log::SetStderr(true);
}

}  // namespace
}  // namespace pel::test
