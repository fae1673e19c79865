// The main menu: game tiles, leaderboard buttons, the settings panel and its switches, the
// back key, and the hook where the persistent services join the menu.
#include "shell/menu_scene.h"

#include "app/game_records.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"
#include "shell/audio_settings.h"
#include "shell/button_leaderboard_menu.h"
#include "shell/mini_game_button.h"
#include "shell/panel_menu.h"
#include "shell/sound_manager.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

std::vector<bool> fromMenuOnCreate;
class FromMenuProbe : public Component {
public:
    void OnCreate() override { fromMenuOnCreate.push_back(PanelMenu::appRun.startedFromMenu); }
};

// The games with a big tile on the menu.
std::vector<const GameRecord*> MenuGames() { return GamesInRow(GameRecords(), MenuRow::Games); }

// The real menu, with a stand-in scene at every index of a game with a big tile.
BuildList MenuWithGames() {
    BuildList l;
    l.Add(MenuScene(GameRecords()));
    for (const GameRecord* g : MenuGames())
        l.Add({g->sceneIndex, g->tile.label, "scenes/" + g->tile.label,
               [](SceneBuilder& s) { s.Create("Probe").Add<FromMenuProbe>(); }});
    return l;
}

class MenuTest : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        fromMenuOnCreate.clear();
    }
    void StartMenu() {
        Start(MenuWithGames(), 0);
        Step(2);
    }
    // A missing entity is recorded as a failure and gives the origin. ASSERT_NE cannot be used
    // here because it returns without a value, so the null is handled by hand.
    glm::vec2 Center(const char* name) {
        Entity* e = Find(name);
        EXPECT_NE(e, nullptr) << name;
        return e ? e->Get<UiRect>()->ScreenRect().Center() : glm::vec2(0.f);
    }
    // Sends a tap to the middle of the element instead of calling its handler, so hit testing
    // decides which element receives it.
    void TapOn(const char* name) {
        glm::vec2 c = Center(name);
        Tap(c.x, c.y);
    }
    bool Shown(const char* name) { return Find(name) && Find(name)->ActiveInHierarchy(); }
    // Built with the fixture, so the fakes exist before SetUp and before a test starts the engine.
    FakeServices services;
};

TEST_F(MenuTest, ATilePerGameInTheBuildListWithItsLeaderboardButton) {
    StartMenu();
    for (const GameRecord* g : MenuGames()) {
        Entity* tile = Find("Tile_" + g->tile.label);
        ASSERT_NE(tile, nullptr) << g->tile.label;
        EXPECT_EQ(tile->Get<MiniGameButton>()->miniGameIndex, g->sceneIndex);
        Entity* board = tile->FindChild("LeaderboardButton");
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->Get<ButtonLeaderboardMenu>()->gameId, g->leaderboard);
        Entity* name = tile->FindDescendant("Body/Face/Name");
        EXPECT_EQ(name->Get<Label>()->Text(), g->tile.label);
    }
    // A record whose scene is not in the build list shows no tile.
    BuildList menuOnly;
    menuOnly.Add(MenuScene(GameRecords()));
    Start(std::move(menuOnly), 0);
    Step();
    for (const GameRecord& g : GameRecords()) EXPECT_EQ(Find("Tile_" + g.tile.label), nullptr);
}

TEST_F(MenuTest, TappingATileClicksReportsThePathAndLoadsTheGameFromTheMenu) {
    StartMenu();
    const GameRecord& game = *MenuGames().front();
    // This pointer is used again after the scene has changed, which works only because the sound
    // manager and its source survive the load.
    auto* click = SoundManager::Instance->clickSound.Get();
    ASSERT_FALSE(click->IsPlaying());
    // The flag is already true at app start. Clearing it means that a true seen by the probe must
    // come from the tap.
    PanelMenu::appRun.startedFromMenu = false;
    TapOn(("Tile_" + game.tile.label).c_str());
    EXPECT_EQ(engine->ActiveSceneIndex(), game.sceneIndex);
    ASSERT_EQ(fromMenuOnCreate.size(), 1u);
    EXPECT_TRUE(fromMenuOnCreate[0]) << "set before the load, seen on create";
    EXPECT_TRUE(click->IsPlaying()) << "the click sound plays on (its manager survives)";
    ASSERT_FALSE(services.events.empty());
    EXPECT_EQ(services.events.front(), "Selected_scenes/" + game.tile.label) << "the path, not the name";
}

