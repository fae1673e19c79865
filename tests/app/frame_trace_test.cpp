// --frame-trace FILE: a line per presented frame (frame index, scene, time since start, work
// time, interval), checked against the frames the program ran: every frame of an animated
// scene in a real window, only the kept frame headless, the scene a switch drew, and a file
// that cannot be written.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/headless.h"
#include "tests/support/run_program.h"
#include "tests/support/real_window.h"
#include "tests/support/scene_dump.h"

namespace pel::test {
namespace {

struct TraceLine {
    long long frame = -1;
    std::string scene;
    double time = 0, work = 0, interval = 0;
};

struct Trace {
    std::string header;
    std::vector<TraceLine> lines;
    std::string problem;  // the first line that does not read as five fields
};

Trace ReadTrace(const std::string& path) {
    Trace t;
    std::istringstream in(ReadFile(path));
    std::string text;
    while (std::getline(in, text)) {
        if (text.rfind("#", 0) == 0) {
            if (t.header.empty()) t.header = text;
            continue;
        }
        std::istringstream fields(text);
        TraceLine l;
        std::string rest;
        if (!(fields >> l.frame >> l.scene >> l.time >> l.work >> l.interval) || (fields >> rest)) {
            if (t.problem.empty()) t.problem = text;
            continue;
        }
        t.lines.push_back(l);
    }
    return t;
}

// What holds for every trace: frames in order, times growing, each interval the gap to the
// line before (the first: the time since the start), no frame's work longer than its interval.
void ExpectConsistent(const Trace& t) {
    EXPECT_TRUE(t.problem.empty()) << "unreadable line: " << t.problem;
    EXPECT_NE(t.header.find("frame scene time_ms work_ms interval_ms"), std::string::npos) << t.header;
    for (size_t i = 0; i < t.lines.size(); ++i) {
        const TraceLine& l = t.lines[i];
        const double before = i == 0 ? 0.0 : t.lines[i - 1].time;
        EXPECT_NEAR(l.interval, l.time - before, 0.0021) << "line " << i;
        EXPECT_GT(l.work, 0.0) << "line " << i;
        EXPECT_LE(l.work, l.interval + 0.0021) << "line " << i;
        if (i > 0) EXPECT_GT(l.frame, t.lines[i - 1].frame) << "line " << i;
    }
}

// The program in a real window on an X server of its own (no other test's window takes its
// focus, which would pause it), run to the end of its --frames; its exit status.
int RunInWindow(const std::vector<std::string>& args, const std::string& cwd, std::string& err) {
    RealWindow window;
    if (!window.Start(args, cwd, "sound:")) {
        err = window.Error();
        return -1;
    }
    const int status = window.Wait();
    err = window.Stderr();
    return status;
}

TEST(FrameTrace, EveryFrameOfAMovingSceneInTheWindowHasItsLine) {
    if (!RealWindow::Available()) GTEST_SKIP() << "no Xvfb or xdotool";
    TempDir dir;
    const std::string file = dir.Path() + "/trace.txt";
    // The gallery moves every frame, so every frame puts a new picture on the screen.
    std::string err;
    ASSERT_EQ(RunInWindow({"--scene", "Gallery", "--frames", "40", "--frame-trace", file, "--data-dir", dir.Path()},
                          dir.Path(), err),
              0)
        << err;
    const Trace t = ReadTrace(file);
    ExpectConsistent(t);
    ASSERT_EQ(t.lines.size(), 40u) << ReadFile(file);
    for (size_t i = 0; i < t.lines.size(); ++i) {
        EXPECT_EQ(t.lines[i].frame, static_cast<long long>(i));
        EXPECT_EQ(t.lines[i].scene, "Gallery");
    }
    // Real time paced at the display's rate: 39 intervals of at least most of a frame.
    EXPECT_GT(t.lines.back().time - t.lines.front().time, 39 * 10.0);
}

TEST(FrameTrace, AStillScreenPresentsNothingMore) {
    if (!RealWindow::Available()) GTEST_SKIP() << "no Xvfb or xdotool";
    TempDir dir;
    // Lumberman opens on its How to Play panel over drifting clouds; OK closes it, Escape
    // then pauses the game, and from there the picture stays as it is.
    ProgramResult shown = RunProgram({"--headless", "--scene", "Lumberman", "--size", "540x960", "--frames", "1",
                                      "--dump-scene", dir.Path() + "/dump.json", "--data-dir", dir.Path()},
                                     dir.Path());
    ASSERT_EQ(shown.status, 0) << shown.err;
    const json dump = json::parse(ReadFile(dir.Path() + "/dump.json"));
    const std::string ok = TapLine(30, AtPath(dump, "GameCanvas/TutorialPanel/Card/OkButton"));
    ASSERT_FALSE(ok.empty()) << "no OK button in the dump";
    WriteFile(dir.Path() + "/pause.input", ok + "60 key Escape\n");
    const std::string file = dir.Path() + "/trace.txt";
    std::string err;
    ASSERT_EQ(RunInWindow({"--scene", "Lumberman", "--size", "540x960", "--frames", "150", "--input",
                           dir.Path() + "/pause.input", "--frame-trace", file, "--dump-scene", dir.Path() + "/end.json",
                           "--data-dir", dir.Path()},
                          dir.Path(), err),
              0)
        << err;
    ASSERT_TRUE(ActiveAt(json::parse(ReadFile(dir.Path() + "/end.json")), "GameCanvas/PausePanel"));
    const Trace t = ReadTrace(file);
    ExpectConsistent(t);
    // Every frame up to the pause moved something; after it, nothing was presented.
    ASSERT_GE(t.lines.size(), 60u) << ReadFile(file);
    for (size_t i = 0; i < 60; ++i) EXPECT_EQ(t.lines[i].frame, static_cast<long long>(i));
    EXPECT_LE(t.lines.back().frame, 65) << ReadFile(file);
}

TEST(FrameTrace, HeadlessRunsPresentOnlyTheFrameTheyKeep) {
    TempDir dir;
    const std::string file = dir.Path() + "/trace.txt";
    ProgramResult r = RunProgram({"--headless", "--scene", "Gallery", "--frames", "12", "--size", "270x480",
                                  "--screenshot", dir.Path() + "/shot.png", "--frame-trace", file, "--data-dir",
                                  dir.Path()},
                                 dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    const Trace t = ReadTrace(file);
    ExpectConsistent(t);
    ASSERT_EQ(t.lines.size(), 1u) << ReadFile(file);
    EXPECT_EQ(t.lines[0].frame, 11);
    EXPECT_EQ(t.lines[0].scene, "Gallery");
}

TEST(FrameTrace, TheFrameThatSwitchesScenesIsTracedUnderTheNewScene) {
    TempDir dir;
    // Where the Lumberman tile is on a 540x960 menu.
    ProgramResult menu = RunProgram({"--headless", "--size", "540x960", "--frames", "30", "--dump-scene",
                                     dir.Path() + "/menu.json", "--data-dir", dir.Path()},
                                    dir.Path());
    ASSERT_EQ(menu.status, 0) << menu.err;
    const json dump = json::parse(ReadFile(dir.Path() + "/menu.json"));
    const std::string tap = TapLine(30, AtPath(dump, "MenuCanvas/Games/Tile_Lumberman"));
    ASSERT_FALSE(tap.empty());
    WriteFile(dir.Path() + "/enter.input", tap);
    // In a real window when there is an X server to start, else on SDL's invisible driver:
    // either way every frame of the switch is presented in real time.
    const std::string file = dir.Path() + "/trace.txt";
    const std::vector<std::string> args{"--size", "540x960", "--frames", "60", "--input", dir.Path() + "/enter.input",
                                        "--frame-trace", file, "--dump-scene", dir.Path() + "/end.json",
                                        "--data-dir", dir.Path()};
    std::string err;
    int status = -1;
    if (RealWindow::Available()) {
        status = RunInWindow(args, dir.Path(), err);
    } else {
        ProgramResult r = RunProgramWithEnv("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", args, dir.Path());
        status = r.status;
        err = r.err;
    }
    ASSERT_EQ(status, 0) << err;
    ASSERT_EQ(json::parse(ReadFile(dir.Path() + "/end.json"))["scene"]["name"], "Lumberman");
    const Trace t = ReadTrace(file);
    ExpectConsistent(t);
    // The tap presses on frame 30 and lets go on 31: the click loads Lumberman at the end of
    // frame 31, which then draws it.
    long long firstGame = -1, lastMenu = -1;
    for (const TraceLine& l : t.lines) {
        if (l.scene == "Menu") lastMenu = l.frame;
        else if (l.scene == "Lumberman" && firstGame < 0) firstGame = l.frame;
        else EXPECT_EQ(l.scene, "Lumberman") << "frame " << l.frame;
    }
    EXPECT_EQ(firstGame, 31) << ReadFile(file);
    EXPECT_LT(lastMenu, 31);
    EXPECT_EQ(t.lines.front().frame, 0);
}

TEST(FrameTrace, AFileThatCannotBeWrittenStopsTheRunWithStatusOne) {
    TempDir dir;
    ProgramResult r = RunProgram({"--headless", "--frames", "2", "--frame-trace", dir.Path() + "/missing/trace.txt",
                                  "--data-dir", dir.Path()},
                                 dir.Path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("[error] cannot write the frame trace"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace pel::test
