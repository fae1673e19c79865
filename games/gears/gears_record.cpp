// The Gears record: its scene, its menu tile and what it stores.
#include "shell/game_record.h"

#include "games/gears/gears_scene.h"
#include "shell/palette.h"

namespace pel::gears {

const GameRecord& Record() {
    static const GameRecord record{
        .sceneIndex = 11,
        .name = "Gears",
        .path = "scenes/Gears",
        .build = BuildGearsScene,
        .tile = {"Gears", "other/icon_gears.svg", palette::Rgb(0xd0ebff), MenuRow::More},
        .leaderboard = ButtonLeaderboardMenu::GameId::MainMenu,
    };
    return record;
}

}  // namespace pel::gears
