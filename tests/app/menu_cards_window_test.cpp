// The menu's cards as a player meets them in the real window (Xvfb), with real X clicks and
// keys: the trophy card with the stored best, Reset progress through its confirmation, and
// the Privacy row reopening the consent dialog. Where to click comes from headless runs at the
// same size (the layout is the same); each step waits for the program's log line that says the
// last one landed, so a loaded machine only makes the test slower.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/prefs.h"
#include "platform/services/consent_store.h"
#include "tests/support/headless.h"
#include "tests/support/real_window.h"
#include "tests/support/run_program.h"
#include "tests/support/scene_dump.h"

namespace pel::test {
namespace {

using json = nlohmann::json;

constexpr const char* kSize = "540x960";

class MenuCardsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RealWindow::Available()) GTEST_SKIP() << "needs Xvfb and xdotool";
        data = dir.Path() + "/data";
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(data));
        prefs.SetInt("LUMBERMANHIGHSCORE", 57);
        prefs.SetInt("SortItLevel", 11);
        prefs.SetInt("InvadeTheEarthShips", 1);
        prefs.SetInt("SoundOn", 0);
    }
    // Where an element is after the scripted taps `script`, from a headless run on a copy of
    // the data.
    glm::vec2 Where(const std::string& path, const std::string& script = "", const std::vector<std::string>& extra = {}) {
        const std::string copy = dir.Path() + "/layout";
        std::filesystem::remove_all(copy);
        std::filesystem::copy(data, copy);
        WriteFile(dir.Path() + "/layout.input", script);
        std::vector<std::string> args{"--headless", "--size", kSize, "--data-dir", copy, "--frames", "120",
                                      "--input", dir.Path() + "/layout.input", "--dump-scene", dir.Path() + "/layout.json"};
        args.insert(args.end(), extra.begin(), extra.end());
        ProgramResult r = RunProgram(args, dir.Path());
        EXPECT_EQ(r.status, 0) << r.err;
        const json dump = json::parse(ReadFile(dir.Path() + "/layout.json"));
        const json* e = AtPath(dump, path);
        EXPECT_TRUE(e && e->contains("screenRect")) << path;
        if (!e || !e->contains("screenRect")) return {};
        const json& rect = (*e)["screenRect"];
        return {rect["x"].get<float>() + rect["width"].get<float>() / 2, rect["y"].get<float>() + rect["height"].get<float>() / 2};
    }
    static std::string TapAt(int frame, glm::vec2 p) { return fmt::format("{} tap {} {}\n", frame, p.x, p.y); }
    // Starts the window on the menu for long enough to play the steps through.
    void Open(RealWindow& w, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{"--size", kSize, "--data-dir", data, "--frames", "600",
                                      "--dump-scene", dir.Path() + "/window.json"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(w.Start(args, dir.Path(), "menu: ")) << w.Error();
        // Presses in a scene's first moments are not taken; wait them out on the window's log.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    // Polls the window's log until `line` has been written `times` times.
    bool Logged(RealWindow& w, const std::string& line, int times = 1) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string err = w.Stderr();
            int n = 0;
            for (size_t at = err.find(line); at != std::string::npos; at = err.find(line, at + 1)) ++n;
            if (n >= times) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The program's dump once it has run its frames.
    json Finish(RealWindow& w) {
        EXPECT_EQ(w.Wait(), 0) << w.Stderr();
        return json::parse(ReadFile(dir.Path() + "/window.json"));
    }
    TempDir dir;
    std::string data;
};

TEST_F(MenuCardsWindow, TheTrophyOpensTheBestAClickBesideItStaysThereEscapeClosesOnlyTheCard) {
    const glm::vec2 badge = Where("MenuCanvas/Games/Tile_Lumberman/LeaderboardButton");
    RealWindow w;
    Open(w);
    w.Click(badge);
    ASSERT_TRUE(Logged(w, "trophy card: Lumberman")) << w.Stderr();
    // Below the card, over a tile of the "More" row: the card's dimmer takes it.
    w.Click({badge.x, 140.f});
    w.Key("Escape");
    ASSERT_TRUE(Logged(w, "back key: closed TrophyCard")) << w.Stderr();
    w.Click(badge);
    ASSERT_TRUE(Logged(w, "trophy card: Lumberman", 2)) << w.Stderr();
    const json end = Finish(w);
    EXPECT_EQ(end["scene"]["name"], "Menu") << "no tile under the badge or the card opened";
    EXPECT_TRUE(ActiveAt(end, "MenuCanvas/TrophyCard")) << "Escape closed the card, and did not quit";
    EXPECT_EQ(AtPath(end, "MenuCanvas/TrophyCard/Card/Best/Value")->at("text"), "57");
    EXPECT_FALSE(ActiveAt(end, "MenuCanvas/TrophyCard/Card/Level")) << "Lumberman has no levels";
}

TEST_F(MenuCardsWindow, ResetProgressByClicksClearsTheBestsAndLevelsOnly) {
    const glm::vec2 gear = Where("MenuCanvas/SettingsButton");
    const std::string open = TapAt(40, gear);
    const glm::vec2 row = Where("MenuCanvas/SettingsPanel/Card/ResetProgressRow", open);
    const std::string ask = open + TapAt(70, row);
    const glm::vec2 reset = Where("MenuCanvas/ResetPanel/Card/ResetButton", ask);
    const glm::vec2 ok = Where("MenuCanvas/ResetPanel/Card/OkButton", ask + TapAt(100, reset));
    RealWindow w;
    Open(w);
    w.Click(gear);
    ASSERT_TRUE(Logged(w, "settings panel opened")) << w.Stderr();
    w.Click(row);
    ASSERT_TRUE(Logged(w, "reset progress: asking")) << w.Stderr();
    w.Click(reset);
    ASSERT_TRUE(Logged(w, "progress reset: ")) << w.Stderr();
    w.Click(ok);
    ASSERT_TRUE(Logged(w, "reset progress: card closed")) << w.Stderr();
    const json end = Finish(w);
    EXPECT_EQ(end["scene"]["name"], "Menu");
    EXPECT_TRUE(ActiveAt(end, "MenuCanvas/SettingsPanel")) << "back in the settings";
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(data));
    for (const char* key : {"LUMBERMANHIGHSCORE", "SortItLevel", "InvadeTheEarthShips"})
        EXPECT_FALSE(prefs.HasKey(key)) << key;
    EXPECT_EQ(prefs.GetInt("SoundOn", -1), 0) << "the sound switch stays";
}

