// The real program plays Basketball from an --input script: a mode, the tutorial, then taps
// that score a basket; the standard mode's timer then runs out and the best score is stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/prefs.h"
#include "platform/ui/ui_rect.h"
#include "tests/games/basketball/basketball_fixture.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

using json = nlohmann::json;

// The search is depth first, an entry before its children, so with duplicate names the first in
// dump order wins. The pointer leads into the list passed in, so that document must outlive it;
// null means no match at any depth.
const json* FindNamed(const json& list, const std::string& name) {
    for (const auto& e : list) {
        if (e["name"] == name) return &e;
        if (e.contains("children"))
            if (const json* f = FindNamed(e["children"], name)) return f;
    }
    return nullptr;
}

// Every recorded input goes both to the engine in this process and into a script, so that the
// separate program can repeat the same game.
class BasketballRun : public BasketballTest {
protected:
    // A tap as the script writes it: press on this frame, release on the next.
    void RecordedTap(float x, float y) {
        // The frame number has to be taken before Tap, which moves the engine on.
        script += fmt::format("{} tap {} {}\n", engine->FrameIndex() + 1, x, y);
        Tap(x, y);
    }
    void RecordedButton(const char* root, const char* path) {
        glm::vec2 c = Find(root)->FindDescendant(path)->Get<UiRect>()->ScreenRect().Center();
        RecordedTap(c.x, c.y);
    }
    std::string script = "# Basketball: standard mode, taps until a basket, then the timer runs out\n";
};

TEST_F(BasketballRun, AScriptedGameScoresABasketAndStoresTheBest) {
    // Play it here first, with the player of the fixture, to write the script.
    Start(kScene);
    Step(10);
    // Idle frames need no script line: the frame number in each tap line holds the gap before it.
    RecordedButton("ModePanel", "Card/ModeButton0");
    Step(10);
    RecordedButton("TutorialPanel", "Card/OkButton");
    // Both branches advance the engine, which the loop needs to end. A negative x from PlayerTap
    // means no tap in this frame.
    while (Ball().score == 0 && engine->GetTime().GameClock() < 9.5) {
        const float x = PlayerTap();
        if (x >= 0.f) RecordedTap(x, 500.f);
        else Step();
    }
    ASSERT_EQ(Ball().score, 1) << "the fixture's player did not score";
    // 660 extra frames at 1/60 second are 11 more seconds of play. A basket noticed at frame 400
    // gives 400 + 1 + 660 = 1061.
    const int64_t frames = engine->FrameIndex() + 1 + 60 * 11;

    TempDir dir;
    WriteFile(dir.Path() + "/play.input", script);
    ProgramResult run = RunProgram({"--scene", "Basketball", "--headless", "--seed", "1", "--fixed-dt",
                                    "0.016666666666666666", "--frames", std::to_string(frames), "--data-dir",
                                    dir.Path() + "/data", "--input", dir.Path() + "/play.input", "--dump-scene",
                                    dir.Path() + "/dump.json"},
                                   dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("[info] Hit!"), std::string::npos) << run.err;

    json dump = json::parse(ReadFile(dir.Path() + "/dump.json"));
    EXPECT_EQ(dump["scene"]["name"], "Basketball");
    const json* ball = FindNamed(dump["entities"], "Ball");
    ASSERT_NE(ball, nullptr);
    const json& fields = (*ball)["fields"]["BasketballBall"];
    EXPECT_EQ(fields["score"], 1) << script;
    EXPECT_EQ(fields["gameMode"], "standard");
    // The comparison is exact, so the timer has to end on zero and not a fraction of a frame below
    // it.
    EXPECT_EQ(fields["timer"], 0.0);
    const json* panel = FindNamed(dump["entities"], "GameOverPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE((*panel)["active"].get<bool>());
    EXPECT_EQ((*FindNamed((*panel)["children"], "ScoreLine"))["text"], "SCORE 1");
    EXPECT_EQ((*FindNamed((*panel)["children"], "BestLine"))["text"], "NEW RECORD 1");
    const json* score = FindNamed(dump["entities"], "Score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ((*score)["text"], "SCORE: 1");

    // The program has exited by now, so this reads what it left on disk. The default of -1 tells a
    // missing key from a stored score.
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.Path() + "/data"));
    EXPECT_EQ(prefs.GetInt("BASKETBALL2DHIGHSCORE", -1), 1);
}

}  // namespace
}  // namespace pel::test
