// A game restarted from its paused pause panel in the real window (Xvfb), by real X clicks:
// the new game runs at normal speed. Darts is one of the games that set no time scale of
// their own. Where to click comes from headless runs at the same size; each click waits for
// the log line of the last one.
#include <gtest/gtest.h>

#include <chrono>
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

using json = nlohmann::json;

constexpr const char* kSize = "540x960";

class RestartFromPauseWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RealWindow::Available()) GTEST_SKIP() << "needs Xvfb and xdotool";
    }
    // Where a button is after the scripted taps, from a headless run.
    glm::vec2 Where(const std::string& path, const std::string& script = "") {
        WriteFile(dir.Path() + "/layout.input", script);
        ProgramResult r = RunProgram({"--headless", "--scene", "Darts", "--size", kSize, "--data-dir",
                                      dir.Path() + "/layout", "--frames", "120", "--input",
                                      dir.Path() + "/layout.input", "--dump-scene", dir.Path() + "/layout.json"},
                                     dir.Path());
        EXPECT_EQ(r.status, 0) << r.err;
        const json dump = json::parse(ReadFile(dir.Path() + "/layout.json"));
        const json* e = AtPath(dump, path);
        EXPECT_TRUE(e && e->contains("screenRect") && (*e)["activeInHierarchy"] == true) << path;
        if (!e || !e->contains("screenRect")) return {};
        const json& rect = (*e)["screenRect"];
        return {rect["x"].get<float>() + rect["width"].get<float>() / 2,
                rect["y"].get<float>() + rect["height"].get<float>() / 2};
    }
    static std::string TapAt(int frame, glm::vec2 p) { return fmt::format("{} tap {} {}\n", frame, p.x, p.y); }
    bool Logged(RealWindow& w, const std::string& line) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (w.Stderr().find(line) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    TempDir dir;
};

TEST_F(RestartFromPauseWindow, DartsRestartedFromThePausePanelRunsAtNormalSpeed) {
    const glm::vec2 ok = Where("GameCanvas/TutorialPanel/Card/OkButton");
    const std::string closed = TapAt(30, ok);
    const glm::vec2 pause = Where("GameCanvas/TopBar/PauseButton", closed);
    const glm::vec2 restart = Where("GameCanvas/PausePanel/Card/RestartButton", closed + TapAt(60, pause));

    RealWindow w;
    ASSERT_TRUE(w.Start({"--scene", "Darts", "--size", kSize, "--data-dir", dir.Path() + "/data", "--frames", "900",
                         "--dump-scene", dir.Path() + "/window.json"},
                        dir.Path(), "sound: "))
        << w.Error();
    // Presses in a scene's first moments are not taken: click until the tutorial closes.
    for (int i = 0; i < 20 && w.Stderr().find("tutorial closed") == std::string::npos; ++i) {
        w.Click(ok);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(Logged(w, "tutorial closed")) << w.Stderr();
    w.Click(pause);
    ASSERT_TRUE(Logged(w, "pause panel opened")) << w.Stderr();
    w.Click(restart);
    ASSERT_TRUE(Logged(w, "restart: Darts")) << w.Stderr();
    ASSERT_EQ(w.Wait(), 0) << w.Stderr();

    const json end = json::parse(ReadFile(dir.Path() + "/window.json"));
    EXPECT_EQ(end["scene"]["name"], "Darts");
    EXPECT_EQ(end["timeScale"], 1.0) << "the restarted game came back frozen";
    EXPECT_FALSE(ActiveAt(end, "GameCanvas/PausePanel"));
}

}  // namespace
}  // namespace pel::test
