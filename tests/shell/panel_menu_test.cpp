// The in-game panel controller: the per-run flags, interstitial pacing, pause and resume,
// restart / new game / main menu, store links and the pointer-over-interface test.
#include "shell/panel_menu.h"

#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "shell/mini_game_button.h"
#include "shell/music_manager.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

// What the game scene's components saw on create, before PanelMenu's start cleared the flags.
struct SeenOnCreate {
    bool isRestart;
    bool startedFromMenu;
};
// One entry for each load of a scene with a FlagProbe, newest last, so seen.back() describes the
// latest load.
std::vector<SeenOnCreate> seen;

class FlagProbe : public Component {
public:
    void OnCreate() override { seen.push_back({PanelMenu::appRun.isRestart, PanelMenu::appRun.startedFromMenu}); }
};

// Returns the Button so that callers can hand it to a PanelMenu field or reach its entity. Buttons
// on a panel are 120 high and their centres 200 apart, which leaves a gap of 80 between
// neighbours.
Button& MakeButton(SceneBuilder& s, Entity& canvas, const char* name, glm::vec2 at) {
    auto& e = s.Create(name, &canvas);
    e.Add<UiRect>().SetCentered({200.f, 120.f}, at);
    e.Add<Image>();
    return e.Add<Button>();
}

// Scene 0: a menu with one game button. Scene 1: a game with every panel and button set.
// Scene 2: a game whose panel controller has nothing set at all.
BuildList PanelScenes(bool pauseOnMenu = true) {
    BuildList l;
    l.Add({0, "Menu", "scenes/Menu", [](SceneBuilder& s) {
               auto& canvas = s.Create("Canvas");
               canvas.Add<Canvas>();
               s.Create("EventSystem").Add<EventSystem>();
               auto& b = MakeButton(s, canvas, "PlayGame", {0.f, 0.f});
               // Must match the index of the Game scene below, since this is the scene the button
               // loads.
               b.GetEntity().Add<MiniGameButton>().miniGameIndex = 1;
           }});
    // pauseOnMenu is captured by value because this function runs again at each load, long after
    // PanelScenes has returned.
    l.Add({1, "Game", "scenes/Game", [pauseOnMenu](SceneBuilder& s) {
               auto& canvas = s.Create("Canvas");
               canvas.Add<Canvas>();
               s.Create("EventSystem").Add<EventSystem>();
               auto& pause = s.Create("PausePanel", &canvas);
               // Panels are closed while the scene is being built, so buttons on them do not start
               // until a test opens the panel.
               pause.SetActive(false);
               auto& over = s.Create("GameOverPanel", &canvas);
               over.SetActive(false);
               auto& tutorial = s.Create("TutorialPanel", &canvas);
               tutorial.SetActive(false);
               auto& menuButton = MakeButton(s, canvas, "MenuButton", {400.f, 800.f});
               auto& resume = MakeButton(s, pause, "Resume", {0.f, 200.f});
               auto& restart = MakeButton(s, pause, "Restart", {0.f, 0.f});
               auto& mainMenu = MakeButton(s, pause, "MainMenu", {0.f, -200.f});
               auto& overRestart = MakeButton(s, over, "OverRestart", {0.f, 0.f});
               auto& newGame = MakeButton(s, over, "NewGame", {0.f, -200.f});
               auto& rate = MakeButton(s, over, "RateUs", {0.f, -400.f});
               auto& more = MakeButton(s, over, "MoreGames", {0.f, -600.f});
               auto& ok = MakeButton(s, tutorial, "TutorialOk", {0.f, 0.f});
               auto& pm = s.Create("PanelMenu").Add<PanelMenu>();
               pm.panelMenu = pause;
               pm.panelGameOver = over;
               pm.panelTutorial = tutorial;
               pm.menuButton = menuButton;
               pm.tutorialOkButton = ok;
               pm.resumeButtons = {resume};
               // Two buttons on different panels share one handler, so a restart from the pause
               // panel and one from the game-over panel must behave alike.
               pm.restartButtons = {restart, overRestart};
               pm.mainMenuButtons = {mainMenu};
               pm.newGameButtons = {newGame};
               pm.rateUsButtons = {rate};
               pm.moreGamesButtons = {more};
               pm.pauseOnMenu = pauseOnMenu;
               s.Create("Probe").Add<FlagProbe>();
           }});
    l.Add({2, "Bare", "scenes/Bare", [](SceneBuilder& s) {
               auto& pm = s.Create("PanelMenu").Add<PanelMenu>();
               // Wiring has to skip this slot; using it as a button would fail at scene start.
               pm.restartButtons = {Ref<Button>()};  // an empty slot in an array
               s.Create("Probe").Add<FlagProbe>();
           }});
    return l;
}

