// A still screen in the real window waits for the player instead of running 60 frames a second
// (app/idle_wait.h): the menu left alone runs a handful of frames, and a click on it after the
// quiet spell is answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

    // Three seconds alone, then Escape quits: at 60 frames a second that would be 180 frames.
    // The menu's frames read no clock, so it waits up to a second at a time once its start-up
    // jobs are done (some 12 frames in all; the short waits alone would give 30 to 35).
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
        EXPECT_LT(still["frame"].get<int>(), 30) << "a still menu ran frame after frame";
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

struct Presented {
    long long frame;
    double ms;
};

std::vector<Presented> TraceLines(const std::string& path) {
    std::vector<Presented> out;
    std::istringstream lines(ReadFile(path));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream f(line);
        Presented p;
        std::string scene;
        if (!line.empty() && line[0] != '#' && (f >> p.frame >> scene >> p.ms)) out.push_back(p);
    }
    return out;
}

// The interstitial a game tile brings up counts down its five seconds on a screen that
// otherwise stands still: each second's new number is presented when it falls due, and
// between them the loop runs a few frames, not a second's worth.
TEST(StillScreen, AnAdvertsCountdownShowsEachSecondOnTimeWithFewFramesBetween) {
    if (!RealWindow::Available()) GTEST_SKIP() << "no Xvfb or xdotool";
    TempDir dir;
    const std::vector<std::string> ads{"--ads-primary", "fill", "--ads-secondary", "nofill", "--ads-latency", "0"};
    std::vector<std::string> args{"--headless", "--size", "540x960", "--frames", "30", "--dump-scene",
                                  dir.Path() + "/menu.json", "--data-dir", dir.Path() + "/a"};
    args.insert(args.end(), ads.begin(), ads.end());
    ProgramResult shown = RunProgram(args, dir.Path());
    ASSERT_EQ(shown.status, 0) << shown.err;
    const json menu = json::parse(ReadFile(dir.Path() + "/menu.json"));
    const json* tile = AtPath(menu, "MenuCanvas/Games/Tile_Lumberman");
    ASSERT_NE(tile, nullptr);

    std::unique_ptr<RealWindow> w;
    const std::string trace = dir.Path() + "/trace.txt";
    std::vector<std::string> a{"--size", "540x960", "--frame-trace", trace, "--data-dir", dir.Path() + "/b"};
    a.insert(a.end(), ads.begin(), ads.end());
    ASSERT_TRUE(StartWindow(w, a, dir.Path())) << w->Error();
    ASSERT_TRUE(w->Logged("Ad Loaded: Interstitial_Android")) << w->Stderr();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const size_t before = TraceLines(trace).size();
    w->Click(ScreenCentre(*tile));
    // The advert's entrance, its five seconds and a second to spare; the trace is written as
    // the frames are presented.
    std::this_thread::sleep_for(std::chrono::milliseconds(7500));
    const std::vector<Presented> all = TraceLines(trace);
    ASSERT_GT(all.size(), before + 5) << ReadFile(trace);
    // Frames presented from half a second after the advert came up: its seconds.
    const double shownAt = all[before].ms;
    std::vector<Presented> seconds;
    for (size_t i = before; i < all.size(); ++i)
        if (all[i].ms > shownAt + 500.0) seconds.push_back(all[i]);
    ASSERT_GE(seconds.size(), 4u) << ReadFile(trace);
    long long fewest = 1000;
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_NEAR(seconds[i].ms - seconds[i - 1].ms, 1000.0, 400.0) << "second " << i << "\n" << ReadFile(trace);
        fewest = std::min(fewest, seconds[i].frame - seconds[i - 1].frame);
    }
    // The game's art may still be made on the worker pool under the advert for a while (short
    // waits then); once it is, a second takes the new number's frame, the few quiet ones after
    // it and the wait.
    EXPECT_LE(fewest, 10) << "frames run within a second of the countdown\n" << ReadFile(trace);
}

}  // namespace
}  // namespace pel::test
