// The end of a game as a player meets it in the real window (Xvfb), with real X clicks: after
// a chop the Lumberman timer runs out, the game-over card moves in and lands with its NEW BEST
// badge (the stored best was 0), and a click on RESTART starts the game again. Where to click
// comes from a headless run at the same size and seed; each step waits for the program's log.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/prefs.h"
#include "tests/support/headless.h"
#include "tests/support/real_window.h"
#include "tests/support/run_program.h"
#include "tests/support/scene_dump.h"

namespace pel::test {
namespace {

using json = nlohmann::json;

constexpr const char* kSize = "540x960";

glm::vec2 Centre(const json* e) {
    const json& r = (*e)["screenRect"];
    return {r["x"].get<float>() + r["width"].get<float>() / 2, r["y"].get<float>() + r["height"].get<float>() / 2};
}

class GameEndWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RealWindow::Available()) GTEST_SKIP() << "needs Xvfb and xdotool";
    }
    bool Logged(RealWindow& w, const std::string& line) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (w.Stderr().find(line) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    TempDir dir;
};

TEST_F(GameEndWindow, TheCardLandsWithItsBadgeAndRestartWorksByClicks) {
    // A seed whose first chop from the right scores, found headless: OK on the tutorial, one
    // chop, then the timer runs out and the card lands.
    glm::vec2 ok{}, chop{430.f, 300.f}, restart{};
    std::string seed;
    for (int s = 1; s <= 20 && seed.empty(); ++s) {
        const std::string data = dir.Path() + "/layout" + std::to_string(s);
        WriteFile(dir.Path() + "/first.input", "");
        ProgramResult r = RunProgram({"--headless", "--scene", "Lumberman", "--size", kSize, "--seed", std::to_string(s),
                                      "--data-dir", data, "--frames", "2", "--dump-scene", dir.Path() + "/first.json"},
                                     dir.Path());
        ASSERT_EQ(r.status, 0) << r.err;
        ok = Centre(AtPath(json::parse(ReadFile(dir.Path() + "/first.json")), "GameCanvas/TutorialPanel/Card/OkButton"));
        WriteFile(dir.Path() + "/play.input", fmt::format("40 tap {} {}\n70 tap {} {}\n", ok.x, ok.y, chop.x, chop.y));
        r = RunProgram({"--headless", "--scene", "Lumberman", "--size", kSize, "--seed", std::to_string(s), "--data-dir",
                        data + "b", "--frames", "420", "--input", dir.Path() + "/play.input", "--dump-scene",
                        dir.Path() + "/end.json"},
                       dir.Path());
        ASSERT_EQ(r.status, 0) << r.err;
        const json end = json::parse(ReadFile(dir.Path() + "/end.json"));
        if (AtPath(end, "GameCanvas/GameOverPanel/Card/ScoreLine")->at("text") != "SCORE 1") continue;
        ASSERT_TRUE(ActiveAt(end, "GameCanvas/GameOverPanel/Card/NewBestBadge"));
        restart = Centre(AtPath(end, "GameCanvas/GameOverPanel/Card/RestartButton"));
        seed = std::to_string(s);
    }
    ASSERT_FALSE(seed.empty()) << "no seed lets the first chop from the right score";

    const std::string data = dir.Path() + "/data";
    RealWindow w;
    ASSERT_TRUE(w.Start({"--scene", "Lumberman", "--size", kSize, "--seed", seed, "--data-dir", data, "--frames", "900",
                         "--dump-scene", dir.Path() + "/window.json"},
                        dir.Path(), "sound: "))
        << w.Error();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // a scene's first presses are not taken
    w.Click(ok);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    w.Click(chop);
    ASSERT_TRUE(Logged(w, "GameOverPanel: shown")) << w.Stderr();
    ASSERT_TRUE(Logged(w, "GameOverPanel: card in place, NEW BEST")) << w.Stderr();
    w.Click(restart);
    EXPECT_EQ(w.Wait(), 0) << w.Stderr();
    const json end = json::parse(ReadFile(dir.Path() + "/window.json"));
    EXPECT_EQ(end["scene"]["name"], "Lumberman");
    EXPECT_FALSE(ActiveAt(end, "GameCanvas/GameOverPanel")) << "RESTART started the game again";
    EXPECT_FALSE(ActiveAt(end, "GameCanvas/TutorialPanel")) << "a restart skips the tutorial";
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(data));
    EXPECT_EQ(prefs.GetInt("LUMBERMANHIGHSCORE", 0), 1);
}

}  // namespace
}  // namespace pel::test
