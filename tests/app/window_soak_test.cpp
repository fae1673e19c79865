// A real-window soak: every scene of the build list in the 540 x 960 window, under a seeded
// stream of real X clicks, drags and keys (300 a scene, about 3900 in all). Escape on the menu
// quits, as it should: the program is then started again in the same scene and the stream goes
// on. Every run ends with status 0 and nothing from the sanitizers, and the last scene and the
// data directory are in order.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "tests/support/window_player.h"

namespace pel::test {
namespace {

constexpr int kEvents = 300;
constexpr int kChunk = 20;  // events a single xdotool run sends

// The next `count` events of the stream, as xdotool words.
std::string Events(Random& r, const std::string& window, int count) {
    auto point = [&] {
        return " " + std::to_string(r.Range(0, 540)) + " " + std::to_string(r.Range(0, 960));
    };
    static const char* const keys[] = {"Left", "Right", "space", "a", "d"};
    std::string words;
    for (int i = 0; i < count; ++i) {
        const int kind = r.Range(0, 100);
        if (kind < 55) {
            words += " mousemove --window " + window + point() + " click 1";
        } else if (kind < 70) {
            words += " mousemove --window " + window + point() + " mousedown 1";
            for (int m = 0; m < 2; ++m) words += " mousemove --window " + window + point() + " sleep 0.02";
            words += " mouseup 1";
        } else if (kind < 96) {
            words += std::string(" key ") + keys[r.Range(0, 5)];
        } else {
            words += " key Escape";
        }
        words += " sleep 0.0" + std::to_string(r.Range(1, 5));
    }
    return words;
}

void ExpectCleanEnd(WindowPlayer& player, int status, const std::string& when) {
    const std::string err = player.Stderr();
    EXPECT_EQ(status, 0) << when << ": " << err;
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << when << ": " << err;
    EXPECT_EQ(err.find("runtime error"), std::string::npos) << when << ": " << err;
}

class WindowSoak : public ::testing::TestWithParam<int> {};

TEST_P(WindowSoak, AStreamOfRealClicksAndKeysEndsInOrder) {
    std::string why;
    if (!WindowTestsPossible(why)) GTEST_SKIP() << why;
    const int scene = GetParam();
    const std::vector<std::string> args{"--scene", std::to_string(scene), "--seed", std::to_string(100 + scene)};
    WindowPlayer player;
    std::string error;
    ASSERT_TRUE(player.Start(args, error)) << error;
    Random r;
    r.Seed(static_cast<uint32_t>(7919 * (scene + 1)));
    int restarts = 0;
    for (int sent = 0; sent < kEvents; sent += kChunk) {
        if (!player.Running()) {
            // Escape on the menu: a normal quit. Anything else ends the soak.
            ExpectCleanEnd(player, player.Quit(), "quit after " + std::to_string(sent) + " events");
            if (::testing::Test::HasFailure()) return;
            ++restarts;
            ASSERT_TRUE(player.Start(args, error)) << error;
        }
        // The window may go while the stream runs (a quit): xdotool then fails, and so be it.
        player.XdotoolOnce(Events(r, player.Window(), kChunk));
    }
    // The last scene, once the stream is all read: a dump asked for after another was written
    // comes from a frame that polled every event sent before. An Escape late in the stream may
    // still quit the program meanwhile; then it starts again.
    nlohmann::json s;
    for (int attempt = 0; attempt < 5 && s.empty(); ++attempt) {
        if (!player.Running()) {
            ExpectCleanEnd(player, player.Quit(), "quit at the end");
            ASSERT_TRUE(player.Start(args, error)) << error;
        }
        if (!player.SceneIfRunning().empty()) s = player.SceneIfRunning();
    }
    ASSERT_TRUE(s.contains("scene")) << s.dump().substr(0, 200);
    const int index = s["scene"].value("index", -1);
    EXPECT_GE(index, 0);
    EXPECT_LE(index, 12);
    const double timeScale = s.value("timeScale", -1.0);
    EXPECT_TRUE(std::isfinite(timeScale) && timeScale >= 0.0 && timeScale <= 2.0) << timeScale;
    ASSERT_TRUE(s["entities"].is_array());
    EXPECT_FALSE(s["entities"].empty());
    for (const auto& e : s["entities"]) {
        EXPECT_TRUE(e["name"].is_string());
        EXPECT_EQ(e["position"].size(), 3u);
        for (const auto& v : e["position"]) EXPECT_TRUE(std::isfinite(v.get<double>())) << e["name"];
    }
    ExpectCleanEnd(player, player.Quit(), "the last run");

    // The data directory: every analytics record whole, the stored values in range.
    std::ifstream analytics(player.DataDir() + "/analytics.jsonl");
    for (std::string line; std::getline(analytics, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << line;
        if (!j.is_discarded()) EXPECT_TRUE(j.contains("event") && j.contains("time")) << line;
    }
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(player.DataDir()));
    for (const char* key : {"LUMBERMANHIGHSCORE", "SortItLevel", "StackGameHiScore", "BrickBreakerLevel",
                            "BASKETBALL2DHIGHSCORE", "InvadeTheEarthLevel", "BirdHiScore", "JumpyCatGameHiScore"})
        EXPECT_GE(prefs.GetInt(key, 0), 0) << key;
    const int ships = prefs.GetInt("InvadeTheEarthShips", 3);
    EXPECT_TRUE(ships >= 0 && ships <= 3) << ships;
    RecordProperty("restarts", restarts);
}

INSTANTIATE_TEST_SUITE_P(Scenes, WindowSoak, ::testing::Range(0, 13),
                         [](const ::testing::TestParamInfo<int>& info) { return "Scene" + std::to_string(info.param); });

}  // namespace
}  // namespace pel::test
