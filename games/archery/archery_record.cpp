// The Archery record: its scene, its menu tile and what it stores.
#include "shell/game_record.h"

#include "games/archery/archery_scene.h"
#include "shell/palette.h"

namespace pel::archery {

const GameRecord& Record() {
    static const GameRecord record{
        .sceneIndex = 10,
        .name = "Archery",
        .path = "scenes/Archery",
        .build = BuildArcheryScene,
        .tile = {"Archery", "other/icon_archery.svg", palette::Rgb(0xd3f9d8), MenuRow::More},
        .leaderboard = ButtonLeaderboardMenu::GameId::MainMenu,
    };
    return record;
}

}  // namespace pel::archery