class PanelMenuTest : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        seen.clear();
    }
    void StartScenes(int scene = 0, bool pauseOnMenu = true) {
        Start(PanelScenes(pauseOnMenu), scene);
        Step();
    }
    // Calls the button's listeners directly, without a pointer or hit testing. A failed ASSERT
    // leaves only this helper, so the calling test still runs on.
    void Click(const char* name) {
        Entity* e = Find(name);
        ASSERT_NE(e, nullptr) << name;
        // Also fails when a parent panel is closed, so tests must open the panel that holds the
        // button first.
        ASSERT_TRUE(e->ActiveInHierarchy()) << name << " is not on screen";
        e->Get<Button>()->Click();
    }
    // Clicks and runs the frame that carries out a scene load the click asked for.
    void ClickAndLoad(const char* name) {
        Click(name);
        // This frame loads the scene and runs its create step. PanelMenu starts one frame later,
        // so the flags can still be read here and need another Step to be cleared.
        Step();
    }
    // Looked up on each call because a reload replaces the component, and a kept pointer would
    // refer to the old scene.
    PanelMenu* Panels() { return Find("PanelMenu")->Get<PanelMenu>(); }
    // The UTC time the next frame will read (so a test can place an instant relative to the
    // scene load that frame carries out).
    UtcTime UtcNextFrame() {
        // Moves the real clock forward by one frame, reads UTC, then puts the clock back, so the
        // engine sees no jump in time.
        auto& t = engine->GetTime();
        double r = t.RealTimeSinceStart();
        t.SetRealTime(r + kDt);
        UtcTime next = t.UtcNow();
        t.SetRealTime(r);
        return next;
    }
    FakeServices services;
};

TEST_F(PanelMenuTest, FlagsFollowTheTableThroughAWholeRun) {
    StartScenes();
    // App start.
    EXPECT_TRUE(PanelMenu::appRun.startedFromMenu);
    EXPECT_FALSE(PanelMenu::appRun.isRestart);

    struct Row {
        const char* action;     // a button to click, in the scene on screen
        bool createRestart;     // what the new scene's on create sees
        bool createFromMenu;
        bool offered;           // an interstitial was offered on that create
    };
    // All within a minute of the interstitial that finished on entering the game.
    const Row rows[] = {
        {"PlayGame", false, true, true},    // menu game button
        {"Restart", true, false, false},    // restart from the pause menu
        {"NewGame", false, false, false},   // new game from the game-over panel
        {"OverRestart", true, false, false},
    };
    for (const Row& row : rows) {
        // The fake's counter keeps growing, so each row compares the difference. PlayGame takes it
        // from 0 to 1, and Restart must then leave it at 1.
        size_t offers = services.offers;
        // Compared as std::string because comparing two const char pointers would test addresses,
        // not text.
        if (std::string(row.action) != "PlayGame") {
            // Open the panel that holds the button.
            Entity* b = Find(row.action);
            // Needed for each row, since every reload builds the scene again with its panels
            // closed.
            b->Parent()->SetActive(true);
        }
        ClickAndLoad(row.action);
        ASSERT_FALSE(seen.empty()) << row.action;
        EXPECT_EQ(seen.back().isRestart, row.createRestart) << row.action;
        EXPECT_EQ(seen.back().startedFromMenu, row.createFromMenu) << row.action;
        EXPECT_EQ(services.offers - offers, row.offered ? 1u : 0u) << row.action;
        // Runs the finish callback, which stamps previousAdTime. The later rows come only a few
        // frames after it, well inside the sixty seconds, so they expect no offer.
        if (row.offered) services.FinishInterstitial();
        Step();  // the game scene's PanelMenu starts and clears both
        EXPECT_FALSE(PanelMenu::appRun.isRestart) << row.action;
        EXPECT_FALSE(PanelMenu::appRun.startedFromMenu) << row.action;
    }
    // Main menu leaves both as they were.
    PanelMenu::appRun.isRestart = true;
    Find("PausePanel")->SetActive(true);
    ClickAndLoad("MainMenu");
    EXPECT_EQ(engine->ActiveSceneIndex(), 0);
    EXPECT_TRUE(PanelMenu::appRun.isRestart);
    EXPECT_FALSE(PanelMenu::appRun.startedFromMenu);
    Step();  // the menu's buttons are wired on their start
    // A menu game button sets startedFromMenu and leaves isRestart.
    ClickAndLoad("PlayGame");
    EXPECT_TRUE(seen.back().startedFromMenu);
    // The true set before MainMenu is still there: the menu scene has no PanelMenu to clear it,
    // and the new game's PanelMenu has not started yet.
    EXPECT_TRUE(seen.back().isRestart);
}

