// The Darts record: its scene, its menu tile and what it stores.
#include "shell/game_record.h"

#include "games/darts/darts_scene.h"
#include "shell/palette.h"

namespace pel::darts {

const GameRecord& Record() {
    static const GameRecord record{
        .sceneIndex = 9,
        .name = "Darts",
        .path = "scenes/Darts",
        .build = BuildDartsScene,
        .tile = {"Darts", "other/icon_darts.svg", palette::Rgb(0xffc9c9), MenuRow::More},
        .leaderboard = ButtonLeaderboardMenu::GameId::MainMenu,
    };
    return record;
}

}  // namespace pel::darts
