// The starter game's record: an unlisted scene (no tile, off --list-scenes), reachable with
// --scene Starter.
#include "shell/game_record.h"

#include "games/starter/starter.h"
#include "games/starter/starter_scene.h"
#include "shell/palette.h"

namespace pel::starter {

const GameRecord& Record() {
    static const GameRecord record{
        .sceneIndex = 50,
        .name = "Starter",
        .path = "scenes/Starter",
        .build = BuildStarterScene,
        .tile = {"Starter", "shell/tap.svg", palette::Rgb(0x74c0fc), MenuRow::None},
        .leaderboard = ButtonLeaderboardMenu::GameId::MainMenu,
        .storeKeys = {Starter::kBestKey},
    };
    return record;
}

}  // namespace pel::starter
