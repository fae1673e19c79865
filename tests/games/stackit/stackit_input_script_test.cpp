// A scripted player for the real program: the script is recorded here by playing the scene
// in-process (tap whenever the sliding block is about to line up with the tower, five times,
// then tap while the next one is still far out), and the headless program run with it must
// stack the same five blocks, miss, and end on the game-over panel with the best stored.
#include "test_paths.h"
#include <fmt/format.h>

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/prefs.h"
#include "tests/games/stackit/stackit_fixture.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

const nlohmann::json* FindEntity(const nlohmann::json& list, const std::string& name) {
    for (auto& e : list) {
        if (e["name"] == name) return &e;
        if (e.contains("children"))
            if (auto* f = FindEntity(e["children"], name)) return f;
    }
    return nullptr;
}

class StackItInputScript : public StackItTest {
protected:
    // The sliding block's offset from the tower's top along its axis after this frame's move.
    float OffsetAfterNextMove() {
        StackIt& game = Game();
        StackItBlock& block = Current();
        const glm::vec3 next = block.Transform().LocalPosition() +
                               block.movementDirection * game.SpeedAt(game._blocksStacked) * static_cast<float>(kDt);
        const glm::vec3 d = next - Previous().Transform().LocalPosition();
        return block.movementDirection.x != 0.f ? d.x : d.z;
    }
};

TEST_F(StackItInputScript, HeadlessProgramStacksFiveBlocksThenMissesWithTheRecordedScript) {
    StartGame();
    std::string script = "# Didiz Ud: five blocks lined up by eye, then a drop far off the tower\n";
    int placed = 0;
    int64_t endAt = -1;
    for (int guard = 0; guard < 4000 && endAt < 0; ++guard) {
        const int64_t frame = engine->FrameIndex() + 1;
        const bool ready = engine->GetTime().TimeSinceSceneLoad() > StackIt::kDropDelay + 0.05;
        const float offset = ready ? OffsetAfterNextMove() : 99.f;
        const bool line = placed < 5 && std::abs(offset) < 0.4f;
        const bool miss = placed == 5 && std::abs(offset) > 12.f;
        if (!line && !miss) {
            Step();
            continue;
        }
        script += fmt::format("{} tap 50% 45%\n", frame);
        Tap(540.f, 864.f);
        if (line) {
            ++placed;
            ASSERT_EQ(Game()._blocksStacked, placed) << "the recording missed at frame " << frame;
        } else {
            ASSERT_TRUE(GameOverShown());
            endAt = frame + 240;
        }
    }
    ASSERT_GE(endAt, 0) << "the recording never finished";

    const std::string dir = data->Path() + "/program";
    std::filesystem::create_directories(dir);
    const std::string file = data->Path() + "/stackit.input";
    WriteFile(file, script);
    const std::string dump = dir + "/dump.json";
    const ProgramResult run = RunProgram({"--headless", "--scene", "StackIt", "--input", file, "--frames",
                                          std::to_string(endAt), "--fixed-dt", fmt::format("{:.17g}", kDt), "--seed",
                                          "1", "--data-dir", dir, "--dump-scene", dump});
    ASSERT_EQ(run.status, 0) << run.err;

    const auto j = nlohmann::json::parse(ReadFile(dump));
    EXPECT_EQ(j["scene"]["name"], "StackIt");
    const auto* game = FindEntity(j["entities"], "StackIt");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ((*game)["fields"]["StackIt"]["_blocksStacked"], 5);
    EXPECT_EQ((*game)["fields"]["StackIt"]["sliding"], false);
    const auto* panel = FindEntity(j["entities"], "GameOverPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ((*panel)["active"], true);
    const auto* score = FindEntity(j["entities"], "ScoreLine");
    const auto* best = FindEntity(j["entities"], "BestLine");
    ASSERT_TRUE(score && best);
    EXPECT_EQ((*score)["text"], "Your Score 5");
    EXPECT_EQ((*best)["text"], "Your Hi Score 0");
    // The missed block has fallen out of view and left; six blocks stand (the base and five).
    int blocks = 0;
    for (const auto& e : j["entities"])
        if (e["name"] == "Block") ++blocks;
    EXPECT_EQ(blocks, 6);

    Prefs stored;
    ASSERT_TRUE(stored.Open(dir));
    EXPECT_EQ(stored.GetInt(StackIt::kHighScoreKey), 5);
}

TEST(StackItShippedScript, StacksEightBlocksThenMissesAndStoresTheBest) {
    // docs/screenshots/stackit.input, the script the README names, run as a player would.
    TempDir dir;
    const std::string script = std::string(PELMORIX_SOURCE_DIR) + "/docs/screenshots/stackit.input";
    const std::string dump = dir.Path() + "/dump.json";
    const ProgramResult run = RunProgram({"--headless", "--scene", "3", "--input", script, "--frames", "480",
                                          "--seed", "1", "--data-dir", dir.Path(), "--dump-scene", dump},
                                         dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto j = nlohmann::json::parse(ReadFile(dump));
    const auto* score = FindEntity(j["entities"], "ScoreLine");
    const auto* panel = FindEntity(j["entities"], "GameOverPanel");
    ASSERT_TRUE(score && panel);
    EXPECT_EQ((*score)["text"], "Your Score 8");
    EXPECT_EQ((*panel)["active"], true);
    Prefs stored;
    ASSERT_TRUE(stored.Open(dir.Path()));
    EXPECT_EQ(stored.GetInt(StackIt::kHighScoreKey), 8);
}

}  // namespace
}  // namespace pel::test
