// Vado Vo flights: the three legs and the 0.05 s stagger, landing on the slot, the landing
// sounds, the win check run once by the last landing, pausing mid-flight, and the flight
// counter's reset when the scene goes.
#include <gtest/gtest.h>

#include <set>

#include "shell/sound_fx.h"
#include "tests/games/sortit/sort_it_fixture.h"

namespace pel::test {
namespace {

constexpr BallColor B = BallColor::Blue;
constexpr BallColor R = BallColor::Red;

int CountLines(const std::string& line) {
    int n = 0;
    for (const auto& l : Log::Captured()) n += l == line;
    return n;
}

TEST_F(SortItTest, TheBallsOfAMoveLeaveAFiftiethApartAndEachLandsExactlyOnItsSlot) {
    Open(1);
    Arrange({{R, B, B, B}, {B}});
    std::vector<Ref<SortItBall>> run(TubeAt(0).balls.rbegin(), TubeAt(0).balls.rbegin() + 3);  // top first
    Move(0, 1);
    std::vector<int> landed(3, -1);
    for (int frame = 1; frame <= 60 && SortItBall::animationsCount > 0; ++frame) {
        Step();
        if (frame == 1) {  // the first leg holds the top ball at the source's entry point
            EXPECT_EQ(run[0]->Transform().WorldPosition(), TubeAt(0).tubeEntryPos->Transform().WorldPosition());
        }
        for (size_t k = 0; k < run.size(); ++k) {
            if (landed[k] >= 0 || run[k]->Flying()) continue;
            landed[k] = frame;
            // Slot n + k of T, exactly, in the frame it lands.
            EXPECT_EQ(run[k]->Transform().WorldPosition(), TubeAt(1).positions[1 + k]->Transform().WorldPosition())
                << "ball " << k;
        }
    }
    // Ball k takes its first step in the first frame at least k x 0.05 s after the press
    // (frames 1, 3 and 6 at 60 frames a second); three legs of four frames each (15 x 1/60 a
    // frame) follow, and the landing is seen in the frame after the last step.
    EXPECT_EQ(landed, (std::vector<int>{13, 15, 18}));
    EXPECT_EQ(SortItBall::animationsCount, 0);
}

TEST_F(SortItTest, AFlightCrossesOverTheDestinationsEntryPoint) {
    Open(1);
    Arrange({{R, B}, {}});
    SortItBall& ball = *TubeAt(0).balls.back();
    const glm::vec3 entry = TubeAt(1).tubeEntryPos->Transform().WorldPosition();
    Move(0, 1);
    Step(4);
    EXPECT_EQ(ball.Transform().WorldPosition(), TubeAt(0).tubeEntryPos->Transform().WorldPosition())
        << "held at the source's mouth for the first leg";
    Step(4);  // the last step of the second leg
    EXPECT_LT(glm::distance(ball.Transform().WorldPosition(), entry), 1e-3f);
    StepUntilLanded();
    EXPECT_EQ(ball.Transform().WorldPosition(), TubeAt(1).positions[0]->Transform().WorldPosition());
}

struct WinCase {
    const char* name;
    Board before;
    size_t from, to;
    bool wins;
};
void PrintTo(const WinCase& c, std::ostream* os) { *os << c.name; }
class WinCheck : public SortItTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinCheck, TheLastLandingChecksTheBoardOnce) {
    const WinCase& c = GetParam();
    Open(1);
    Arrange(c.before);
    std::set<const void*> sounds;
    std::vector<std::shared_ptr<detail::Life>> keep;  // so no address is reused while counting
    auto countSounds = [&] {
        for (SoundFx* fx : engine->FindComponents<SoundFx>())
            if (sounds.insert(fx->Life().get()).second) keep.push_back(fx->Life());
    };
    Move(c.from, c.to);
    const int moved = SortItBall::animationsCount;
    while (SortItBall::animationsCount > 0) {
        EXPECT_FALSE(PanelMenu::IsShown(Panels().panelYouWin)) << "no win while a ball is in the air";
        Step();
        countSounds();
    }
    EXPECT_EQ(static_cast<int>(sounds.size()), moved) << "one landing sound per ball";
    Step(30);
    EXPECT_EQ(PanelMenu::IsShown(Panels().panelYouWin), c.wins);
    EXPECT_EQ(CountLines("[info] You win"), c.wins ? 1 : 0) << "exactly one win check per move";
    EXPECT_EQ(engine->GetPrefs().GetInt(SortIt::kLevelKey), c.wins ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WinCheck,
    ::testing::Values(WinCase{"three_balls_complete_the_board", {{B, B, B}, {B}, {R, R, R, R}}, 0, 1, true},
                      WinCase{"matching_but_partial_tubes", {{B, B, B}, {B}, {R, R, R, R}}, 1, 3, false},
                      WinCase{"a_mixed_tube_left", {{B, B, R}, {R, R, R}, {B, B}}, 0, 1, false}),
    [](const ::testing::TestParamInfo<WinCase>& i) { return std::string(i.param.name); });

TEST_F(SortItTest, ADealtSolvedBoardWinsOnlyOnceAMoveHasLandedOnASolvedBoard) {
    Open(1);
    Arrange({{R, R, R, R}, {B, B, B, B}});
    Step(120);
    EXPECT_FALSE(PanelMenu::IsShown(Panels().panelYouWin));
    Move(0, 2);  // the red run to an empty tube: still solved
    StepUntilLanded();
    EXPECT_TRUE(PanelMenu::IsShown(Panels().panelYouWin));
    EXPECT_EQ(engine->GetPrefs().GetInt(SortIt::kLevelKey), 2);
}

TEST_F(SortItTest, PausingMidFlightFreezesTheBallAndResumeContinuesIt) {
    Open(1);
    Arrange({{R, B}, {}});
    SortItBall& ball = *TubeAt(0).balls.back();
    Move(0, 1);
    Step(4);
    TapButton("PauseButton");
    ASSERT_TRUE(PanelMenu::IsShown(Panels().panelMenu));
    const glm::vec3 frozen = ball.Transform().WorldPosition();
    Step(60);
    EXPECT_EQ(ball.Transform().WorldPosition(), frozen);
    EXPECT_TRUE(ball.Flying());
    EXPECT_EQ(SortItBall::animationsCount, 1);

    TapButton("ResumeButton");
    EXPECT_FALSE(PanelMenu::IsShown(Panels().panelMenu));
    EXPECT_LE(StepUntilLanded(), 8) << "the rest of the flight, not a new one";
    EXPECT_EQ(ball.Transform().WorldPosition(), TubeAt(1).positions[0]->Transform().WorldPosition());
}

TEST_F(SortItTest, LeavingTheSceneMidFlightResetsTheFlightCounter) {
    Open(0);
    Move(0, 2);
    ASSERT_GT(SortItBall::animationsCount, 0);
    engine->LoadScene(kScene);
    Step(2);
    EXPECT_EQ(SortItBall::animationsCount, 0);
    EXPECT_FALSE(SortItTube::ActiveTube) << "the old selection is gone with its tube";
    TapTube(2);
    EXPECT_TRUE(SortItTube::ActiveTube == &TubeAt(2)) << "the new board takes presses";
}

}  // namespace
}  // namespace pel::test
