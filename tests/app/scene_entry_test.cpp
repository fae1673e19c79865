// Entering a scene finds what its first frames need made: a menu tile held down starts its
// game's sounds and art on the workers (Engine::PrepareScene, from the plan learned at an
// earlier entry), so the load makes no clip itself, makes none twice and rasterises nothing
// new; a restart rasterises nothing new; prepared art the scene does not draw is freed with
// the rest of what it leaves undrawn. On the null device at the window's size, adverts unfilled.
#include <gtest/gtest.h>

#include "app/game_records.h"
#include "platform/audio/sound_library.h"
#include "platform/render/render_assets.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_rect.h"
#include "shell/panel_menu.h"
#include "tests/support/headless.h"

namespace pel::test {
namespace {

constexpr glm::ivec2 kWindow{540, 960};
constexpr int kSettle = static_cast<int>(RenderAssets::kSceneSettleFrames) + 2;

class SceneEntryTest : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        backend.SetScreenSize(kWindow);
        options.adsPrimary = options.adsSecondary = "nofill";
        SoundLibrary::ClearCache();
    }
    void TearDown() override {
        SoundLibrary::ClearCache();
        Headless::TearDown();
    }
    glm::vec2 TileCenter(const GameRecord& g) {
        Entity* tile = Find("Tile_" + g.tile.label);
        EXPECT_NE(tile, nullptr) << g.tile.label;
        return tile ? tile->Get<UiRect>()->ScreenRect().Center() : glm::vec2(0.f);
    }
    void BackToMenu() {
        engine->LoadScene(0);
        Step(kSettle);
    }
    // Tap on the tile, a few frames of the game, back to the menu.
    void Visit(const GameRecord& g) {
        const glm::vec2 c = TileCenter(g);
        Tap(c.x, c.y);
        ASSERT_EQ(engine->ActiveSceneIndex(), g.sceneIndex);
        Step(kSettle);
        BackToMenu();
    }
    size_t SvgLoads() { return backend.Device().svgLoaded.size(); }
    // SVG textures made because a frame drew art that was not made ahead.
    uint64_t MadeWhenDrawn() { return engine->System<RenderSystem>().Assets().MadeWhenDrawn(); }
};

std::vector<const GameRecord*> GamesWithTiles() {
    std::vector<const GameRecord*> out;
    for (const GameRecord& g : GameRecords())
        if (g.Listed()) out.push_back(&g);
    return out;
}

TEST_F(SceneEntryTest, AHeldTileMakesItsGamesSoundsAndArtBeforeTheLoadOnceEach) {
    Start(0);
    Step(3);
    for (const GameRecord* g : GamesWithTiles()) {
        SCOPED_TRACE(g->name);
        // Two entries teach the run the game's plan (the first may show a once-a-run tutorial).
        Visit(*g);
        Visit(*g);
        const ScenePlan* plan = engine->Plans().Find(g->sceneIndex, g->name, kWindow);
        ASSERT_NE(plan, nullptr);
        ASSERT_FALSE(plan->art.empty());
        SoundLibrary::ClearCache();  // every clip is to be made again
        SoundLibrary::Get("click");  // but the menu's own, which the tap plays
        std::map<std::string, int> madeBefore;
        for (const std::string& s : plan->sounds) madeBefore[s] = SoundLibrary::TimesMade(s);

        const glm::vec2 c = TileCenter(*g);
        const size_t loadsBeforePress = SvgLoads();
        Press(c.x, c.y);
        ASSERT_TRUE(StepUntil([&] {
            for (const std::string& s : plan->sounds)
                if (!SoundLibrary::IsReady(s)) return false;
            return true;
        }, 60.0)) << "the held tile's sounds are made meanwhile";
        EXPECT_EQ(engine->ActiveSceneIndex(), 0) << "held, not clicked";
        EXPECT_GT(SvgLoads(), loadsBeforePress) << "its art is started while the press lasts";

        const size_t askedBefore = SoundLibrary::MadeByAsking();
        const uint64_t drawnBeforeClick = MadeWhenDrawn();
        Release(c.x, c.y);
        Step();
        ASSERT_EQ(engine->ActiveSceneIndex(), g->sceneIndex);
        Step(kSettle);
        EXPECT_EQ(SoundLibrary::MadeByAsking(), askedBefore) << "the build made no clip itself";
        for (const std::string& s : plan->sounds)
            EXPECT_EQ(SoundLibrary::TimesMade(s), madeBefore[s] + 1) << s << " is made once";
        EXPECT_EQ(MadeWhenDrawn(), drawnBeforeClick) << "the first frames draw only what was prepared";

        // A restart keeps what the scene drew (the first one goes straight into play, past the
        // mode or tutorial panel the entry showed, and may draw the game's own art first).
        for (int restart = 0; restart < 2; ++restart) {
            const uint64_t before = MadeWhenDrawn();
            PanelMenu::appRun.isRestart = true;
            engine->LoadScene(g->sceneIndex);
            Step(kSettle);
            if (restart == 1) EXPECT_EQ(MadeWhenDrawn(), before) << "a restart rasterises nothing new";
        }
        BackToMenu();
    }
}

TEST_F(SceneEntryTest, PreparedArtTheSceneDoesNotDrawIsFreedOnceItHasSettled) {
    Start(0);
    Step(3);
    const GameRecord& game = *GamesWithTiles().front();
    const glm::ivec2 odd{301, 203};  // a size nothing in the program draws at
    engine->Plans().LearnArt(game.sceneIndex, game.name, kWindow, {PlannedArt{"shell/menu_bg.svg", 100.f, true, 0, odd, false}});
    engine->PrepareScene(game.sceneIndex);
    EXPECT_EQ(backend.Device().LiveTexturesOfSize(odd), 1u);
    Step(10);
    EXPECT_EQ(backend.Device().LiveTexturesOfSize(odd), 1u) << "kept while the menu is still on screen";
    engine->LoadScene(game.sceneIndex);
    Step();
    EXPECT_EQ(backend.Device().LiveTexturesOfSize(odd), 1u) << "kept through the load it was made for";
    Step(kSettle);
    EXPECT_EQ(backend.Device().LiveTexturesOfSize(odd), 0u) << "not drawn in the scene's first frames: freed";
}

TEST_F(SceneEntryTest, TheShippedPlansCoverEveryListedSceneAtTheWindowsSize) {
    ScenePlans shipped;
    shipped.ReadShipped();
    for (const GameRecord* g : GamesWithTiles()) {
        const ScenePlan* plan = shipped.Find(g->sceneIndex, g->name, kWindow);
        ASSERT_NE(plan, nullptr) << g->name << ": run scripts/scene-plans";
        EXPECT_FALSE(plan->art.empty()) << g->name;
    }
}

}  // namespace
}  // namespace pel::test
