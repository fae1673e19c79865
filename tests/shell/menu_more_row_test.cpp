// The menu's "More" row: each small tile loads its scene, and the row stays below the games.
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel {
namespace {

using test::Headless;

class MenuMoreRow : public Headless {
protected:
    glm::vec2 CentreOf(const Entity& e) { return e.Get<UiRect>()->ScreenRect().Center(); }
    // Records the events that the menu sends; its hooks are in place before a test starts the
    // engine.
    test::FakeServices services;
};

TEST_F(MenuMoreRow, EachTileOfTheMoreRowLoadsItsScene) {
    struct Tile {
        const char* name;
        int scene;
        const char* sceneName;
    };
    // The scene name has its own column because it can differ from the label: "Tile_Side Scroller"
    // without its first five characters reads "Side Scroller", but the scene is "SideScroller".
    for (const Tile& t : {Tile{"Tile_Darts", 9, "Darts"}, Tile{"Tile_Archery", 10, "Archery"},
                          Tile{"Tile_Gears", 11, "Gears"}, Tile{"Tile_Side Scroller", 12, "SideScroller"}}) {
        SCOPED_TRACE(t.name);
        // Each pass starts at the menu again, since the tap of the pass before has left it.
        Start(0);
        Step();
        Entity* tile = Find(t.name);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Parent()->Name(), "MoreGames");
        EXPECT_EQ(tile->FindDescendant("Face/Name")->Get<Label>()->Text(), std::string(t.name).substr(5));
        const glm::vec2 c = CentreOf(*tile);
        EXPECT_GT(c.y, 0.f);
        Tap(c.x, c.y);
        Step();
        EXPECT_EQ(engine->ActiveSceneIndex(), t.scene);
        EXPECT_EQ(engine->ActiveSceneName(), t.sceneName);
        EXPECT_FALSE(services.events.empty());
        EXPECT_EQ(services.events.front(), std::string("Selected_scenes/") + t.sceneName);
        // Emptied so that the first event of the next pass is the one sent by its own tap.
        services.events.clear();
    }
}

TEST_F(MenuMoreRow, TheMenuKeepsTheGamesAboveTheMoreRow) {
    Start(0);
    Step();
    const auto more = Find("More")->Get<UiRect>()->ScreenRect();
    for (Entity* tile : Find("Games")->Children()) {
        const auto r = tile->Get<UiRect>()->ScreenRect();
        // Screen y grows upwards, so this asks for the tile's lower edge to lie above the upper
        // edge of the row.
        EXPECT_GT(r.y, more.y + more.height) << tile->Name();
        EXPECT_GE(r.x, 0.f);
        EXPECT_LE(r.x + r.width, 1080.f);
    }
}

}  // namespace
}  // namespace pel