TEST_F(PanelMenuTest, RestartOffersAnAdOnlyMoreThanSixtySecondsAfterTheLastOneFinished) {
    StartScenes(1);
    // Lets PanelMenu start and clear startedFromMenu, which is true at app start. Left set, it
    // could cause an offer whatever the elapsed time.
    Step();
    struct Case {
        double secondsSinceFinish;
        bool offered;
    };
    // The limit is strict: exactly 60.0 seconds gives no offer, while 60.5 does. The expected
    // results alternate, so an answer left over from the previous case would fail.
    for (Case c : {Case{60.0, false}, Case{60.5, true}, Case{10.0, false}, Case{3600.0, true}}) {
        services.offers = 0;
        // Measured from the frame that carries out the load, because that is when the time is
        // compared. Measured from the current frame, the 60.0 case would be one frame over the
        // limit and wrongly get an offer.
        PanelMenu::appRun.previousAdTime = UtcNextFrame().AddSeconds(-c.secondsSinceFinish);
        Panels()->RestartPressed();
        Step();
        EXPECT_EQ(services.offers, c.offered ? 1u : 0u) << c.secondsSinceFinish << " s";
        // Lets the reloaded PanelMenu start and wire itself before the next case.
        Step();
    }
}

TEST_F(PanelMenuTest, EnteringFromTheMenuAlwaysOffersAnAd) {
    StartScenes(0);
    // Ten seconds is too soon for a restart to get an offer, so an offer here can only come from
    // entering through the menu.
    PanelMenu::appRun.previousAdTime = UtcNextFrame().AddSeconds(-10.0);
    ClickAndLoad("PlayGame");
    EXPECT_EQ(services.offers, 1u);
    EXPECT_TRUE(services.onFinish) << "the finish callback was handed over with the offer";
}

TEST_F(PanelMenuTest, EveryRestartOffersAnAdWhileNoInterstitialEverFinished) {
    StartScenes(1);
    // MinValue stands for no interstitial finished yet. The time since then is far more than sixty
    // seconds, so the ordinary comparison allows an offer.
    EXPECT_EQ(PanelMenu::appRun.previousAdTime, UtcTime::MinValue());
    for (int i = 0; i < 3; ++i) {
        services.offers = 0;
        Panels()->RestartPressed();
        Step(2);
        EXPECT_EQ(services.offers, 1u) << "restart " << i;
    }
    // Offered and refused: the time does not move.
    EXPECT_EQ(PanelMenu::appRun.previousAdTime, UtcTime::MinValue());
}

TEST_F(PanelMenuTest, FinishedInterstitialStampsTheTimeEvenAfterItsSceneIsGone) {
    StartScenes(0);
    ClickAndLoad("PlayGame");
    ASSERT_TRUE(services.onFinish);
    Find("PausePanel")->SetActive(true);
    ClickAndLoad("MainMenu");  // the scene that registered the callback is gone
    // Moves the clock on, so a time stamped when the advert was offered would differ from one
    // stamped when it finished.
    Step(30);
    // The PanelMenu that handed over this callback is destroyed by now, so the callback must work
    // without it.
    services.FinishInterstitial();
    EXPECT_EQ(PanelMenu::appRun.previousAdTime, engine->GetTime().UtcNow());
}

TEST_F(PanelMenuTest, WithoutAnAdManagerNoAdIsOfferedAndNoCallbackIsSet) {
    // Set before the scenes start, because a game scene looks for the ad manager as it loads.
    services.adsPresent = false;
    StartScenes(0);
    ClickAndLoad("PlayGame");
    EXPECT_EQ(services.offers, 0u);
    EXPECT_FALSE(services.onFinish);
}