TEST_F(MenuCardsWindow, ThePrivacyRowReopensTheDialogAndAWithdrawalIsStoredAndApplied) {
    {
        ConsentStore consent;
        consent.Open(data);
        consent.Set("Ads", ConsentState::Yes);
    }
    const std::vector<std::string> eea{"--consent-region", "eea"};
    const glm::vec2 gear = Where("MenuCanvas/SettingsButton", "", eea);
    const std::string open = TapAt(40, gear);
    const glm::vec2 row = Where("MenuCanvas/SettingsPanel/Card/PrivacyRow", open, eea);
    const std::string dialog = open + TapAt(70, row);
    const glm::vec2 toggle = Where("ConsentDialog/Panel/Section0/Toggle", dialog, eea);
    const glm::vec2 close = Where("ConsentDialog/Panel/Close", dialog, eea);
    RealWindow w;
    Open(w, eea);
    w.Click(gear);
    ASSERT_TRUE(Logged(w, "settings panel opened")) << w.Stderr();
    w.Click(row);
    ASSERT_TRUE(Logged(w, "consent dialog shown")) << w.Stderr();
    w.Click(toggle);
    ASSERT_TRUE(Logged(w, "consent dialog: Ads off")) << w.Stderr();
    w.Click(close);
    ASSERT_TRUE(Logged(w, "consent dialog closed")) << w.Stderr();
    const json end = Finish(w);
    EXPECT_FALSE(ActiveAt(end, "ConsentDialog"));
    EXPECT_TRUE(ActiveAt(end, "MenuCanvas/SettingsPanel")) << "the click on Close stayed in the dialog";
    EXPECT_EQ(AtPath(end, "AdsManager")->at("fields")["AdsManager"]["consentStatus"], "Denied");
    ConsentStore consent;
    consent.Open(data);
    EXPECT_EQ(consent.Get("Ads"), ConsentState::No);
}

}  // namespace
}  // namespace pel::test