// A trophy badge opens that game's trophy card and does nothing else: no game, no event, no
// link, no store write.
TEST_F(MenuTest, LeaderboardButtonsOpenOnlyTheTrophyCard) {
    StartMenu();
    for (const GameRecord* g : MenuGames()) {
        std::string path = "Tile_" + g->tile.label + "/LeaderboardButton";
        Entity* board = nullptr;
        // Every tile has a child called LeaderboardButton, so the badge is looked up by its path
        // through the tile's name, under whichever root holds Games.
        for (Entity* e : engine->RootEntities())
            if (!board) board = e->FindDescendant("Games/" + path);
        ASSERT_NE(board, nullptr);
        glm::vec2 c = board->Get<UiRect>()->ScreenRect().Center();
        Tap(c.x, c.y);
        Step();
        ASSERT_TRUE(Shown("TrophyCard")) << g->tile.label;
        EXPECT_EQ(Find("TrophyCard")->FindDescendant("Card/Ribbon/Title")->Get<Label>()->Text(), g->tile.label);
        EXPECT_EQ(engine->ActiveSceneIndex(), 0) << "the tile under it does not open";
        EXPECT_TRUE(services.events.empty());
        EXPECT_TRUE(backend.openedUrls.empty());
        for (const std::string& key : g->storeKeys) EXPECT_FALSE(engine->GetPrefs().HasKey(key)) << "read, not written";
        EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.f);
        // The card must be closed before the next pass, which taps a badge on the menu beneath it.
        TapOn("CloseButton");
        EXPECT_FALSE(Shown("TrophyCard"));
    }
}

TEST_F(MenuTest, SettingsPanelOpensClosesAndOpensAgain) {
    StartMenu();
    EXPECT_FALSE(Shown("SettingsPanel"));
    TapOn("SettingsButton");
    EXPECT_TRUE(Shown("SettingsPanel"));
    TapOn("BackButton");
    EXPECT_FALSE(Shown("SettingsPanel"));
    TapOn("SettingsButton");
    EXPECT_TRUE(Shown("SettingsPanel"));
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.f);
    EXPECT_EQ(engine->ActiveSceneIndex(), 0);
}

TEST_F(MenuTest, SettingsStoreLinksReportAndOpen) {
    StartMenu();
    TapOn("SettingsButton");
    TapOn("RateUsButton");
    TapOn("MoreGamesButton");
    EXPECT_EQ(backend.openedUrls,
              (std::vector<std::string>{"market://details?id=com.brintago.pelmorix", "market://search?q=pub:Brintago"}));
    EXPECT_EQ(services.events, (std::vector<std::string>{"RateUsPressed", "MoreGamesPressed"}));
    EXPECT_TRUE(Shown("SettingsPanel")) << "the app goes on where it was";
}