TEST_F(PanelMenuTest, PauseAndResumeWithAndWithoutPauseOnMenu) {
    for (bool pauseOnMenu : {true, false}) {
        StartScenes(1, pauseOnMenu);
        Step();
        Click("MenuButton");
        EXPECT_TRUE(Find("PausePanel")->ActiveSelf());
        EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), pauseOnMenu ? 0.f : 1.f);
        Click("Resume");
        EXPECT_FALSE(Find("PausePanel")->ActiveSelf());
        EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.f);
        if (!pauseOnMenu) {
            // Resume does not touch the time scale either.
            engine->GetTime().SetTimeScale(0.5f);
            // The scale of 0.5 set above differs from both the paused 0 and the normal 1, so a
            // write by either handler would show.
            Click("MenuButton");
            Click("Resume");
            EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 0.5f);
        }
    }
}

TEST_F(PanelMenuTest, RestartAndMainMenuFromThePausedMenuBothRunAtNormalSpeed) {
    StartScenes(1);
    Step();
    Click("MenuButton");
    ASSERT_FLOAT_EQ(engine->GetTime().TimeScale(), 0.f);
    // The scene is reloaded while time stands still, so the load must not depend on scaled time.
    ClickAndLoad("Restart");
    EXPECT_EQ(engine->ActiveSceneIndex(), 1);
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.f) << "the restart itself, with no game to set it";
    Step();
    Click("MenuButton");
    ClickAndLoad("MainMenu");
    EXPECT_EQ(engine->ActiveSceneIndex(), 0);
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.f);
}

TEST_F(PanelMenuTest, NewGameReloadsWithoutTheRestartFlag) {
    StartScenes(1);
    Step();
    // Opened by hand, since this scene has no game that could end and show it.
    Find("GameOverPanel")->SetActive(true);
    ClickAndLoad("NewGame");
    EXPECT_EQ(engine->ActiveSceneIndex(), 1);
    EXPECT_FALSE(seen.back().isRestart);
    EXPECT_FALSE(Find("GameOverPanel")->ActiveSelf()) << "a fresh scene";
}

TEST_F(PanelMenuTest, MainMenuEndsTheMusicManagerBeforeTheMenuLoads) {
    StartScenes(1);
    // Added to the running engine instead of the scene's builder, so reloading scene 1 does not
    // create a second one.
    auto& music = engine->CreateEntity("Music");
    music.Add<MusicManager>();
    Step();
    // A Ref turns false once its entity is destroyed, so it can be tested afterwards where a plain
    // pointer would dangle.
    Ref<Entity> musicRef = music;
    engine->LoadScene(1);
    Step(2);
    EXPECT_TRUE(musicRef) << "survives a restart";
    Click("MenuButton");
    // Click is used instead of ClickAndLoad so that the checks fall between the handler and the
    // frame that loads the menu.
    Click("MainMenu");
    EXPECT_FALSE(musicRef) << "destroyed by the handler, before the load";
    EXPECT_FALSE(MusicManager::Instance);
    Step();
    EXPECT_EQ(engine->ActiveSceneIndex(), 0);
}

TEST_F(PanelMenuTest, TutorialOkClosesTheTutorial) {
    StartScenes(1);
    Step();
    Find("TutorialPanel")->SetActive(true);
    Click("TutorialOk");
    EXPECT_FALSE(Find("TutorialPanel")->ActiveSelf());
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.f);
}

TEST_F(PanelMenuTest, ASceneWithNothingSetStartsAndReportsPlay) {
    StartScenes(2);
    Step(3);
    // Covers the unset panels and buttons as well as the empty slot in restartButtons.
    EXPECT_FALSE(Logged("[error]"));
    EXPECT_FALSE(PanelMenu::appRun.startedFromMenu);
    ASSERT_FALSE(services.events.empty());
    // Play events carry the scene's name, whereas the menu's Selected events carry its path.
    EXPECT_EQ(services.events.back(), "Play_Bare") << "the scene's name";
}

TEST_F(PanelMenuTest, StartSetsTheFrameRateToTheDisplayRefreshRate) {
    // Set before the scene starts, because PanelMenu reads the rate when it starts.
    backend.SetRefreshRate(90);
    StartScenes(1);
    Step();
    EXPECT_EQ(engine->GetTime().TargetFrameRate(), 90);
}

