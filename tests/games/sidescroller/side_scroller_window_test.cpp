// The side scroller in the real window (Xvfb) with real X input from xdotool: the mouse held on
// the run button runs the character (the mouse is a finger, as on a phone), a click on the jump
// button jumps, and the hint tells the buttons until a key is pressed, then the keys, which run
// the character too. Where to click comes from a headless run at the same size; each step waits
// for the program's log line that says it landed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/dump_find.h"
#include "tests/support/headless.h"
#include "tests/support/real_window.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

using json = nlohmann::json;

constexpr const char* kSize = "540x960";

glm::vec2 Centre(const json& dump, const std::string& name) {
    const json* e = FindNamed(dump["entities"], name);
    EXPECT_TRUE(e && e->contains("screenRect")) << name;
    if (!e || !e->contains("screenRect")) return {};
    const json& r = (*e)["screenRect"];
    return {r["x"].get<float>() + r["width"].get<float>() / 2, r["y"].get<float>() + r["height"].get<float>() / 2};
}

TEST(SideScrollerWindow, TheMouseOnTheButtonsRunsAndJumpsAndTheKeysTakeOverTheHint) {
    if (!RealWindow::Available()) GTEST_SKIP() << "needs Xvfb and xdotool";
    TempDir dir;
    const std::string layout = dir.Path() + "/layout.json";
    ProgramResult r = RunProgram({"--headless", "--scene", "SideScroller", "--size", kSize, "--frames", "3",
                                  "--data-dir", dir.Path() + "/layout", "--dump-scene", layout},
                                 dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    const json before = json::parse(ReadFile(layout));
    const glm::vec2 run = Centre(before, "RunRight"), jump = Centre(before, "JumpButton");
    const float startX = (*FindNamed(before["entities"], "Hero"))["position"][0];

    RealWindow w;
    const std::string dump = dir.Path() + "/window.json";
    ASSERT_TRUE(w.Start({"--scene", "SideScroller", "--size", kSize, "--data-dir", dir.Path() + "/data", "--frames",
                         "600", "--dump-scene", dump},
                        dir.Path(), "controls hint: touches"))
        << w.Error();
    // Presses in a scene's first moments are not taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));

    w.Press(run);
    ASSERT_TRUE(w.Logged("touch control: RunRight held")) << w.Stderr();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    w.Release();
    ASSERT_TRUE(w.Logged("touch control: RunRight let go")) << w.Stderr();
    // A click (down and up within a frame, quicker than a thumb) is a jump.
    w.Click(jump);
    ASSERT_TRUE(w.Logged("groundCheck: Ground")) << "the jump asks for ground below\n" << w.Stderr();
    EXPECT_EQ(w.Stderr().find("controls hint: keys"), std::string::npos) << "no key pressed yet";

    w.KeyDown("d");
    ASSERT_TRUE(w.Logged("controls hint: keys")) << w.Stderr();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    w.KeyUp("d");

    ASSERT_EQ(w.Wait(), 0) << w.Stderr();
    const json after = json::parse(ReadFile(dump));
    const json* hero = FindNamed(after["entities"], "Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_GT((*hero)["position"][0].get<float>(), startX + 1.f) << "ran right, by the button and by the key";
    const json* hint = FindNamed(after["entities"], "Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_NE((*hint)["text"].get<std::string>().find("Space"), std::string::npos);
}

}  // namespace
}  // namespace pel::test
