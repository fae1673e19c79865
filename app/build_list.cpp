/*
 * Adds the menu first, because a run without --scene starts the scene at index 0, then games, then
 * tools.
 */
#include "app/build_list.h"

#include "app/game_records.h"
#include "app/tool_hooks.h"
#include "shell/menu_scene.h"

namespace pel {

BuildList MakeBuildList() {
    BuildList list;
    list.Add(MenuScene(GameRecords()));
    for (const GameRecord& game : GameRecords()) list.Add(game.Scene());
    for (const SceneInfo& tool : Tools().scenes) list.Add(tool);
    return list;
}

}  // namespace pel
