// A scripted player for the real program: the script is recorded here by playing the scene
// in-process (launch, then keep the racket under the ball), and the headless program run with
// it must win the first level exactly as the recording did.
#include <fmt/format.h>

#include <cmath>
#include <filesystem>

#include "platform/core/prefs.h"
#include "tests/games/bricks/bricks_fixture.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

class BricksInputScript : public BricksTest {
protected:
    // The ball the racket should be under: the lowest one coming down, else the lowest.
    Ball* Target() {
        Ball* best = nullptr;
        bool bestFalling = false;
        for (Ball* b : Balls()) {
            if (b->Riding()) continue;
            const bool falling = b->rb->Velocity().y < 0.f;
            const float y = b->Transform().WorldPosition().y;
            if (!best || (falling && !bestFalling) ||
                (falling == bestFalling && y < best->Transform().WorldPosition().y)) {
                best = b;
                bestFalling = falling;
            }
        }
        return best;
    }
    // Records one pointer event for `frame` and queues it for the frame about to run.
    void Record(std::string& script, int64_t frame, const char* action, float x, float y) {
        const std::string line = fmt::format("{} {} {:.2f} {:.2f}", frame, action, x, y);
        script += line + "\n";
        const float rx = std::stof(fmt::format("{:.2f}", x)), ry = std::stof(fmt::format("{:.2f}", y));
        if (std::string(action) == "press") Press(rx, ry);
        else if (std::string(action) == "move") Move(rx, ry);
        else Release(rx, ry);
    }
};

TEST_F(BricksInputScript, HeadlessProgramWinsTheFirstLevelWithTheRecordedScript) {
    Start(kScene);
    std::string script = "# Brick Breaker, level 1: launch, then keep the racket under the ball\n";
    const float low = 96.f;  // the bottom fifth of a 1920-pixel screen
    int64_t wonAt = -1;
    for (int64_t frame = 0; frame < 60 * 240 && wonAt < 0; ++frame) {
        if (frame == 0) Record(script, frame, "press", 540.f, low);
        else if (frame == 1) Record(script, frame, "release", 540.f, low);
        else if (Ball* b = Target()) {
            const float x = std::clamp(ScreenPoint(b->Transform().WorldPosition()).x, 0.f, 1079.f);
            Record(script, frame, frame == 2 ? "press" : "move", x, low);
        }
        Step();
        if (StoredLevel() == 1) wonAt = frame;
    }
    ASSERT_GE(wonAt, 0) << "the recording never won the level";

    const std::string dir = data->Path() + "/program";
    std::filesystem::create_directories(dir);
    const std::string file = data->Path() + "/bricks_level1.input";
    WriteFile(file, script);
    const ProgramResult run = RunProgram({"--headless", "--scene", "4", "--input", file, "--frames",
                                          std::to_string(wonAt + 10), "--fixed-dt", fmt::format("{:.17g}", kDt),
                                          "--seed", "1", "--data-dir", dir});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("[info] Win"), std::string::npos);
    EXPECT_EQ(run.err.find("[info] Game Over"), std::string::npos);
    Prefs stored;
    ASSERT_TRUE(stored.Open(dir));
    EXPECT_EQ(stored.GetInt(bricks::kBrickLevelKey), 1);
}

}  // namespace
}  // namespace pel::test
