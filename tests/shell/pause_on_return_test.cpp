// Pause on return: the app going to the background during play brings the player back to the
// pause panel (as the pause button would); an advert or dialog holding the game does not, nor
// does a scene without a pause button or with another panel up.
#include "shell/game_panels.h"

#include <functional>
#include <string>

#include "games/lumberman/lumberman.h"
#include "platform/ui/ui_rect.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

GamePanels built;

BuildList KitScenes(bool pauseOnMenu) {
    BuildList l;
    l.Add({0, "Menu", "scenes/Menu", [](SceneBuilder& s) { s.Create("MenuMarker"); }});
    l.Add({1, "Kit", "scenes/Kit", [pauseOnMenu](SceneBuilder& s) {
               GamePanelsSetup setup;
               setup.title = "Kit";
               setup.tutorial.enabled = true;
               setup.tutorial.text = "Tap to play.";
               setup.pauseOnMenu = pauseOnMenu;
               built = BuildGamePanels(s, setup);
           }});
    return l;
}

class PauseOnReturn : public Headless {
protected:
    void StartKit(bool pauseOnMenu = true) {
        built = {};
        Start(KitScenes(pauseOnMenu), 1);
        Step(3);
    }
    void App(AppEvent::Type type) {
        AppEvent e;
        e.type = type;
        backend.Queue(e);
        Step();
    }
    // Minimised (or focus lost) for a while, then back.
    void AwayAndBack() {
        App(AppEvent::Type::Background);
        Step(30);
        App(AppEvent::Type::Foreground);
        Step();
    }
    bool PauseShown() const { return built.pausePanel->ActiveSelf(); }
    float TimeScale() { return engine->GetTime().TimeScale(); }
    FakeServices services;
};

TEST_F(PauseOnReturn, BackgroundDuringPlayOpensThePausePanelAndStopsTime) {
    StartKit();
    ASSERT_FALSE(PauseShown());
    ASSERT_FLOAT_EQ(TimeScale(), 1.f);
    AwayAndBack();
    EXPECT_TRUE(PauseShown());
    EXPECT_FLOAT_EQ(TimeScale(), 0.f);
    // Resume works as after a press of the pause button.
    glm::vec2 c = built.resumeButton->GetEntity().Get<UiRect>()->ScreenRect().Center();
    Tap(c.x, c.y);
    EXPECT_FALSE(PauseShown());
    EXPECT_FLOAT_EQ(TimeScale(), 1.f);
}

TEST_F(PauseOnReturn, WithoutPauseOnMenuThePanelOpensAndTimeRuns) {
    StartKit(false);
    AwayAndBack();
    EXPECT_TRUE(PauseShown());
    EXPECT_FLOAT_EQ(TimeScale(), 1.f);
}

// Situations in which coming back leaves the scene as it was.
struct Case {
    const char* name;
    std::function<void()> run;
};

TEST_F(PauseOnReturn, NoPausePanelWhenTheGameWasNotBeingPlayedOrWasHeldByAnOverlay) {
    const Case cases[] = {
        {"an advert shown and closed", [this] {
             engine->PushOverlayHold();
             Step(30);
             engine->PopOverlayHold();
             Step();
         }},
        {"the app away while an advert is up, then the advert closed", [this] {
             engine->PushOverlayHold();
             Step();
             AwayAndBack();
             engine->PopOverlayHold();
             Step();
         }},
        {"the tutorial up", [this] {
             built.tutorialPanel->SetActive(true);
             Step();
             AwayAndBack();
         }},
        {"the game-over panel up", [this] {
             built.gameOverPanel->SetActive(true);
             Step();
             AwayAndBack();
         }},
        {"the pause button hidden by the game", [this] {
             built.pauseButton->GetEntity().SetActive(false);
             AwayAndBack();
         }},
        {"a panel controller without a pause button", [this] {
             built.panelMenu->menuButton.Reset();
             AwayAndBack();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartKit();
        c.run();
        EXPECT_FALSE(PauseShown());
        EXPECT_FLOAT_EQ(TimeScale(), 1.f);
    }
}

TEST_F(PauseOnReturn, AnAlreadyOpenPausePanelStaysOpenAndNothingElseOpens) {
    StartKit();
    glm::vec2 c = built.pauseButton->GetEntity().Get<UiRect>()->ScreenRect().Center();
    Tap(c.x, c.y);
    ASSERT_TRUE(PauseShown());
    AwayAndBack();
    EXPECT_TRUE(PauseShown());
    EXPECT_FALSE(built.tutorialPanel->ActiveSelf());
    EXPECT_FLOAT_EQ(TimeScale(), 0.f);
}

// The real program: the menu has no pause panel to open; Lumberman entered from its tile shows
// the house advert first, and closing it is not a return from the background.
class PauseOnReturnInTheProduct : public Headless {
protected:
    void App(AppEvent::Type type) {
        AppEvent e;
        e.type = type;
        backend.Queue(e);
        Step();
    }
    void TapEntity(Entity* e) {
        ASSERT_NE(e, nullptr);
        glm::vec2 c = e->Get<UiRect>()->ScreenRect().Center();
        Tap(c.x, c.y);
    }
};

TEST_F(PauseOnReturnInTheProduct, MenuStaysAsItWasAndAnAdvertClosingIsNoReturn) {
    Start(0);
    StepSeconds(2.0);  // the advert networks have loaded by now
    App(AppEvent::Type::Background);
    App(AppEvent::Type::Foreground);
    EXPECT_EQ(engine->ActiveSceneIndex(), 0);
    EXPECT_FALSE(Find("SettingsPanel")->ActiveSelf());
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.f);

    Lumberman::shownLumberManTutorial = true;  // straight into play once the advert is gone
    TapEntity(Find("Tile_Lumberman"));
    Step(2);
    ASSERT_EQ(engine->ActiveSceneIndex(), 1);
    Entity* advert = Find("AdvertOverlay");
    ASSERT_TRUE(advert && advert->ActiveInHierarchy()) << "the interstitial is up";
    StepSeconds(5.5);  // its countdown
    TapEntity(advert->FindChild("Close"));
    Step(2);
    ASSERT_FALSE(engine->InBackground());
    Entity* pause = Find("PausePanel");
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->ActiveSelf());
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.f);

    // A real trip to the background during play does pause.
    App(AppEvent::Type::Background);
    App(AppEvent::Type::Foreground);
    EXPECT_TRUE(pause->ActiveSelf());
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 0.f);
}

}  // namespace
}  // namespace pel::test
