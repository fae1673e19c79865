// Never an invisible run: the windowed program with no display to open a window on says so in
// one line and stops with status 2, soon; asked for an invisible video driver by name it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

// A display number no X server listens on.
std::string AbsentDisplay() {
    for (int n = 4719; n < 4800; ++n)
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) return ":" + std::to_string(n);
    return "";
}

int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST(NoDisplay, TheWindowedProgramSaysSoInOneLineAndExitsTwo) {
    const std::string absent = AbsentDisplay();
    ASSERT_FALSE(absent.empty());
    struct Case {
        const char* what;
        std::string env;
    };
    // The sound device is never reached, so its driver does not matter.
    for (const Case& c : {Case{"a display that does not exist", "-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=" + absent},
                          Case{"no display at all", "-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u DISPLAY"}}) {
        TempDir dir;
        const auto start = std::chrono::steady_clock::now();
        // `timeout` ends a run that would go on without a window.
        auto r = RunProgramWithEnv(c.env + " timeout 60", {"--data-dir", dir.Path()}, dir.Path());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(r.status, 2) << c.what << ": " << r.err;
        EXPECT_EQ(Lines(r.err), 1) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find("cannot open a window"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--headless"), std::string::npos) << "it says what to do instead";
        EXPECT_LT(seconds, 30.0) << c.what << ": it stops instead of running on";
        EXPECT_NE(ReadFile(dir.Path() + "/pelmorix.log").find("cannot open a window"), std::string::npos);
    }
}

TEST(NoDisplay, AnInvisibleDriverAskedForByNameRuns) {
    TempDir dir;
    auto r = RunProgramWithEnv("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", {"--frames", "5", "--data-dir", dir.Path()},
                               dir.Path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("cannot open a window"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace pel::test
