// The beat at every ending: a result panel is on at the frame the game shows it, its card
// waits under a fading dimmer and lands within 0.6 s, the end sound plays as it moves, presses
// work during the entrance, and a beaten best (only a beaten one) gets the NEW BEST badge and
// its burst while the game's own texts stay as they were.
#include <gtest/gtest.h>

#include "games/jumpycat/jumpy_cat.h"
#include "games/lumberman/lumberman.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_rect.h"
#include "shell/game_kit.h"
#include "shell/game_panels.h"
#include "shell/result_panel.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

constexpr const char* kBestKey = "ResultTestBest";

class ResultPanelTest : public Headless {
protected:
    // A scene with the standard panels and a stored best under kBestKey.
    void StartScene(int storedBest) {
        BuildList list;
        list.Add({0, "Menu", "scenes/Menu", [](SceneBuilder&) {}});
        list.Add({1, "Game", "scenes/Game", [this](SceneBuilder& s) {
                      GamePanelsSetup setup;
                      setup.youWin = true;
                      ui = BuildGamePanels(s, setup);
                      ++builds;
                  }});
        Start(std::move(list), 0);
        engine->GetPrefs().SetInt(kBestKey, storedBest);
        engine->LoadScene(1);
        Step(2);
    }
    ResultPanel& Entrance() { return *ui.gameOverEntrance; }
    float CardY() { return ui.gameOverPanel->FindDescendant("Card")->Get<UiRect>()->AnchoredPosition().y; }
    Entity& Badge() { return *ui.gameOverPanel->FindDescendant("Card/NewBestBadge"); }
    // Ends the game as every game does, through the kit's end of a game.
    void EndGame(int score) {
        ShowGameEnd(engine->GetPrefs(), {.score = score,
                                         .bestKey = kBestKey,
                                         .scoreLine = ui.scoreLine,
                                         .bestLine = ui.bestLine,
                                         .panelMenu = ui.panelMenu,
                                         .words = GameEndWords::YourScore()});
    }

    GamePanels ui;
    int builds = 0;
};

TEST_F(ResultPanelTest, TheCardWaitsUnderTheDimmerThenLandsWithinSixTenthsWithItsSound) {
    StartScene(5);
    EndGame(3);
    // Shown at once, the card below the screen and the dimmer still clear.
    EXPECT_TRUE(ui.gameOverPanel->ActiveSelf());
    EXPECT_LT(CardY(), -2000.f);
    const float fullDim = ui.gameOverEntrance->dimmerAlpha;
    EXPECT_FLOAT_EQ(ui.gameOverEntrance->dimmer->color.a, 0.f);
    AudioSource* endSound = ui.gameOverPanel->FindDescendant("EndSound")->Get<AudioSource>();
    float lastAlpha = 0.f;
    int framesToPlace = 0;
    bool soundBeforeMove = false;
    while (CardY() != 0.f && framesToPlace < 120) {
        Step();
        ++framesToPlace;
        const float t = Entrance().Elapsed();
        EXPECT_GE(ui.gameOverEntrance->dimmer->color.a, lastAlpha) << "the dimmer only fades in";
        lastAlpha = ui.gameOverEntrance->dimmer->color.a;
        if (t < ResultPanel::kCardStart) {
            EXPECT_LT(CardY(), -2000.f) << "the scene stays in view first, at " << t;
            EXPECT_FALSE(endSound->IsPlaying());
        } else if (t < ResultPanel::kCardInPlace && endSound->IsPlaying()) {
            soundBeforeMove = true;
        }
    }
    EXPECT_LE(framesToPlace * kDt, 0.6 + 1e-6) << "in place within 0.6 s";
    EXPECT_GE(framesToPlace * kDt, 0.5) << "the scene was seen for about half a second";
    EXPECT_TRUE(soundBeforeMove) << "the end sound goes with the card";
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(CardY(), 0.f);
    EXPECT_FLOAT_EQ(ui.gameOverEntrance->dimmer->color.a, fullDim);
    EXPECT_FALSE(Badge().ActiveSelf()) << "3 does not beat 5";
    EXPECT_EQ(ui.bestLine->Text(), "Your Hi Score 5");

    // Shown again later (a panel switched off and on), it enters again.
    ui.gameOverPanel->SetActive(false);
    Step(3);
    ui.gameOverPanel->SetActive(true);
    Step();
    EXPECT_LT(CardY(), -2000.f);
}

