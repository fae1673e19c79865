// The program as a player in a consent region meets it: the consent dialog over the menu,
// the interstitial on entering Lumberman from its tile, no second one on a restart within a
// minute, and the events in analytics.jsonl. Positions come from --dump-scene runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tests/support/headless.h"
#include "tests/support/run_program.h"
#include "tests/support/scene_dump.h"

namespace pel::test {
namespace {

using json = nlohmann::json;

class MenuAdsRun : public ::testing::Test {
protected:
    json Run(int frames, const std::string& script) {
        std::vector<std::string> args{"--headless", "--consent-region", "eea", "--frames", std::to_string(frames),
                                      "--data-dir", Data(), "--dump-scene", dir.Path() + "/dump.json"};
        if (!script.empty()) {
            WriteFile(dir.Path() + "/input.txt", script);
            args.insert(args.end(), {"--input", dir.Path() + "/input.txt"});
        }
        std::filesystem::remove_all(Data());  // every run is a first start
        last = RunProgram(args, dir.Path());
        EXPECT_EQ(last.status, 0) << last.err;
        return json::parse(ReadFile(dir.Path() + "/dump.json"));
    }
    std::string Data() const { return dir.Path() + "/data"; }
    // "FRAME tap X Y" at the centre of the element at `path` in `dump`.
    std::string Tap(int frame, const json& dump, const std::string& path) {
        const json* e = AtPath(dump, path);
        EXPECT_NE(e, nullptr) << path;
        return TapLine(frame, e);
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (size_t at = last.err.find(text); at != std::string::npos; at = last.err.find(text, at + 1)) ++n;
        return n;
    }
    TempDir dir;
    ProgramResult last;
};

TEST_F(MenuAdsRun, AcceptEnterLumbermanSeeTheAdCloseItRestartWithoutOneAndFindTheEvents) {
    // A second after a first start: the dialog is up and no network has started.
    json menu = Run(60, "");
    ASSERT_EQ(menu["scene"]["name"], "Menu");
    ASSERT_TRUE(ActiveAt(menu, "ConsentDialog"));
    ASSERT_NE(AtPath(menu, "AdsManager"), nullptr);
    EXPECT_FALSE(AtPath(menu, "AdsManager")->at("active").get<bool>()) << "switched on once consent is settled";
    EXPECT_TRUE(ActiveAt(menu, "MenuCanvas/PrivacyButton"));
    EXPECT_EQ(Count("Primary ads initialization complete."), 0) << last.err;

    // Accept, wait for the adverts to load, enter Lumberman from its tile: the interstitial.
    std::string script = Tap(20, menu, "ConsentDialog/Panel/Close") + Tap(150, menu, "MenuCanvas/Games/Tile_Lumberman");
    json ad = Run(200, script);
    ASSERT_EQ(ad["scene"]["name"], "Lumberman");
    ASSERT_TRUE(ActiveAt(ad, "AdvertOverlay"));
    ASSERT_NE(AtPath(ad, "AdvertOverlay/Caption"), nullptr);
    EXPECT_EQ(AtPath(ad, "AdvertOverlay/Caption")->at("text"), "Advertisement");
    ASSERT_NE(AtPath(ad, "AdsManager"), nullptr);
    EXPECT_EQ(AtPath(ad, "AdsManager")->at("fields")["AdsManager"]["consentStatus"], "Accepted");
    EXPECT_FALSE(ActiveAt(ad, "AdvertOverlay/Close")) << "the countdown runs first";

    // Close it once the countdown is over, close the tutorial, restart from the pause menu a
    // few seconds later: no advert within 60 s of the last one.
    script += Tap(480, ad, "AdvertOverlay/Close") + Tap(500, ad, "GameCanvas/TutorialPanel/Card/OkButton") +
              Tap(520, ad, "GameCanvas/TopBar/PauseButton") + Tap(540, ad, "GameCanvas/PausePanel/Card/RestartButton");
    json end = Run(700, script);
    ASSERT_EQ(end["scene"]["name"], "Lumberman");
    EXPECT_FALSE(ActiveAt(end, "AdvertOverlay"));
    EXPECT_FALSE(ActiveAt(end, "GameCanvas/PausePanel"));
    EXPECT_EQ(Count("Ad Show Complete: Interstitial_Android"), 1) << last.err;

    std::vector<std::string> events;
    std::ifstream in(Data() + "/analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.rfind("{\"time\":", 0), 0u) << "the documented keys lead: " << line;
        json j = json::parse(line);
        ASSERT_TRUE(j["time"].is_string() && j["event"].is_string() && j["params"].is_object()) << line;
        const std::string time = j["time"];
        EXPECT_TRUE(time.size() == 24 && time[10] == 'T' && time.back() == 'Z') << time;
        events.push_back(j["event"]);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"Selected_scenes/Lumberman", "Play_Lumberman", "Play_Lumberman"}))
        << "entry and restart each send Play_";
}

}  // namespace
}  // namespace pel::test
