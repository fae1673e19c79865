// Vado Vo from outside, as a player would run it: the scripted taps in solve_level_1.input
// solve level 1 of a fresh install and end on the you-win panel, with the next level stored.
#include "test_paths.h"
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/prefs.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

const std::string kScript = std::string(PELMORIX_SOURCE_DIR) + "/tests/games/sortit/solve_level_1.input";

// Searches depth first, testing an entity before its children. The first match wins, and null
// means no entity has the name. The pointer leads into the parsed dump, which must outlive it.
const nlohmann::json* FindEntity(const nlohmann::json& list, const std::string& name) {
    for (auto& e : list) {
        if (e["name"] == name) return &e;
        // Indexing const JSON needs an existing key, so a leaf without children must be ruled out
        // first.
        if (e.contains("children"))
            if (auto* f = FindEntity(e["children"], name)) return f;
    }
    return nullptr;
}

nlohmann::json RunSortIt(const TempDir& dir, const std::vector<std::string>& extra, ProgramResult& r) {
    const std::string out = dir.Path() + "/dump.json";
    std::vector<std::string> args = {"--headless", "--scene", "SortIt", "--data-dir", dir.Path(), "--dump-scene", out};
    args.insert(args.end(), extra.begin(), extra.end());
    r = RunProgram(args, dir.Path());
    return nlohmann::json::parse(ReadFile(out));
}

// The taps of the script, as (x, y) pixels.
std::vector<glm::vec2> ScriptTaps() {
    std::vector<glm::vec2> taps;
    std::istringstream in(ReadFile(kScript));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string frame, action;
        float x, y;
        // Reading stops at the first field that doesn't parse: in "12 tap 50% 45%" x becomes 50, y
        // fails on the % sign, and the line is skipped. Only taps in plain pixels count.
        if (line.empty() || line[0] == '#' || !(words >> frame >> action >> x >> y) || action != "tap") continue;
        taps.push_back({x, y});
    }
    return taps;
}

TEST(SortItProgram, TheScriptTapsTheTubesOfTheDealtFirstLevel) {
    TempDir dir;
    ProgramResult r;
    // No input is given, so the dump shows the tubes as dealt. The solving run passes no seed, yet
    // its taps need this same layout.
    auto j = RunSortIt(dir, {"--frames", "5", "--seed", "77"}, r);
    ASSERT_EQ(r.status, 0) << r.err;
    const char* want[] = {"Pink,White,White,Pink", "Pink,White,Pink,White", ""};
    std::vector<nlohmann::json> rects;
    for (int i = 0; i < 3; ++i) {
        const auto* tube = FindEntity(j["entities"], "Tube" + std::to_string(i));
        ASSERT_NE(tube, nullptr);
        EXPECT_EQ((*tube)["fields"]["SortItTube"]["colors"], want[i]) << "the layout the script was written for";
        rects.push_back((*tube)["screenRect"]);
    }
    const auto taps = ScriptTaps();
    ASSERT_EQ(taps.size(), 13u);  // the mode button, then six moves of two taps
    // Tap 0 presses the mode button, so the tube taps start at 1.
    for (size_t k = 1; k < taps.size(); ++k) {
        int hits = 0;
        for (auto& rc : rects)
            hits += taps[k].x >= rc["x"].get<float>() && taps[k].x <= rc["x"].get<float>() + rc["width"].get<float>() &&
                    taps[k].y >= rc["y"].get<float>() && taps[k].y <= rc["y"].get<float>() + rc["height"].get<float>();
        // Zero would mean a tap beside the tubes, two a tap where rectangles overlap; edges count
        // as inside.
        EXPECT_EQ(hits, 1) << "tap " << k << " lands on one tube";
    }
}

TEST(SortItProgram, TheScriptSolvesLevelOneAndEndsOnTheYouWinPanel) {
    TempDir dir;
    ProgramResult r;
    auto j = RunSortIt(dir, {"--frames", "280", "--input", kScript}, r);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("[info] You win"), std::string::npos) << r.err;

    const auto* panel = FindEntity(j["entities"], "YouWinPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ((*panel)["active"], true);
    const auto* mode = FindEntity(j["entities"], "ModePanel");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ((*mode)["active"], false) << "standard mode was picked";
    const auto* game = FindEntity(j["entities"], "SortIt");
    ASSERT_NE(game, nullptr);
    // The scene still holds the level just solved; only the stored value has moved on to 1.
    EXPECT_EQ((*game)["fields"]["SortIt"]["level"], 0);
    EXPECT_EQ((*game)["fields"]["SortIt"]["AnyTube"], false);
    // One undo per move: the 12 tube taps make 6 moves, so none was refused.
    EXPECT_EQ((*game)["fields"]["SortIt"]["undos"], 6);
    // Compared without regard to position, since either colour may end up in any tube.
    std::multiset<std::string> tubes;
    for (int i = 0; i < 3; ++i)
        tubes.insert((*FindEntity(j["entities"], "Tube" + std::to_string(i)))["fields"]["SortItTube"]["colors"]);
    EXPECT_EQ(tubes, (std::multiset<std::string>{"", "Pink,Pink,Pink,Pink", "White,White,White,White"}));

    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.Path()));
    // The default of -1 tells a missing key from a stored level.
    EXPECT_EQ(prefs.GetInt("SortItLevel", -1), 1);
}

}  // namespace
}  // namespace pel::test