TEST_F(MenuTest, SoundAndMusicSwitchesAreStoredAndSilenceTheirKind) {
    StartMenu();
    auto& audio = engine->System<AudioSystem>();
    EXPECT_TRUE(audio.SoundEnabled());
    EXPECT_TRUE(audio.MusicEnabled());
    TapOn("SettingsButton");
    TapOn("SoundToggle");
    EXPECT_FALSE(audio.SoundEnabled());
    EXPECT_TRUE(audio.MusicEnabled());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine->GetPrefs().GetInt(AudioSettings::kSoundKey, -1), 0);
    TapOn("MusicToggle");
    EXPECT_FALSE(audio.MusicEnabled());
    EXPECT_EQ(Find("MusicToggle")->FindDescendant("Face/Text")->Get<Label>()->Text(), "OFF");
    // Off means silent, nothing else: the menu music still runs its course (once its theme is
    // made on the worker pool).
    EXPECT_TRUE(StepUntil([&] { return Find("MenuMusic")->Get<AudioSource>()->IsPlaying(); }));

    // A new run starts with the stored switches.
    Restart(0);
    Step();
    EXPECT_FALSE(engine->System<AudioSystem>().SoundEnabled());
    EXPECT_FALSE(engine->System<AudioSystem>().MusicEnabled());
    TapOn("SettingsButton");
    // The switch has to start from the stored 0 for one tap to turn sound on; if it started as on,
    // this tap would turn it off.
    TapOn("SoundToggle");
    EXPECT_TRUE(engine->System<AudioSystem>().SoundEnabled());
}

TEST_F(MenuTest, StoredSwitchValuesOutOfRangeReadAsOn) {
    for (int stored : {7, -1, 2}) {
        StartMenu();
        // Written while the menu is running, then read by the run that Restart begins. Turning a
        // switch off stores 0; 7, -1 and 2 must not count as off.
        engine->GetPrefs().SetInt(AudioSettings::kSoundKey, stored);
        engine->GetPrefs().SetInt(AudioSettings::kMusicKey, stored);
        Restart(0);
        EXPECT_TRUE(engine->System<AudioSystem>().SoundEnabled()) << stored;
        EXPECT_TRUE(engine->System<AudioSystem>().MusicEnabled()) << stored;
    }
}

TEST_F(MenuTest, BackKeyClosesTheCardOnTopThenSettingsThenQuits) {
    StartMenu();
    TapOn("SettingsButton");
    TapOn("ResetProgressRow");
    ASSERT_TRUE(Shown("ResetPanel"));
    KeyTap(Key::Escape);
    EXPECT_FALSE(Shown("ResetPanel"));
    EXPECT_TRUE(Shown("SettingsPanel"));
    KeyTap(Key::Escape);
    EXPECT_FALSE(Shown("SettingsPanel"));
    // One press closes one layer, so the press that closed the settings must not also quit.
    EXPECT_FALSE(engine->QuitRequested());
    KeyTap(Key::Escape);
    EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(MenuTest, TheServicesJoinTheMenuThroughTheHookOnEveryLoad) {
    int calls = 0;
    // Set before StartMenu because building the menu scene is what calls the hook.
    ShellServices().menuServices = [&calls](SceneBuilder& s) {
        ++calls;
        s.Create("ServiceStandIn");
    };
    StartMenu();
    EXPECT_EQ(calls, 1);
    EXPECT_NE(Find("ServiceStandIn"), nullptr);
    TapOn(("Tile_" + MenuGames().front()->tile.label).c_str());
    // Returning from the game builds the menu a second time, so the count goes from 1 to 2.
    engine->LoadScene(0);
    Step();
    EXPECT_EQ(calls, 2);
}

TEST_F(MenuTest, OneSoundManagerAfterManyReturnsToTheMenu) {
    StartMenu();
    Ref<SoundManager> first = SoundManager::Instance;
    for (int i = 0; i < 3; ++i) {
        engine->LoadScene(MenuGames().front()->sceneIndex);
        Step();
        engine->LoadScene(0);
        Step();
    }
    EXPECT_EQ(SoundManager::Instance.Get(), first.Get());
    int managers = 0;
    // Each match adds 1. Counting entities by name finds a leftover duplicate that a check of
    // Instance alone would miss.
    for (Entity* e : engine->RootEntities()) managers += e->Name() == "SoundManager";
    EXPECT_EQ(managers, 1);
}

}  // namespace
}  // namespace pel::test
