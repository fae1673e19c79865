// The SideScroller record: its scene, its menu tile and what it stores.
#include "shell/game_record.h"

#include "games/sidescroller/side_scroller_scene.h"
#include "shell/palette.h"

namespace pel::sidescroller {

const GameRecord& Record() {
    static const GameRecord record{
        .sceneIndex = 12,
        .name = "SideScroller",
        .path = "scenes/SideScroller",
        .build = BuildSideScrollerScene,
        .tile = {"Side Scroller", "other/icon_sidescroller.svg", palette::Rgb(0xfff3bf), MenuRow::More},
        .leaderboard = ButtonLeaderboardMenu::GameId::MainMenu,
    };
    return record;
}

}  // namespace pel::sidescroller
