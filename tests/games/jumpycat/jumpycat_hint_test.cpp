// How to play Rirov Evo: over the game on the first start of a run, never holding it, fading
// on the first touch (which steers the cat as any touch does).
#include "games/jumpycat/jumpycat_hint.h"
#include "platform/ui/image.h"
#include "tests/games/jumpycat/jumpycat_fixture.h"

namespace pel::test {
namespace {

class JumpyCatHintTest : public JumpyCatTestBase {
protected:
    Entity* Hint() { return Find("HowToPlay"); }
};

TEST_F(JumpyCatHintTest, TheFirstStartShowsItWithoutHoldingTheGameAndATouchFadesIt) {
    JumpyCat& cat = StartGame();
    ASSERT_TRUE(Hint());
    EXPECT_TRUE(Hint()->ActiveSelf());
    EXPECT_FALSE(PanelMenu::IsShown(cat.panelMenu->panelTutorial)) << "no panel holds the game";
    const float y0 = CatPosition().y;
    Step(30);
    EXPECT_NE(CatPosition().y, y0) << "the cat jumps meanwhile";
    EXPECT_TRUE(Hint()->ActiveSelf()) << "waits for a touch";
    // The first touch steers and starts the fade.
    Press(900.f, 900.f);
    Step();
    EXPECT_GT(cat.Movement(), 0.f) << "the touch reached the game";
    JumpyCatHint& hint = *Hint()->Get<JumpyCatHint>();
    EXPECT_TRUE(hint.Fading());
    StepSeconds(JumpyCatHint::kFadeSeconds * 0.5);
    EXPECT_TRUE(Hint()->ActiveSelf());
    EXPECT_LT(Hint()->Get<Image>()->color.a, 0.55f * 0.8f) << "fading";
    StepSeconds(JumpyCatHint::kFadeSeconds);
    EXPECT_FALSE(Hint()->ActiveSelf());
    Release(900.f, 900.f);
    Step();
}

TEST_F(JumpyCatHintTest, OnlyTheFirstStartOfARunShowsIt) {
    JumpyCat& cat = StartGame();
    EXPECT_TRUE(Hint()->ActiveSelf());
    cat.panelMenu->RestartPressed();
    Step(2);
    EXPECT_FALSE(Hint()->ActiveSelf()) << "a restart";
    engine->LoadScene(0);
    Step(2);
    engine->LoadScene(kScene);
    Step(2);
    EXPECT_FALSE(Hint()->ActiveSelf()) << "a later entry in the same run";
    Restart(kScene);
    Step(2);
    EXPECT_TRUE(Hint()->ActiveSelf()) << "a new run";
}

}  // namespace
}  // namespace pel::test
