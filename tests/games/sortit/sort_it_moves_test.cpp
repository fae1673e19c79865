// Vado Vo tubes: selection, the move rule in both modes, the lift glide, and the presses that
// are ignored while a ball flies or a panel is up.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "tests/games/sortit/sort_it_fixture.h"

namespace pel::test {
namespace {

// Checks what a press on a tube does: select, deselect, move a run of balls, or nothing. Tests
// press either through real taps, which pass through the screen's input, or by calling
// OnPointerDown directly, which tests the handler alone. The results are read from two statics,
// SortItTube::ActiveTube and SortItBall::animationsCount, and from the tubes' ball lists. The
// lists change at the press while the balls are still flying, so a test that wants to press again
// first steps until they have landed.
constexpr BallColor B = BallColor::Blue;
constexpr BallColor R = BallColor::Red;
constexpr BallColor G = BallColor::Green;
constexpr BallColor Y = BallColor::Yellow;

// The move rule ------------------------------------------------------------------------------

struct MoveCase {
    const char* name;
    // Copied into the game's AnyTube: true lets a run land on any colour, false asks for a
    // matching top ball or an empty tube.
    bool arcade;
    Board before;  // tube 0 is the selected source A, tube 1 the pressed tube T
    Board after;
    // Balls expected to take off; 0 means the move is refused.
    int moved;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveRule : public SortItTest, public ::testing::WithParamInterface<MoveCase> {};

// Presses A and then T, and checks the board twice: right after the press and again once the balls
// have landed.
TEST_P(MoveRule, MovesTheTopRunAsFarAsTheRuleAllows) {
    const MoveCase& c = GetParam();
    Open(1);  // five tubes
    Arrange(c.before);
    // Set after Open, because loading the scene is what creates the SortIt that Game() returns.
    Game().AnyTube = c.arcade;

    TubeAt(0).OnPointerDown();
    // Holds for the empty-source rows too, since an empty tube can be selected.
    ASSERT_TRUE(SortItTube::ActiveTube == &TubeAt(0));
    TubeAt(1).OnPointerDown();

    Board want = c.after;
    // The rows list two tubes but Colors returns all five, so the missing ones are filled in as
    // empty.
    want.resize(5);
    EXPECT_EQ(Colors(), want) << "the lists change at the press, flying balls already in T";
    EXPECT_EQ(SortItBall::animationsCount, c.moved);
    EXPECT_EQ(Game().UndosList.size(), c.moved > 0 ? 1u : 0u) << "one snapshot per move, none without";
    EXPECT_FALSE(SortItTube::ActiveTube) << "every press on another tube ends the selection";
    // Includes the balls still in the air: they become children of T at the press, not at the
    // landing.
    for (auto& ball : TubeAt(1).balls) EXPECT_EQ(ball->GetEntity().Parent(), &TubeAt(1).GetEntity());

    StepUntilLanded();
    EXPECT_EQ(SortItBall::animationsCount, 0);
    // Landing must not change the lists a second time.
    EXPECT_EQ(Colors(), want);
}

// A move is limited by the run's length and by T's free slots. In the partial move T holds three
// of four, so one of the two blue balls goes and the other stays. In standard_full_tube the top
// colours match, so it is the lack of room alone that refuses the move. In the yellow case T would
// still have a free slot, but the yellow ball is not part of the run.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveRule,
    ::testing::Values(
        MoveCase{"standard_run_of_three_onto_a_matching_ball", false, {{R, B, B, B}, {B}}, {{R}, {B, B, B, B}}, 3},
        MoveCase{"standard_partial_move_into_a_nearly_full_tube", false, {{G, B, B}, {R, G, B}},
                 {{G, B}, {R, G, B, B}}, 1},
        MoveCase{"standard_colour_mismatch", false, {{G, B}, {G, R}}, {{G, B}, {G, R}}, 0},
        MoveCase{"standard_run_onto_an_empty_tube", false, {{R, B, B}, {}}, {{R}, {B, B}}, 2},
        MoveCase{"arcade_onto_any_colour", true, {{G, B, B}, {G, R}}, {{G}, {G, R, B, B}}, 2},
        MoveCase{"arcade_only_the_run_of_the_top_colour", true, {{G, Y, B, B}, {R}}, {{G, Y}, {R, B, B}}, 2},
        MoveCase{"standard_full_tube", false, {{B}, {R, G, R, B}}, {{B}, {R, G, R, B}}, 0},
        MoveCase{"arcade_full_tube", true, {{B}, {R, G, R, G}}, {{B}, {R, G, R, G}}, 0},
        MoveCase{"empty_source", false, {{}, {R}}, {{}, {R}}, 0},
        MoveCase{"arcade_empty_source", true, {{}, {R}}, {{}, {R}}, 0}),
    [](const ::testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

// Selection ----------------------------------------------------------------------------------

TEST_F(SortItTest, AnEmptyTubeCanBeSelectedAndAnotherPressOnlyClears) {
    Open(0);  // tubes 0 and 1 full, tube 2 empty
    const Board dealt = Colors();
    TapTube(2);
    EXPECT_TRUE(SortItTube::ActiveTube == &TubeAt(2));
    // Tube 0 has balls but does not become the selection: this press counts as a move from the
    // empty tube 2, which moves nothing and ends the selection.
    TapTube(0);
    EXPECT_FALSE(SortItTube::ActiveTube);
    EXPECT_EQ(SortItBall::animationsCount, 0);
    EXPECT_EQ(Colors(), dealt);
    EXPECT_TRUE(Game().UndosList.empty());
}

TEST_F(SortItTest, APressOnABallReachesItsTube) {
    Open(0);
    // The ball is a child of the tube with its own rectangle, so the tap lands on the ball and has
    // to be passed on to the tube.
    TapEntity(TubeAt(1).balls.front()->GetEntity());
    EXPECT_TRUE(SortItTube::ActiveTube == &TubeAt(1));
}

struct ReselectCase {
    const char* name;
    size_t tube;
    bool sound;
};
void PrintTo(const ReselectCase& c, std::ostream* os) { *os << c.name; }
class Reselect : public SortItTest, public ::testing::WithParamInterface<ReselectCase> {};

TEST_P(Reselect, PressingTheSelectedTubeDeselectsWithTheReturnSoundOnlyWhenItHoldsBalls) {
    const ReselectCase& c = GetParam();
    Open(0);
    AudioSource& returnSound = *Find("ReturnSound")->Get<AudioSource>();
    TapTube(c.tube);
    // Checked between the two taps, so that a sound heard at the end can only come from the
    // deselecting one.
    EXPECT_FALSE(returnSound.IsPlaying()) << "selecting plays nothing";
    TapTube(c.tube);
    EXPECT_FALSE(SortItTube::ActiveTube);
    EXPECT_EQ(returnSound.IsPlaying(), c.sound);
}

// On level 0 tube 0 is dealt four balls and tube 2 none.
INSTANTIATE_TEST_SUITE_P(Cases, Reselect,
                         ::testing::Values(ReselectCase{"with_balls", 0, true}, ReselectCase{"empty", 2, false}),
                         [](const ::testing::TestParamInfo<ReselectCase>& i) { return std::string(i.param.name); });

TEST_F(SortItTest, TheSelectedTubesTopBallGlidesToTheEntryPointAndBack) {
    Open(0);
    SortItTube& tube = TubeAt(0);
    // The tube is dealt full, so its last ball is in slot 3 and the one below it in slot 2.
    Entity& top = tube.balls.back()->GetEntity();
    Entity& below = tube.balls[2]->GetEntity();
    const glm::vec3 slot = tube.positions[3]->Transform().WorldPosition();
    const glm::vec3 entry = tube.tubeEntryPos->Transform().WorldPosition();
    const glm::vec3 belowAt = below.Transform().WorldPosition();

    TapTube(0);
    // Measured right after the tap, when the ball has had only a few frames to move: it must be
    // nearer the entry point than its slot is, but need not have arrived.
    const float firstGap = glm::distance(top.Transform().WorldPosition(), entry);
    EXPECT_LT(firstGap, glm::distance(slot, entry)) << "on its way up";
    Step(40);
    // The glide is only asked to come within half a unit, while a landing flight is held to its
    // exact slot in the flight tests.
    EXPECT_NEAR(glm::distance(top.Transform().WorldPosition(), entry), 0.f, 0.5f);
    EXPECT_EQ(below.Transform().WorldPosition(), belowAt) << "only the top ball glides";

    // The second tap on the same tube deselects it, which sends the ball back down.
    TapTube(0);
    Step(40);
    EXPECT_NEAR(glm::distance(top.Transform().WorldPosition(), slot), 0.f, 0.5f);
}

// Ignored presses ----------------------------------------------------------------------------

TEST_F(SortItTest, PressesAreIgnoredWhileABallFlies) {
    Open(0);
    // Tube 2 is empty, so at least one ball flies whatever colours were dealt.
    Move(0, 2);
    ASSERT_GT(SortItBall::animationsCount, 0);
    Step();
    TapTube(1);
    EXPECT_FALSE(SortItTube::ActiveTube) << "no selection while a ball is in the air";
    // Calls the handler directly, so the refusal has to come from the tube itself and not just
    // from the way taps are routed.
    TubeAt(2).OnPointerDown();
    EXPECT_FALSE(SortItTube::ActiveTube);
    StepUntilLanded();
    TapTube(1);
    EXPECT_TRUE(SortItTube::ActiveTube == &TubeAt(1)) << "and presses work again once it landed";
}

struct PanelCase {
    const char* name;
    // A pointer to member, so that one test body can work on any of PanelMenu's panels.
    Ref<Entity> PanelMenu::*panel;
    bool ignored;
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }
class PanelPresses : public SortItTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelPresses, PressesAreIgnoredWhileThePauseTutorialOrYouWinPanelIsUp) {
    const PanelCase& c = GetParam();
    Open(0);
    Ref<Entity>& panel = Panels().*c.panel;
    if (!panel) panel = engine->CreateEntity("Panel");  // the scene has no tutorial: stand one in
    panel->SetActive(true);
    TubeAt(0).OnPointerDown();
    EXPECT_EQ(!SortItTube::ActiveTube, c.ignored);
    panel->SetActive(false);
    // Brings both kinds of row to the same state before the last press. If the first press was
    // ignored, nothing is selected yet. If it counted, tube 0 is selected and this press deselects
    // it. Either way the last press must select tube 0.
    if (!c.ignored) TubeAt(0).OnPointerDown();
    TubeAt(0).OnPointerDown();
    EXPECT_TRUE(SortItTube::ActiveTube == &TubeAt(0)) << "the panel closed: presses count again";
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelPresses,
                         ::testing::Values(PanelCase{"pause", &PanelMenu::panelMenu, true},
                                           PanelCase{"tutorial", &PanelMenu::panelTutorial, true},
                                           PanelCase{"you_win", &PanelMenu::panelYouWin, true},
                                           PanelCase{"mode_does_not_block", &PanelMenu::panelMode, false}),
                         [](const ::testing::TestParamInfo<PanelCase>& i) { return std::string(i.param.name); });

// The same rule with real input: the panel is opened by its button, and the tap goes through the
// screen instead of straight to the handler.
TEST_F(SortItTest, TheOpenPausePanelCatchesTapsMeantForTheTubes) {
    Open(0);
    TapButton("PauseButton");
    ASSERT_TRUE(PanelMenu::IsShown(Panels().panelMenu));
    TapTube(2);
    EXPECT_FALSE(SortItTube::ActiveTube);
}

}  // namespace
}  // namespace pel::test
