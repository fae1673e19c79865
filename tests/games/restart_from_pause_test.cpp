// Every game restarted from its paused pause panel plays on at normal speed: the restart brings
// the time back, not each game (four of them used to come back frozen).
#include <string>
#include <vector>

#include "app/game_records.h"
#include "platform/ui/ui_rect.h"
#include "shell/panel_menu.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

class RestartFromPause : public Headless, public ::testing::WithParamInterface<std::string> {
protected:
    // A tap in the middle of the named, shown button of the scene's panels.
    void TapButton(const std::string& name) {
        PanelMenu* menu = engine->FindComponent<PanelMenu>();
        ASSERT_NE(menu, nullptr);
        Entity* button = nullptr;
        for (const Ref<Button>& b : menu->restartButtons)
            if (b && b->GetEntity().ActiveInHierarchy() && b->GetEntity().Name() == name) button = &b->GetEntity();
        if (name == "PauseButton" && menu->menuButton) button = &menu->menuButton->GetEntity();
        ASSERT_NE(button, nullptr) << name;
        const glm::vec2 c = button->Get<UiRect>()->ScreenRect().Center();
        Tap(c.x, c.y);
    }
    // The panels a game opens first (tutorial, mode) closed, as a player's OK or choice would.
    void ClosePanels() {
        PanelMenu* menu = engine->FindComponent<PanelMenu>();
        for (Ref<Entity>* panel : {&menu->panelTutorial, &menu->panelMode})
            if (*panel) (*panel)->SetActive(false);
    }
};

TEST_P(RestartFromPause, TheRestartedGamePlaysOnAtNormalSpeed) {
    const GameRecord* found = nullptr;
    for (const GameRecord& g : GameRecords())
        if (g.name == GetParam()) found = &g;
    ASSERT_NE(found, nullptr);
    const GameRecord& game = *found;
    Start(game.sceneIndex);
    StepSeconds(0.5);  // past the scene's first moments, when presses are not taken
    ClosePanels();
    Step();
    TapButton("PauseButton");
    ASSERT_FLOAT_EQ(engine->GetTime().TimeScale(), 0.f) << "the pause button stops time";
    const int loads = engine->SceneLoadCount();
    TapButton("RestartButton");
    ASSERT_EQ(engine->SceneLoadCount(), loads + 1) << "the restart reloads the scene";
    EXPECT_EQ(engine->ActiveSceneIndex(), game.sceneIndex);
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.f);
    const double clock = engine->GetTime().GameClock();
    StepSeconds(0.5);
    EXPECT_GT(engine->GetTime().GameClock(), clock + 0.4) << "game time runs in the restarted game";
}

std::string Named(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

std::vector<std::string> Games() {
    std::vector<std::string> games;
    for (const GameRecord& g : GameRecords()) games.push_back(g.name);
    return games;
}

INSTANTIATE_TEST_SUITE_P(Games, RestartFromPause, ::testing::ValuesIn(Games()), Named);

}  // namespace
}  // namespace pel::test
