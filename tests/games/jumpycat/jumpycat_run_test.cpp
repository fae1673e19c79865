// The jumper as the program plays it from an input script: steering across the column for a
// while, then running off the side and falling out, ending on the game-over panel with the
// best score stored.
#include "test_paths.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/prefs.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

using json = nlohmann::json;

// Searches depth first: an entry is tested before its children, and a whole subtree before the
// next sibling, so with duplicate names the first in that order wins. The result points into the
// given list, so it is valid only while that JSON lives. Null means the name is nowhere in the
// tree.
const json* FindNamed(const json& list, const std::string& name) {
    for (const auto& e : list) {
        if (e["name"] == name) return &e;
        if (e.contains("children"))
            if (const json* f = FindNamed(e["children"], name)) return f;
    }
    return nullptr;
}

class JumpyCatRun : public ::testing::Test {
protected:
    // Returns the dump by value, so the first run's results survive the second run writing to the
    // same path. The status check is an EXPECT because a fatal ASSERT can't be used in a function
    // that returns a value; a failing run therefore still goes on to the parse.
    json Play() {
        const std::string script = std::string(PELMORIX_SOURCE_DIR) + "/tests/games/jumpycat/steer_then_fall.input";
        ProgramResult r = RunProgram({"--scene", "JumpyCat", "--headless", "--frames", "600", "--seed", "7",
                                      "--data-dir", dir.Path() + "/data", "--input", script, "--dump-scene",
                                      dir.Path() + "/dump.json"},
                                     dir.Path());
        EXPECT_EQ(r.status, 0) << r.err;
        return json::parse(ReadFile(dir.Path() + "/dump.json"));
    }
    // The returned reference points into `dump`, or to a static empty object when the name is
    // missing; being static, that object outlives the call.
    static const json& Named(const json& dump, const std::string& name) {
        const json* e = FindNamed(dump["entities"], name);
        EXPECT_NE(e, nullptr) << name;
        static const json none = json::object();
        return e ? *e : none;
    }
    // Shared by both Play calls of a test, which is how the second game finds the score stored by
    // the first.
    TempDir dir;
};

TEST_F(JumpyCatRun, SteeringForAWhileThenFallingOffTheSideEndsOnTheGameOverPanel) {
    json dump = Play();
    EXPECT_EQ(dump["scene"]["name"], "JumpyCat");
    const json& cat = Named(dump, "Cat");
    const int score = cat["fields"]["JumpyCat"]["blocksJumped"].get<int>();
    EXPECT_GT(score, 5) << "it climbed before it fell";
    EXPECT_GT(Named(dump, "Main Camera")["position"][1].get<double>(), 15.0);
    EXPECT_LT(cat["position"][1].get<double>(),
              Named(dump, "Main Camera")["position"][1].get<double>() - 22.0) << "fallen out below the camera";

    EXPECT_TRUE(Named(dump, "GameOverPanel")["active"].get<bool>());
    EXPECT_FALSE(Named(dump, "PausePanel")["active"].get<bool>());
    EXPECT_EQ(Named(dump, "ScoreLine")["text"], "Your Score " + std::to_string(score));
    // The data directory starts empty, so the best before this game is 0, even though this score
    // has been stored by the time the program ends.
    EXPECT_EQ(Named(dump, "BestLine")["text"], "Your Hi Score 0");
    EXPECT_EQ(Named(dump, "Score")["text"], std::to_string(score));
    EXPECT_FALSE(Named(dump, "JumpyCatMusic")["fields"]["AudioSource"]["playing"].get<bool>()) << "music stopped";
    EXPECT_DOUBLE_EQ(dump["timeScale"].get<double>(), cat["fields"]["JumpyCat"]["timeScale"].get<double>())
        << "the pace stays where it was";

    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(dir.Path() + "/data"));
        // The default of -1 can't equal a real score, so a key that was never written fails here.
        EXPECT_EQ(prefs.GetInt("JumpyCatGameHiScore", -1), score);
    }

    // The same game again: the best line shows the best from before this game.
    json again = Play();
    EXPECT_EQ(Named(again, "BestLine")["text"], "Your Hi Score " + std::to_string(score));
}

}  // namespace
}  // namespace pel::test
