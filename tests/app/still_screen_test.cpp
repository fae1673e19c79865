// A still screen in the real window waits for the player instead of running 60 frames a second
// (app/idle_wait.h): the menu left alone runs a handful of frames, and a click on it after the
// quiet spell is answered.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/support/headless.h"
#include "tests/support/real_window.h"
#include "tests/support/run_program.h"
#include "tests/support/scene_dump.h"

namespace pel::test {
namespace {

// Starts the program in a real window; once more if its X server was not ready for it (the
// machine may be starting many at once).
bool StartWindow(std::unique_ptr<RealWindow>& window, const std::vector<std::string>& args, const std::string& cwd) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        window = std::make_unique<RealWindow>();
        if (window->Start(args, cwd, "menu:")) return true;
    }
    return false;
}

TEST(StillScreen, TheMenuLeftAloneRunsFewFramesAndStillAnswersAClick) {
    if (!RealWindow::Available()) GTEST_SKIP() << "no Xvfb or xdotool";
    TempDir dir;
    const std::vector<std::string> quiet{"--ads-primary", "nofill", "--ads-secondary", "nofill"};
    // Where the settings gear is.
    std::vector<std::string> args{"--headless", "--size", "540x960", "--frames", "30", "--dump-scene",
                                  dir.Path() + "/menu.json", "--data-dir", dir.Path() + "/a"};
    args.insert(args.end(), quiet.begin(), quiet.end());
    ProgramResult shown = RunProgram(args, dir.Path());
    ASSERT_EQ(shown.status, 0) << shown.err;
    const json menu = json::parse(ReadFile(dir.Path() + "/menu.json"));
    const json* gear = FindActiveIn(menu, "SettingsButton");
    ASSERT_NE(gear, nullptr);

    // Three seconds alone, then Escape quits: at 60 frames a second that would be 180 frames,
    // waits of a few frames' time some 30; the menu's frames read no clock, so it waits up to a
    // second at a time after its first few.
    {
        std::unique_ptr<RealWindow> w;
        std::vector<std::string> a{"--size", "540x960", "--dump-scene", dir.Path() + "/still.json", "--data-dir",
                                   dir.Path() + "/b"};
        a.insert(a.end(), quiet.begin(), quiet.end());
        ASSERT_TRUE(StartWindow(w, a, dir.Path())) << w->Error();
        RealWindow& window = *w;
        std::this_thread::sleep_for(std::chrono::seconds(3));
        window.Key("Escape");
        ASSERT_EQ(window.Wait(), 0) << window.Stderr();
        const json still = json::parse(ReadFile(dir.Path() + "/still.json"));
        EXPECT_LT(still["frame"].get<int>(), 20) << "a still menu ran frame after frame";
    }
    // After a quiet spell a click is answered: the settings come up (new frames presented
    // after two seconds without any); Escape closes them, a second Escape quits.
    {
        std::unique_ptr<RealWindow> w;
        const std::string trace = dir.Path() + "/trace.txt";
        std::vector<std::string> a{"--size", "540x960", "--frame-trace", trace, "--data-dir", dir.Path() + "/c"};
        a.insert(a.end(), quiet.begin(), quiet.end());
        ASSERT_TRUE(StartWindow(w, a, dir.Path())) << w->Error();
        RealWindow& window = *w;
        std::this_thread::sleep_for(std::chrono::seconds(2));
        window.Click(ScreenCentre(*gear));
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        window.Key("Escape");
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        window.Key("Escape");
        ASSERT_EQ(window.Wait(), 0) << window.Stderr();
        int late = 0;
        std::istringstream lines(ReadFile(trace));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream f(line);
            long long frame;
            std::string scene;
            double ms;
            if (line[0] != '#' && (f >> frame >> scene >> ms) && ms > 2000.0) ++late;
        }
        EXPECT_GT(late, 0) << ReadFile(trace);
    }
}

}  // namespace
}  // namespace pel::test
