// The racket follows the held pointer between the side walls.
#include "tests/games/bricks/bricks_fixture.h"

namespace pel::test {
namespace {

class BricksFollow : public BricksTest {
protected:
    float BoardX() { return Spawn().board->Transform().WorldPosition().x; }
    BoxCollider2D& ShownBox() { return *Rack().ShownRacket()->Get<BoxCollider2D>(); }
    // Half widths in world units: the box's size times its entity's and that entity's parent's
    // x scale (the side walls sit under the stretched walls parent).
    static float Half(const BoxCollider2D& box) {
        const Entity& e = box.GetEntity();
        return 0.5f * box.Size().x * e.Transform().LocalScale().x * e.Parent()->Transform().LocalScale().x;
    }
    float RightInner() { return Spawn().rightWall->Transform().WorldPosition().x - Half(*Spawn().rightWall); }
    float LeftInner() { return Spawn().leftWall->Transform().WorldPosition().x + Half(*Spawn().leftWall); }
};

TEST_F(BricksFollow, HeldPointerMovesTheRacketAndTheSliderKnob) {
    StartLevel(0);
    const glm::vec2 target = ScreenPoint({3.f, -14.f, 0.f});
    Press(target.x, 900.f);
    Step(2);
    EXPECT_NEAR(BoardX(), 3.f, 1e-3f);
    EXPECT_NEAR(Spawn().slider->Transform().WorldPosition().x, 3.f, 1e-3f);
    EXPECT_FLOAT_EQ(Spawn().slider->Transform().WorldPosition().y, Spawn().sliderBar->Transform().WorldPosition().y);
    Release(target.x, 900.f);
    Step();
    Move(100.f, 900.f);  // not held: nothing moves
    Step();
    EXPECT_NEAR(BoardX(), 3.f, 1e-3f);
}

TEST_F(BricksFollow, FarRightStopsWithTheRacketEdgeOnTheWallsInnerEdge) {
    StartLevel(0);
    Press(1079.f, 900.f);
    Step(2);
    EXPECT_NEAR(BoardX() + Half(ShownBox()), RightInner(), 1e-4f);
    EXPECT_GT(RightInner(), 10.f) << "the walls are at the screen's edges";
    Move(0.f, 900.f);
    Step(2);
    EXPECT_NEAR(BoardX() - Half(ShownBox()), LeftInner(), 1e-4f);
    // The physics shapes agree (up to Box2D's skin of a centimetre).
    EXPECT_NEAR(ShownBox().Bounds().min.x, Spawn().leftWall->Bounds().max.x, 0.025f);
}

TEST_F(BricksFollow, RacketWiderThanTheGapIsPinnedAgainstTheLeftWall) {
    StartLevel(0);
    ShownBox().SetSize({60.f, 0.7f});
    Press(1079.f, 900.f);
    Step(2);
    EXPECT_NEAR(BoardX() - 30.f, LeftInner(), 1e-4f);
}

TEST_F(BricksFollow, PointerOverTheInterfaceDoesNotMoveTheRacket) {
    StartLevel(0);
    const float x = BoardX();
    // The pause button in the top corner is an interface element.
    const UiBox pause = Spawn().panelMenu->menuButton->GetEntity().Get<UiRect>()->ScreenRect();
    Press(pause.Center().x, pause.Center().y);
    Step(2);
    EXPECT_FLOAT_EQ(BoardX(), x);
}

}  // namespace
}  // namespace pel::test
