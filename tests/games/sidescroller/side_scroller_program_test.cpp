// The side scroller played as a phone player would, in the real program: the shipped script
// climb_to_flag.input, touches on the on-screen controls only, climbs every ledge to the flag
// and ends on the you-win card.
#include "test_paths.h"
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/dump_find.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

const std::string kScript = std::string(PELMORIX_SOURCE_DIR) + "/tests/games/sidescroller/climb_to_flag.input";

TEST(SideScrollerProgram, TheTouchOnlyScriptClimbsToTheFlag) {
    // Touches only: no key action in the script.
    std::istringstream lines(ReadFile(kScript));
    int touches = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string frame, action;
        if (!(words >> frame >> action) || frame[0] == '#') continue;
        EXPECT_EQ(action.find("key"), std::string::npos) << line;
        ++touches;
    }
    EXPECT_GT(touches, 10);

    TempDir dir;
    const std::string dump = dir.Path() + "/dump.json";
    auto r = RunProgram({"--headless", "--scene", "SideScroller", "--frames", "480", "--input", kScript, "--data-dir",
                         dir.Path(), "--dump-scene", dump},
                        dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(ReadFile(dump));
    const auto* flag = FindNamed(j["entities"], "Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ((*flag)["fields"]["FlagGoal"]["reached"], true);
    const auto* card = FindNamed(j["entities"], "YouWinPanel");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ((*card)["active"], true);
    // On the top ledge, beside the flag.
    const auto* hero = FindNamed(j["entities"], "Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_GT((*hero)["position"][1].get<double>(), 6.f);
    EXPECT_NEAR((*hero)["position"][0].get<double>(), (*flag)["position"][0].get<double>(), 1.0);
    const auto* hint = FindNamed(j["entities"], "Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_NE((*hint)["text"].get<std::string>().find("Hold"), std::string::npos) << "the phone's hint";
}

}  // namespace
}  // namespace pel::test
