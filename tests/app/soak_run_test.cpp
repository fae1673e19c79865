// The reliability runs from outside, as CI and a developer run them: the soak over every scene
// of the build list, the replay of a failing seed, the watchdog, and the scene thrash.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

// The CI soak draws at the desktop window's size: a frame in 60 is drawn, and the software
// renderer costs by the pixel.
const std::string kSize = "540x960";

int ListedScenes() {
    TempDir dir;
    auto r = RunProgram({"--list-scenes"}, dir.Path());
    int lines = 0;
    for (char c : r.out) lines += c == '\n';
    return lines;
}

struct Failure {
    int64_t frame = -1;
    std::string scene, reason;
    std::vector<std::string> replay;   // the printed command's arguments
};

// The rest of the line after `marker`, or nullopt.
std::optional<std::string> LineAfter(const std::string& text, const std::string& marker) {
    size_t at = text.find(marker);
    if (at == std::string::npos) return std::nullopt;
    at += marker.size();
    return text.substr(at, text.find('\n', at) - at);
}

// The number written just before `marker` ("48 scene loads" -> 48), or -1.
double NumberBefore(const std::string& text, const std::string& marker) {
    size_t end = text.find(marker);
    if (end == std::string::npos) return -1;
    size_t begin = end;
    while (begin > 0 && (std::isdigit(static_cast<unsigned char>(text[begin - 1])) || text[begin - 1] == '.')) --begin;
    return begin == end ? -1 : std::stod(text.substr(begin, end - begin));
}

Failure ParseFailure(const std::string& err) {
    Failure f;
    if (auto line = LineAfter(err, "soak: FAILED seed ")) {
        long long frame = -1;
        char scene[128] = {}, reason[512] = {};
        if (std::sscanf(line->c_str(), "%*u frame %lld (scene %127[^)]): %511[^\n]", &frame, scene, reason) == 3) {
            f.frame = frame;
            f.scene = scene;
            f.reason = reason;
        }
    }
    if (auto line = LineAfter(err, "soak: replay: pelmorix ")) {
        std::istringstream words(*line);
        for (std::string w; words >> w;) f.replay.push_back(w);
    }
    return f;
}

struct SoakCase {
    const char* name;
    const char* seed;
    std::vector<std::string> services;
};

class SoakEveryScene : public ::testing::TestWithParam<SoakCase> {};

