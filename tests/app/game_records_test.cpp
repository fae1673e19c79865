// The game records: the build list and --list-scenes keep their fixed order, and no two games
// share an index, a name, a path, a tile or a stored key.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/build_list.h"
#include "app/game_records.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace pel::test {
namespace {

TEST(GameRecords, ListSceneShowsTheFixedOrder) {
    TempDir dir;
    auto r = RunProgram({"--list-scenes"}, dir.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "0 Menu scenes/Menu\n"
              "1 Lumberman scenes/Lumberman\n"
              "2 SortIt scenes/SortIt\n"
              "3 StackIt scenes/StackIt\n"
              "4 Bricks scenes/Bricks\n"
              "5 Basketball scenes/Basketball\n"
              "6 Aliens scenes/Aliens\n"
              "7 Bird scenes/Bird\n"
              "8 JumpyCat scenes/JumpyCat\n"
              "9 Darts scenes/Darts\n"
              "10 Archery scenes/Archery\n"
              "11 Gears scenes/Gears\n"
              "12 SideScroller scenes/SideScroller\n");
}

TEST(GameRecords, NoTwoGamesShareAnIndexANameAPathATileOrAStoredKey) {
    const BuildList list = MakeBuildList();
    std::set<int> indices;
    std::set<std::string> names, paths, tiles, keys;
    for (const GameRecord& g : GameRecords()) {
        SCOPED_TRACE(g.name);
        EXPECT_TRUE(indices.insert(g.sceneIndex).second);
        EXPECT_TRUE(names.insert(g.name).second);
        EXPECT_TRUE(paths.insert(g.path).second);
        EXPECT_TRUE(g.build);
        if (g.Listed()) EXPECT_TRUE(tiles.insert(g.tile.label).second);
        for (const std::string& k : g.storeKeys) EXPECT_TRUE(keys.insert(k).second) << k;
        // Each record is the build list's entry for its index.
        const SceneInfo* s = list.ByIndex(g.sceneIndex);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name, g.name);
        EXPECT_EQ(s->path, g.path);
        EXPECT_EQ(s->listed, g.Listed());
    }
    EXPECT_EQ(indices.count(0), 0u) << "0 is the menu";
}

}  // namespace
}  // namespace pel::test