TEST_F(ResultPanelTest, TheBadgeAndBurstComeOnlyWhenTheStoredBestWasBeaten) {
    struct Case {
        int stored, score;
        bool badge;
    };
    for (Case c : {Case{5, 8, true}, Case{5, 5, false}, Case{5, 2, false}, Case{0, 1, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " then " + std::to_string(c.score));
        StartScene(c.stored);
        EndGame(c.score);
        Step();
        EXPECT_FALSE(Badge().ActiveSelf()) << "not before the card lands";
        StepSeconds(ResultPanel::kCardInPlace + 0.05);
        EXPECT_EQ(Entrance().NewBest(), c.badge);
        EXPECT_EQ(Badge().ActiveSelf(), c.badge);
        Entity* burst = ui.gameOverPanel->FindDescendant("Card/Burst");
        ASSERT_TRUE(burst);
        int flying = 0;
        for (Entity* piece : burst->Children()) flying += piece->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(flying > 0, c.badge);
        EXPECT_EQ(ui.gameOverPanel->FindDescendant("BestSound")->Get<AudioSource>()->IsPlaying(), c.badge);
        StepSeconds(ConfettiBurst::kSeconds + 0.1);
        flying = 0;
        for (Entity* piece : burst->Children()) flying += piece->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(flying, 0) << "the burst is over";
        EXPECT_EQ(Badge().ActiveSelf(), c.badge) << "the badge stays";
        EXPECT_EQ(ui.scoreLine->Text(), "Your Score " + std::to_string(c.score)) << "the game's texts stay";
        EXPECT_EQ(ui.bestLine->Text(), "Your Hi Score " + std::to_string(c.stored)) << "the best as it stood before";
    }
}

TEST_F(ResultPanelTest, PressesDuringTheEntranceWorkAtOnce) {
    // A press on the dimmer brings the card in at once.
    StartScene(0);
    EndGame(0);
    Step(3);
    ASSERT_TRUE(Entrance().Entering());
    Tap(540.f, 1700.f);
    EXPECT_FALSE(Entrance().Entering());
    EXPECT_FLOAT_EQ(CardY(), 0.f);
    // RESTART while the card is still landing restarts the scene.
    StartScene(0);
    EndGame(0);
    while (Entrance().Elapsed() < ResultPanel::kCardInPlace - 0.1f) Step();
    ASSERT_TRUE(Entrance().Entering());
    const UiBox box = ui.restartButton->GetEntity().Get<UiRect>()->ScreenRect();
    Press(box.Center().x, box.Center().y);
    Step();
    Release(box.Center().x, box.Center().y);
    const int before = builds;
    Step(2);
    EXPECT_EQ(builds, before + 1) << "the scene was loaded again";
    EXPECT_FALSE(ui.gameOverPanel->ActiveSelf());
}

// The real games: the panel is on at the frame of the end, the card lands within 0.6 s and
// the badge follows the stored best, whatever the game writes on its card.
class ResultPanelInGames : public Headless {
protected:
    PanelMenu& Panels() { return *engine->FindComponent<PanelMenu>(); }
    ResultPanel& Entrance() { return *Panels().panelGameOver->Get<ResultPanel>(); }
    bool CardInPlaceWithin(double seconds) {
        for (int i = 0; i * kDt <= seconds; ++i) {
            if (!Entrance().Entering()) return true;
            Step();
        }
        return !Entrance().Entering();
    }
};

TEST_F(ResultPanelInGames, LumbermanTimeUpAndRirovEvoFallShowTheirCardAndBadge) {
    for (int stored : {3, 20}) {
        SCOPED_TRACE(stored);
        Start(0);
        engine->GetPrefs().SetInt(Lumberman::kHighScoreKey, stored);
        engine->LoadScene(1);
        Step(2);
        Lumberman& g = *engine->FindComponent<Lumberman>();
        g.panelMenu->panelTutorial->SetActive(false);
        g.score = 7;
        g.timer = -1.f;  // time is up in the next frame
        Step();
        ASSERT_TRUE(PanelMenu::IsShown(Panels().panelGameOver)) << "the frame time runs out";
        EXPECT_TRUE(CardInPlaceWithin(0.6));
        Step();
        EXPECT_EQ(Entrance().NewBest(), stored < 7);
        EXPECT_EQ(Panels().panelGameOver->FindDescendant("Card/NewBestBadge")->ActiveSelf(), stored < 7);
    }
    // Rirov Evo shows the best as it stood before, and the badge tells the best was beaten.
    Start(0);
    engine->GetPrefs().SetInt(JumpyCat::kHighScoreKey, 4);
    engine->LoadScene(8);
    Step(2);
    JumpyCat& cat = *engine->FindComponent<JumpyCat>();
    cat.blocksJumped = 9;
    Entity& camera = Camera::Main(*engine)->GetEntity();
    const glm::vec3 p = camera.Transform().WorldPosition();
    camera.Transform().SetWorldPosition({p.x, cat.Transform().WorldPosition().y + 30.f, p.z});
    Step();
    ASSERT_TRUE(PanelMenu::IsShown(Panels().panelGameOver)) << "the fall ends the game";
    EXPECT_TRUE(CardInPlaceWithin(0.6));
    Step();
    EXPECT_TRUE(Entrance().NewBest());
    EXPECT_EQ(cat.gameOverHiScore->Text(), "Your Hi Score 4");
}

}  // namespace
}  // namespace pel::test