// 20,000 frames in all: two runs of 10,000, one with the stand-in services as shipped, one
// with the consent law applying and adverts that do not fill or fail to load.
TEST_P(SoakEveryScene, TenThousandFramesOfRandomPlayFindNothing) {
    const SoakCase& c = GetParam();
    TempDir dir;
    std::vector<std::string> args{"--soak", "10000", "--seed", c.seed, "--size", kSize, "--data-dir", dir.Path()};
    args.insert(args.end(), c.services.begin(), c.services.end());
    auto r = RunProgram(args, dir.Path());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const int scenes = ListedScenes();
    ASSERT_GT(scenes, 1);
    EXPECT_NE(r.out.find(std::string("soak: ok seed ") + c.seed + ": 10000 frames"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scenes " + std::to_string(scenes) + "/" + std::to_string(scenes) + " visited"),
              std::string::npos)
        << r.out;
    EXPECT_GT(NumberBefore(r.out, " scene loads"), scenes) << "every scene loaded, and some more than once\n" << r.out;
    EXPECT_GT(NumberBefore(r.out, " button presses"), 0) << r.out;
    EXPECT_GT(NumberBefore(r.out, " MB\n"), 0) << "peak RSS\n" << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Services, SoakEveryScene,
    ::testing::Values(SoakCase{"AsShipped", "11", {}},
                      SoakCase{"ConsentAndNoAdverts", "12",
                               {"--consent-region", "eea", "--ads-primary", "nofill", "--ads-secondary", "fail-load"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Soak, ABrokenSceneIsReportedWithItsSeedAndFrameAndItsReplayFailsOnTheSameFrame) {
    TempDir first, again, other;
    auto r = RunProgram({"--soak", "12000", "--seed", "7", "--size", kSize, "--soak-include-broken", "--data-dir",
                         first.Path()},
                        first.Path());
    ASSERT_EQ(r.status, 1) << r.out << r.err;
    const Failure f = ParseFailure(r.err);
    ASSERT_GE(f.frame, 0) << r.err;
    EXPECT_EQ(f.scene, "SoakThrows");
    EXPECT_NE(f.reason.find("exception: SoakFault: deliberate failure"), std::string::npos) << f.reason;
    EXPECT_NE(r.out.find("soak: FAILED seed 7: " + std::to_string(f.frame + 1) + " frames"), std::string::npos) << r.out;

    // The printed command, word for word, fails on the same frame.
    ASSERT_FALSE(f.replay.empty()) << r.err;
    std::vector<std::string> replay = f.replay;
    replay.insert(replay.end(), {"--data-dir", again.Path()});
    auto rerun = RunProgram(replay, again.Path());
    EXPECT_EQ(rerun.status, 1);
    const Failure g = ParseFailure(rerun.err);
    EXPECT_EQ(g.frame, f.frame);
    EXPECT_EQ(g.scene, f.scene);
    EXPECT_EQ(g.reason, f.reason);

    // The seed is what moves it.
    auto seeded = RunProgram({"--soak", "12000", "--seed", "13", "--size", kSize, "--soak-include-broken", "--data-dir",
                              other.Path()},
                             other.Path());
    EXPECT_EQ(seeded.status, 1);
    const Failure h = ParseFailure(seeded.err);
    EXPECT_EQ(h.scene, "SoakThrows");
    EXPECT_NE(h.frame, f.frame);
}

TEST(Soak, AFrameThatNeverEndsIsReportedWithItsStack) {
    TempDir dir;
    auto r = RunProgram({"--soak", "3000", "--seed", "3", "--size", kSize, "--scene", "SoakHangs",
                         "--soak-include-broken", "--soak-frame-timeout", "2", "--data-dir", dir.Path()},
                        dir.Path());
    EXPECT_EQ(r.status, 1) << r.err;
    const Failure f = ParseFailure(r.err);
    EXPECT_GT(f.frame, 60) << r.err;
    EXPECT_EQ(f.scene, "SoakHangs");
    EXPECT_EQ(f.reason, "the frame did not finish within 2 s");
    // Named by the sanitizer's printer (demangled) or by backtrace_symbols_fd (mangled).
    EXPECT_TRUE(r.err.find("SoakFault::FrameTick") != std::string::npos ||
                r.err.find("SoakFault9FrameTick") != std::string::npos)
        << "the stuck frame's stack:\n" << r.err;
}

TEST(Soak, ArgumentsThatMakeNoRunExitTwo) {
    TempDir dir;
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--soak", "0"}, {"--soak", "ten"}, {"--soak", "5m", "--thrash", "3"},
          {"--soak", "100", "--frames", "5"}, {"--thrash", "2", "--input", "x.txt"}, {"--thrash", "0"},
          {"--soak", "100", "--scene", "NoSuchScene"}, {"--thrash", "2", "--scene", "SoakLeaks"}}) {
        args.insert(args.end(), {"--data-dir", dir.Path()});
        auto r = RunProgram(args, dir.Path());
        EXPECT_EQ(r.status, 2) << args[0] << " " << args[1] << " " << args[2] << "\n" << r.err;
    }
}

TEST(Soak, ATraceThatCannotBeWrittenFailsTheRunBeforeItStarts) {
    TempDir dir;
    const std::string trace = dir.Path() + "/missing-folder/trace.txt";
    auto r = RunProgram({"--soak", "100", "--soak-trace", trace, "--data-dir", dir.Path()}, dir.Path());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("soak: cannot write the trace " + trace), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("soak: ok"), std::string::npos) << "no run: " << r.out;
}

// The sanitizer's quarantine holds freed memory back for a while, which would read as growth:
// the thrash runs without it (the leak checker at exit still runs).
class ThrashRun : public ::testing::Test {
protected:
    void SetUp() override {
        const char* before = std::getenv("ASAN_OPTIONS");
        saved = before ? before : "";
        had = before != nullptr;
        setenv("ASAN_OPTIONS", (saved.empty() ? std::string() : saved + ":").append("quarantine_size_mb=0").c_str(), 1);
    }
    void TearDown() override {
        if (had) setenv("ASAN_OPTIONS", saved.c_str(), 1);
        else unsetenv("ASAN_OPTIONS");
    }
    std::string saved;
    bool had = false;
};

TEST_F(ThrashRun, TwentyRoundsOfEverySceneKeepResidentMemoryFlat) {
    TempDir dir;
    // Small frames: what a thrash measures is memory, and drawing is most of its time.
    auto r = RunProgram({"--thrash", "20", "--size", "360x640", "--data-dir", dir.Path()}, dir.Path());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_EQ(r.out.rfind("thrash: ok seed 1: 20 rounds of ", 0), 0u) << r.out;
    const int scenes = ListedScenes();
    EXPECT_EQ(NumberBefore(r.out, " scenes,"), scenes) << r.out;
    EXPECT_GE(NumberBefore(r.out, " scene loads"), 20 * scenes) << r.out;
    // Growth counts from round 10: the first rounds pay once for what the app keeps.
    auto first = LineAfter(r.out, "after round 10: RSS ");
    auto last = LineAfter(r.out, "after round 20: RSS ");
    ASSERT_TRUE(first && last) << r.out;
    const double before = std::stod(*first), after = std::stod(*last);
    EXPECT_GT(before, 0.0);
    EXPECT_LE(after, before * 1.02) << r.out;
    EXPECT_NE(r.out.find("(limit 2%)"), std::string::npos) << r.out;
}

TEST_F(ThrashRun, ASceneThatKeepsMemoryEveryLoadFailsIt) {
    TempDir dir;
    auto r = RunProgram({"--thrash", "8", "--size", kSize, "--scene", "SoakLeaks", "--soak-include-broken",
                         "--data-dir", dir.Path()},
                        dir.Path());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("thrash: FAILED seed 1"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("resident memory grew"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("thrash: FAILED seed 1: 8 rounds of 1 scenes"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace pel::test
