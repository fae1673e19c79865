// Vado Vo's end of a level: the win, the next level, the skip through an interstitial (with an
// ad manager over fake networks), and the mode panel shown only when coming from the menu.
#include <gtest/gtest.h>

#include "platform/services/service_registry.h"
#include "services/ads_manager.h"
#include "tests/games/sortit/sort_it_fixture.h"
#include "tests/services/fake_services.h"

namespace pel::test {
namespace {

constexpr BallColor B = BallColor::Blue;
constexpr BallColor R = BallColor::Red;

class SortItEndTest : public SortItTest {
protected:
    // One move from the win: tube 0's three blues onto tube 1's blue.
    void Win() {
        Arrange({{B, B, B}, {B}, {R, R, R, R}});
        Move(0, 1);
        StepUntilLanded();
        Step();
    }
};

TEST_F(SortItEndTest, WinningStoresTheNextLevelAndShowsTheYouWinPanelOnce) {
    Open(1);
    AudioSource& winSound = *Find("WinSound")->Get<AudioSource>();
    Win();
    EXPECT_TRUE(PanelMenu::IsShown(Panels().panelYouWin));
    EXPECT_TRUE(winSound.IsPlaying());
    EXPECT_EQ(engine->GetPrefs().GetInt(SortIt::kLevelKey), 2);
    EXPECT_TRUE(Logged("[info] You win"));
    EXPECT_EQ(Find("YouWinPanel")->FindDescendant("Card/ScoreLine")->Get<Label>()->Text(), "Level 2 solved!");

    TubeAt(1).OnPointerDown();
    TubeAt(3).OnPointerDown();
    EXPECT_EQ(SortItBall::animationsCount, 0) << "the board is closed while the panel is up";

    // Leaving through the main menu keeps the raised level.
    TapEntity(*Find("YouWinPanel")->FindDescendant("Card/MainMenuButton"));
    Step();
    EXPECT_EQ(engine->ActiveSceneIndex(), 0);
    EXPECT_EQ(engine->GetPrefs().GetInt(SortIt::kLevelKey), 2);
}

TEST_F(SortItEndTest, AStoredNegativeLevelIsRaisedFromZero) {
    Open(-4);
    Arrange({{B, B, B}, {B}, {R, R, R, R}});
    Move(0, 1);
    StepUntilLanded();
    EXPECT_EQ(engine->GetPrefs().GetInt(SortIt::kLevelKey), 1);
}

TEST_F(SortItEndTest, TheNextLevelButtonDealsTheNextLevelInStandardModeWithoutTheModePanel) {
    Open(1, true);
    ASSERT_TRUE(PanelMenu::IsShown(Panels().panelMode));
    TapEntity(Game().arcadeButton->GetEntity());
    ASSERT_TRUE(Game().AnyTube);
    Win();
    TapButton("NextButton");
    Step();
    EXPECT_EQ(Game().Level(), 2);
    EXPECT_EQ(Game().levelText->Text(), "Level 3");
    EXPECT_EQ(Game().tubes.size(), 8u);
    EXPECT_FALSE(Game().AnyTube);
    EXPECT_FALSE(PanelMenu::IsShown(Panels().panelMode));
    EXPECT_FALSE(PanelMenu::IsShown(Panels().panelYouWin));
    EXPECT_TRUE(Game().UndosList.empty());
}

struct ModeCase {
    const char* name;
    bool fromMenu;
    bool arcadeButton;  // which button to press when the panel is up
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
class ModePanel : public SortItEndTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModePanel, ShownOnlyWhenOpenedFromTheMenuAndItsButtonsSetTheMode) {
    const ModeCase& c = GetParam();
    Open(0, c.fromMenu);
    EXPECT_EQ(PanelMenu::IsShown(Panels().panelMode), c.fromMenu);
    EXPECT_FALSE(Game().AnyTube) << "standard until a button says otherwise";
    if (!c.fromMenu) return;
    TapEntity((c.arcadeButton ? Game().arcadeButton : Game().standardButton)->GetEntity());
    EXPECT_FALSE(PanelMenu::IsShown(Panels().panelMode));
    EXPECT_EQ(Game().AnyTube, c.arcadeButton);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModePanel,
                         ::testing::Values(ModeCase{"not_from_the_menu", false, false},
                                           ModeCase{"standard", true, false}, ModeCase{"arcade", true, true}),
                         [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

// Skipping ----------------------------------------------------------------------------------

class SortItSkipTest : public SortItTest {
protected:
    // Boots with fake ad networks and an ad manager on them, then opens the game at `level`.
    void OpenWithAds(int level) {
        Start(Scenes(), 0);
        auto& registry = ServiceRegistry::Of(*engine);
        auto p = std::make_unique<FakePrimaryAds>(calls);
        primary = p.get();
        registry.SetPrimaryAds(std::move(p));
        registry.SetSecondaryAds(std::make_unique<FakeSecondaryAds>(calls));
        registry.SetHost(std::make_unique<FakeHost>(calls));
        AdsManager::appRun.mobilePlatform = AdsManager::MobilePlatform::GooglePlay;
        engine->CreateEntity("AdsManager").Add<AdsManager>();
        engine->GetPrefs().SetInt(SortIt::kLevelKey, level);
        PanelMenu::appRun.startedFromMenu = false;
        engine->LoadSceneNow(kScene);
        Step();
    }
    // The primary network has an interstitial loaded.
    void AdReady() {
        primary->initialized = true;
        AdsManager::Instance->OnPrimaryAdsAdLoaded(AdsManager::Instance->PrimaryInterstitialId);
    }
    int Shows() { return static_cast<int>(calls.Starting("primary.Show").size()); }

    CallLog calls;
    FakePrimaryAds* primary = nullptr;
};

TEST_F(SortItSkipTest, ASkipThatShowsAnAdReloadsTheSceneAtTheNextLevel) {
    OpenWithAds(3);  // nine tubes, seven full
    AdReady();
    const Ref<SortIt> before = Game();  // empties when the reload ends this scene
    Move(0, 8);  // something to lose with the reload
    StepUntilLanded();
    Game().OnSkipLevelButtonPressed();
    EXPECT_EQ(Shows(), 1);
    EXPECT_TRUE(Logged("[info] Level skipped"));
    EXPECT_EQ(engine->GetPrefs().GetInt(SortIt::kLevelKey), 4);
    EXPECT_TRUE(engine->SceneLoadPending());
    // The interstitial's end, whenever it comes, only stamps the time of the last ad.
    ASSERT_TRUE(AdsManager::appRun.OnInterstitialFinish);
    PanelMenu::appRun.previousAdTime = UtcTime::MinValue();
    AdsManager::appRun.OnInterstitialFinish();
    EXPECT_EQ(PanelMenu::appRun.previousAdTime, engine->GetTime().UtcNow());

    Step();
    ASSERT_TRUE(SortIt::Instance);
    EXPECT_FALSE(before) << "a new scene: the old controller is gone";
    EXPECT_EQ(Game().levelText->Text(), "Level 5");
    EXPECT_EQ(static_cast<int>(Game().tubes.size()), SortIt::LevelShape(4).tubes);
    EXPECT_TRUE(Game().UndosList.empty());
}

TEST_F(SortItSkipTest, ASkipThatShowsNoAdChangesNothing) {
    OpenWithAds(3);
    const Ref<SortIt> before = Game();  // lives on while the scene does
    const Board board = Colors();
    AdsManager::appRun.OnInterstitialFinish = nullptr;
    TapButton("SkipButton");
    Step(3);
    EXPECT_TRUE(AdsManager::appRun.OnInterstitialFinish) << "the button asked the ad manager";
    EXPECT_EQ(Shows(), 0);
    EXPECT_FALSE(Logged("Level skipped"));
    EXPECT_EQ(engine->GetPrefs().GetInt(SortIt::kLevelKey), 3);
    EXPECT_TRUE(before) << "no reload";
    EXPECT_EQ(&Game(), before.Get());
    EXPECT_EQ(Colors(), board);
    EXPECT_EQ(Game().levelText->Text(), "Level 4");
}

TEST_F(SortItTest, WithoutAnAdManagerTheSkipButtonDoesNothing) {
    Open(3);
    const Ref<SortIt> before = Game();
    TapButton("SkipButton");
    Step(3);
    EXPECT_EQ(engine->GetPrefs().GetInt(SortIt::kLevelKey), 3);
    EXPECT_TRUE(before) << "no reload";
}

}  // namespace
}  // namespace pel::test