TEST_F(PanelMenuTest, GameButtonsAlsoPlayTheClick) {
    StartScenes(1);
    // Buttons on closed panels get their click sound when the panel first opens.
    Find("PausePanel")->SetActive(true);
    Find("TutorialPanel")->SetActive(true);
    // Buttons on the panels just opened start in this frame and add their click listener; counting
    // before it would be too early.
    Step();
    for (const char* name : {"MenuButton", "Resume", "TutorialOk"}) {
        auto* button = Find(name)->Get<Button>();
        EXPECT_EQ(button->ListenerCount(), 2u) << name << ": the handler and the click sound";
    }
}

TEST_F(PanelMenuTest, StoreLinksAndTheirEventsForEachStoreBuild) {
    struct Case {
        StoreBuild build;
        const char* rate;
        const char* more;
    };
    const Case cases[] = {
        {StoreBuild::GooglePlay, "market://details?id=com.brintago.pelmorix", "market://search?q=pub:Brintago"},
        {StoreBuild::Amazon, "amzn://apps/android?p=com.brintago.pelmorix",
         "amzn://apps/android?p=com.brintago.pelmorix&showAll=1"},
        {StoreBuild::China, "market://details?id=com.brintago.pelmorix", "market://search?q=pub:Brintago"},
    };
    StartScenes(1);
    Step();
    Find("GameOverPanel")->SetActive(true);
    for (const Case& c : cases) {
        // The store build is looked up at each click, so one running scene serves all three cases
        // without a reload.
        services.build = c.build;
        backend.openedUrls.clear();
        services.events.clear();
        Click("RateUs");
        Click("MoreGames");
        ASSERT_EQ(backend.openedUrls.size(), 2u);
        EXPECT_EQ(backend.openedUrls[0], c.rate);
        EXPECT_EQ(backend.openedUrls[1], c.more);
        EXPECT_EQ(services.events, (std::vector<std::string>{"RateUsPressed", "MoreGamesPressed"}));
    }
    EXPECT_EQ(engine->ActiveSceneIndex(), 1) << "the game goes on";
}

TEST_F(PanelMenuTest, LinksOpenWithoutAnalytics) {
    services.analyticsPresent = false;
    StartScenes(1);
    Step();
    // Called on the class with just the engine, so the link does not depend on a panel or button.
    PanelMenu::ShowRateUs(*engine);
    EXPECT_EQ(backend.openedUrls.size(), 1u);
    EXPECT_TRUE(services.events.empty());
}

TEST_F(PanelMenuTest, PointerOverUiAnswersForAClickAsForATap) {
    StartScenes(1);
    Step();
    const glm::vec2 over = Find("MenuButton")->Get<UiRect>()->ScreenRect().Center();
    const glm::vec2 away{10.f, 10.f};
    // Queues one mouse event and runs the frame that delivers it, so the event system has handled
    // it before the next check.
    auto mouse = [&](AppEvent::Type type, glm::vec2 at) {
        AppEvent e;
        e.type = type;
        e.position = at;
        backend.Queue(e);
        Step();
    };
    // Pressed over the button and let go elsewhere (no click), then pressed away from it.
    struct Case {
        bool useMouse;
        glm::vec2 at;
        bool expected;
        const char* what;
    };
    for (const Case& c : {Case{true, over, true, "a mouse button down over the button"},
                          Case{true, away, false, "a mouse button down away from every element"},
                          Case{false, over, true, "a touch over the button"},
                          Case{false, away, false, "a touch away from every element"}}) {
        if (c.useMouse) mouse(AppEvent::Type::MouseDown, c.at);
        else {
            Press(c.at.x, c.at.y);
            Step();
        }
        // Asked while the button or finger is still down, before the release below ends the press.
        EXPECT_EQ(PanelMenu::IsPointerOverUI(*engine), c.expected) << c.what;
        // Letting go away from the button means that no click results; otherwise MenuButton would
        // open the pause panel and change what the later cases hit.
        if (c.useMouse) mouse(AppEvent::Type::MouseUp, away);
        else {
            Release(away.x, away.y);
            Step();
        }
        // One more frame, so the released pointer does not affect the next case.
        Step();
    }
    EXPECT_FALSE(PanelMenu::IsShown(Panels()->panelMenu)) << "nothing was clicked";
}

}  // namespace
}  // namespace pel::test
