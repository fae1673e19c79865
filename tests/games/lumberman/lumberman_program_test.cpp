// The real program, as a player drives it: tap the Lumberman tile in the menu, close the
// tutorial, chop with the arrow keys or with taps on either half of the screen (a phone: touches
// only), run out of time, and find the game-over panel and the best score on disk.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/prefs.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"
#include "tests/support/scene_dump.h"

namespace pel::test {
namespace {

using json = nlohmann::json;

void Collect(const json& entities, const std::function<void(const json&)>& visit) {
    for (const json& e : entities) {
        visit(e);
        if (e.contains("children")) Collect(e["children"], visit);
    }
}

const json* FindNamed(const json& dump, const std::string& name) {
    const json* found = nullptr;
    Collect(dump["entities"], [&](const json& e) {
        if (!found && e["name"] == name) found = &e;
    });
    return found;
}

class LumbermanProgram : public ::testing::TestWithParam<bool> {
protected:
    std::vector<std::string> Args(int frames, const std::string& dump, const std::string& input = "") {
        std::vector<std::string> a = {"--headless", "--seed", "11", "--frames", std::to_string(frames),
                                      "--data-dir", dir.Path(), "--dump-scene", dump,
                                      "--ads-primary", "nofill", "--ads-secondary", "nofill"};
        if (!input.empty()) {
            a.push_back("--input");
            a.push_back(input);
        }
        return a;
    }
    json Run(int frames, const std::string& script) {
        const std::string input = dir.Path() + "/input.txt";
        const std::string dump = dir.Path() + "/dump.json";
        WriteFile(input, script);
        auto r = RunProgram(Args(frames, dump, script.empty() ? "" : input), dir.Path());
        EXPECT_EQ(r.status, 0) << r.err;
        return json::parse(ReadFile(dump));
    }
    TempDir dir;
};

TEST_P(LumbermanProgram, TapTheTileChopAndEndWithTheBestScoreStored) {
    const bool touchOnly = GetParam();
    // Where the menu shows the Lumberman tile.
    json menu = Run(3, "");
    const json* tile = FindNamed(menu, "Tile_Lumberman");
    ASSERT_NE(tile, nullptr);
    const json& r = (*tile)["screenRect"];
    const int x = static_cast<int>(r["x"].get<double>() + r["width"].get<double>() / 2);
    const int y = static_cast<int>(r["y"].get<double>() + r["height"].get<double>() / 2);
    const std::string tap = "2 tap " + std::to_string(x) + " " + std::to_string(y) + "\n";

    // The trunk this seed deals, bottom piece first.
    json start = Run(8, tap);
    ASSERT_EQ(start["scene"]["name"], "Lumberman");
    std::vector<std::pair<double, std::string>> pieces;
    Collect(start["entities"], [&](const json& e) {
        if (e.contains("fields") && e["fields"].contains("LumbermanChunk"))
            pieces.emplace_back(e["position"][1].get<double>(), e["fields"]["LumbermanChunk"]["ChunkType"]);
    });
    std::sort(pieces.begin(), pieces.end());
    ASSERT_EQ(pieces.size(), 10u);
    EXPECT_EQ(pieces[0].second, "Empty");

    // The tutorial's OK once the scene takes presses (a third of a second after it loaded):
    // keys do not chop while it is up.
    const json* ok = FindNamed(start, "OkButton");
    ASSERT_NE(ok, nullptr);
    std::string script = tap + "30 tap " + ScriptPoint(*ok) + "\n";
    // Five chops, each from the side the next piece's branch does not hang over: a key, or a
    // tap low on that half of the screen.
    const int chops = 5;
    for (int i = 0; i < chops; ++i) {
        const bool left = pieces[static_cast<size_t>(i) + 1].second != "Left";
        const std::string frame = std::to_string(34 + 6 * i);
        if (touchOnly) script += frame + " tap " + (left ? "25% 25%" : "75% 25%") + "\n";
        else script += frame + " key " + (left ? "Left" : "Right") + "\n";
    }
    if (touchOnly) EXPECT_EQ(script.find("key"), std::string::npos);
    // Then the timer runs out (3.5 s + 5 quarters, less the time between the chops).
    json end = Run(34 + 6 * chops + 60 * 5, script);
    const json* game = FindNamed(end, "Lumberman");
    ASSERT_NE(game, nullptr);
    const json& fields = (*game)["fields"]["Lumberman"];
    EXPECT_EQ(fields["score"], chops);
    EXPECT_EQ(fields["hit"], true);
    const json* panel = FindNamed(end, "GameOverPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ((*panel)["active"], true);
    EXPECT_EQ((*FindNamed(end, "ScoreLine"))["text"], "SCORE 5");
    EXPECT_EQ((*FindNamed(end, "BestLine"))["text"], "NEW RECORD 5");

    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.Path()));
    EXPECT_EQ(prefs.GetInt("LUMBERMANHIGHSCORE", -1), chops);
}

INSTANTIATE_TEST_SUITE_P(Chops, LumbermanProgram, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Taps" : "Keys"; });

}  // namespace
}  // namespace pel::test
