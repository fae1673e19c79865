// The real program with a scripted game: close the tutorial, wait, flap a few times (a tap or
// Space; on a phone, taps only), crash.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/prefs.h"
#include "tests/games/bird/bird_fixture.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

const nlohmann::json* FindNamed(const nlohmann::json& list, const std::string& name) {
    for (auto& e : list) {
        if (e["name"] == name) return &e;
        if (e.contains("children"))
            if (auto* f = FindNamed(e["children"], name)) return f;
    }
    return nullptr;
}

// The first entity whose label text starts with `prefix`.
const nlohmann::json* FindText(const nlohmann::json& list, const std::string& prefix) {
    for (auto& e : list) {
        if (e.contains("text") && e["text"].get<std::string>().rfind(prefix, 0) == 0) return &e;
        if (e.contains("children"))
            if (auto* f = FindText(e["children"], prefix)) return f;
    }
    return nullptr;
}

class BirdProgram : public BirdTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BirdProgram, AScriptedGameFlapsCrashesAndStoresTheBest) {
    const bool touchOnly = GetParam();
    // Where the tutorial's OK button sits on the program's default 1080 x 1920 screen.
    StartBird();
    const glm::vec2 ok = CentreOf(Panels().tutorialOkButton);
    Stop();

    TempDir dir;
    const std::string script = dir.Path() + "/bird.txt";
    WriteFile(script, "# close the tutorial, hover two seconds, flap three times, fall\n"
                      "2 tap " + std::to_string(ok.x) + " " + std::to_string(ok.y) + "\n"
                      "130 tap 50% 50%\n"
                      + std::string(touchOnly ? "145 tap 70% 40%\n" : "145 key Space\n") +
                      "160 tap 30% 60%\n");
    const std::string dump = dir.Path() + "/dump.json";
    auto r = RunProgram({"--headless", "--scene", "Bird", "--seed", "3", "--frames", "320", "--input", script,
                         "--data-dir", dir.Path(), "--dump-scene", dump},
                        dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(ReadFile(dump));
    EXPECT_EQ(j["scene"]["name"], "Bird");
    EXPECT_EQ(j["scene"]["index"], 7);

    const auto* panel = FindNamed(j["entities"], "GameOverPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ((*panel)["active"], true);
    const auto* tutorial = FindNamed(j["entities"], "TutorialPanel");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ((*tutorial)["active"], false);

    // It came down on the ground: lying still, dazed.
    const auto* bird = FindNamed(j["entities"], "Bird");
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ((*bird)["fields"]["Rigidbody2D"]["simulated"], false);
    EXPECT_EQ((*bird)["fields"]["Animator"]["state"], "Bird Idle");
    EXPECT_NEAR((*bird)["position"][1].get<double>(), -6.45, 0.2);

    const auto* scoreLine = FindText(j["entities"], "SCORE ");
    const auto* bestLine = FindText(j["entities"], "HI SCORE ");
    ASSERT_NE(scoreLine, nullptr);
    ASSERT_NE(bestLine, nullptr);
    const int score = std::stoi((*scoreLine)["text"].get<std::string>().substr(6));
    EXPECT_GE(score, 3);  // two seconds of hovering and more than one in the air
    EXPECT_EQ((*bestLine)["text"], "HI SCORE " + std::to_string(score));

    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.Path()));
    EXPECT_EQ(prefs.GetInt("BirdHiScore", -1), score);
}

INSTANTIATE_TEST_SUITE_P(Flaps, BirdProgram, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TapsOnly" : "TapsAndSpace"; });

}  // namespace
}  // namespace pel::test
