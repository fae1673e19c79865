// The real program, as a player drives it: tap the game's tile in the menu, close the tutorial,
// hold the left half of the screen for a hop over to the target planet, rest there, and find
// the you-win panel and the next level on disk.
#include "test_paths.h"
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/prefs.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

using json = nlohmann::json;

void Collect(const json& entities, const std::function<void(const json&)>& visit) {
    for (const json& e : entities) {
        visit(e);
        if (e.contains("children")) Collect(e["children"], visit);
    }
}

// The first entity of that name in a dump, or under an entity of it.
const json* FindNamed(const json& within, const std::string& name) {
    const json* found = nullptr;
    Collect(within.contains("entities") ? within["entities"] : within["children"], [&](const json& e) {
        if (!found && e["name"] == name) found = &e;
    });
    return found;
}

std::string CentreOf(const json& e) {
    const json& r = e["screenRect"];
    const int x = static_cast<int>(r["x"].get<double>() + r["width"].get<double>() / 2);
    const int y = static_cast<int>(r["y"].get<double>() + r["height"].get<double>() / 2);
    return std::to_string(x) + " " + std::to_string(y);
}

class AliensProgram : public ::testing::Test {
protected:
    json Run(int frames, const std::string& script) {
        const std::string input = dir.Path() + "/input.txt";
        const std::string dump = dir.Path() + "/dump.json";
        WriteFile(input, script);
        std::vector<std::string> args = {"--headless", "--seed", "5", "--frames", std::to_string(frames),
                                         "--data-dir", dir.Path(), "--dump-scene", dump,
                                         "--ads-primary", "nofill", "--ads-secondary", "nofill"};
        if (!script.empty()) {
            args.push_back("--input");
            args.push_back(input);
        }
        auto r = RunProgram(args, dir.Path());
        EXPECT_EQ(r.status, 0) << r.err;
        return json::parse(ReadFile(dump));
    }
    TempDir dir;
};

TEST_F(AliensProgram, FromTheMenuTileToALandingOnTheFirstLevel) {
    json menu = Run(3, "");
    const json* tile = FindNamed(menu, "Tile_Zovada rir Oduvo");
    ASSERT_NE(tile, nullptr) << "the menu has the game's tile";
    const std::string tap = "2 tap " + CentreOf(*tile) + "\n";

    // The first level opens with the tutorial and the ship still hidden.
    json start = Run(10, tap);
    ASSERT_EQ(start["scene"]["name"], "Aliens");
    const json* tutorial = FindNamed(start, "TutorialPanel");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ((*tutorial)["active"], true);
    EXPECT_EQ((*FindNamed(start, "AlienContainer"))["active"], false);
    EXPECT_EQ((*FindNamed(start, "Score"))["text"], "Level 1");
    const json* ok = FindNamed(*tutorial, "OkButton");
    ASSERT_NE(ok, nullptr);

    // OK (once the scene takes presses, a third of a second after it loaded), then two thirds
    // of a second on the left half: up and over to the target planet.
    const std::string script = tap + "30 tap " + CentreOf(*ok) + "\n" +
                               "58 press 270 900\n"
                               "98 release 270 900\n";
    json flying = Run(88, script);
    const json* game = FindNamed(flying, "Aliens");
    ASSERT_NE(game, nullptr);
    EXPECT_LT((*game)["fields"]["Aliens"]["timer"].get<double>(), 2.0) << "the thruster burns";
    EXPECT_EQ((*FindNamed(flying, "AlienContainer"))["active"], true);

    json landed = Run(278, script);
    const json* panel = FindNamed(landed, "YouWinPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ((*panel)["active"], true);
    const json& fields = (*FindNamed(landed, "Aliens"))["fields"]["Aliens"];
    EXPECT_GT(fields["landingCounter"].get<double>(), 1.0);
    EXPECT_EQ(fields["level"], 1);
    EXPECT_EQ((*FindNamed(landed, "ShipLostPanel"))["active"], false);
    // The ship rests on the target planet.
    const json& ship = (*FindNamed(landed, "AlienShip"))["position"];
    const json& target = (*FindNamed(landed, "TargetPlanet"))["position"];
    const double dx = ship[0].get<double>() - target[0].get<double>();
    const double dy = ship[1].get<double>() - target[1].get<double>();
    EXPECT_LT(dx * dx + dy * dy, 2.6 * 2.6);
    EXPECT_GT(dy, 0.0);

    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.Path()));
    EXPECT_EQ(prefs.GetInt("InvadeTheEarthLevel", -1), 1);
    EXPECT_EQ(prefs.GetInt("InvadeTheEarthShips", -1), 3);
    EXPECT_EQ(prefs.GetInt("InvadeTheEarthLevelHiScore", -1), -1) << "no game has ended";
}

TEST_F(AliensProgram, TheShippedScriptLandsOnTheFirstLevelAndTheNextLevelFollows) {
    const std::string script = ReadFile(std::string(PELMORIX_SOURCE_DIR) + "/tests/games/aliens/land_level_1.input");
    ASSERT_FALSE(script.empty());
    const std::string dump = dir.Path() + "/dump.json";
    const std::string input = dir.Path() + "/land.input";
    WriteFile(input, script);
    auto r = RunProgram({"--headless", "--scene", "Aliens", "--frames", "260", "--data-dir", dir.Path(), "--input",
                         input, "--dump-scene", dump},
                        dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    json landed = json::parse(ReadFile(dump));
    EXPECT_EQ((*FindNamed(landed, "YouWinPanel"))["active"], true);
    EXPECT_NE(r.err.find("You win"), std::string::npos);
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(dir.Path()));
        EXPECT_EQ(prefs.GetInt("InvadeTheEarthLevel", -1), 1);
    }
    // The next run opens level 2 straight away: no tutorial, the ship on its planet.
    r = RunProgram({"--headless", "--scene", "Aliens", "--frames", "5", "--data-dir", dir.Path(), "--dump-scene", dump},
                   dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    json next = json::parse(ReadFile(dump));
    EXPECT_EQ((*FindNamed(next, "Score"))["text"], "Level 2");
    EXPECT_EQ((*FindNamed(next, "TutorialPanel"))["active"], false);
    EXPECT_EQ((*FindNamed(next, "AlienContainer"))["active"], true);
}

}  // namespace
}  // namespace pel::test
