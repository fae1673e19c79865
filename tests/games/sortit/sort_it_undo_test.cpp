// Vado Vo undo: snapshots taken before a move, restored in one step, nothing to undo right after
// dealing or while a ball flies.
#include <gtest/gtest.h>

#include "tests/games/sortit/sort_it_fixture.h"

namespace pel::test {
namespace {

constexpr BallColor B = BallColor::Blue;
constexpr BallColor R = BallColor::Red;

// Which ball entity sits where: per tube, bottom first.
using Seating = std::vector<std::vector<Ref<SortItBall>>>;

class SortItUndoTest : public SortItTest {
protected:
    Seating Seats() {
        Seating s;
        for (auto& t : Game().tubes) s.push_back(t->balls);
        return s;
    }
    // Every ball is a child of its tube and sits exactly on the slot of its index.
    void ExpectSeated() {
        for (auto& t : Game().tubes)
            for (size_t j = 0; j < t->balls.size(); ++j) {
                SortItBall& ball = *t->balls[j];
                EXPECT_EQ(ball.GetEntity().Parent(), &t->GetEntity());
                EXPECT_LT(glm::distance(ball.Transform().WorldPosition(), t->positions[j]->Transform().WorldPosition()),
                          1e-3f);
            }
    }
};

TEST_F(SortItUndoTest, UndoRightAfterDealingDoesNothing) {
    Open(2);
    const Seating dealt = Seats();
    TapButton("UndoButton");
    EXPECT_EQ(Seats(), dealt);
    EXPECT_TRUE(Game().UndosList.empty());
    ExpectSeated();
}

TEST_F(SortItUndoTest, TwoMovesAndTwoUndosRestoreTheDealtLayoutExactly) {
    Open(2);  // eight tubes, five of them full
    Game().AnyTube = true;  // any run may go onto any tube with room
    const Seating dealt = Seats();
    Move(0, 5);
    StepUntilLanded();
    Move(1, 5);
    StepUntilLanded();
    ASSERT_EQ(Game().UndosList.size(), 2u);
    ASSERT_NE(Seats(), dealt);

    TapButton("UndoButton");
    EXPECT_EQ(Game().UndosList.size(), 1u);
    TapButton("UndoButton");
    EXPECT_EQ(Seats(), dealt) << "the same ball entities in the same slots";
    EXPECT_TRUE(Game().UndosList.empty());
    ExpectSeated();
    Step(30);  // nothing glides away afterwards
    ExpectSeated();
}

TEST_F(SortItUndoTest, OneUndoRestoresAThreeBallMove) {
    Open(1);
    Arrange({{R, B, B, B}, {B}});
    const Seating before = Seats();
    Move(0, 1);
    StepUntilLanded();
    Game().OnUndoButtonPressed();
    EXPECT_EQ(Seats(), before);
    EXPECT_TRUE(Game().UndosList.empty());
    ExpectSeated();
}

TEST_F(SortItUndoTest, UndoIsIgnoredWhileABallFliesAndClearsTheSelection) {
    Open(1);
    Arrange({{R, B}, {B}});
    Move(0, 1);
    Game().OnUndoButtonPressed();
    EXPECT_EQ(Game().UndosList.size(), 1u) << "nothing undone mid-flight";
    StepUntilLanded();

    TubeAt(1).OnPointerDown();
    ASSERT_TRUE(SortItTube::ActiveTube);
    Game().OnUndoButtonPressed();
    EXPECT_FALSE(SortItTube::ActiveTube);
    EXPECT_EQ(Colors()[0], (std::vector<BallColor>{R, B}));
    ExpectSeated();
}

TEST_F(SortItUndoTest, AMoveThatMovesNothingTakesNoSnapshot) {
    Open(1);
    Arrange({{R}, {B}});
    Move(0, 1);
    EXPECT_TRUE(Game().UndosList.empty());
}

}  // namespace
}  // namespace pel::test
