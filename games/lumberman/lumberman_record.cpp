// The Lumberman record: its scene, its menu tile and what it stores.
#include "shell/game_record.h"

#include "games/lumberman/lumberman.h"
#include "games/lumberman/lumberman_scene.h"
#include "shell/palette.h"

namespace pel::lumberman {

// A function-local static, built on the first call and returned by reference, so callers share one
// record that lives until the program ends. The same kHighScoreKey serves as the stored key, the
// best score and the progress.
const GameRecord& Record() {
    static const GameRecord record{
        .sceneIndex = 1,
        .name = "Lumberman",
        .path = "scenes/Lumberman",
        .build = BuildLumbermanScene,
        .tile = {"Lumberman", "lumberman/icon.svg", palette::Rgb(0x96f2d7), MenuRow::Games,
                 "Chop left, chop right, mind the branches!"},
        .leaderboard = ButtonLeaderboardMenu::GameId::Lumberman,
        .storeKeys = {Lumberman::kHighScoreKey},
        .bestKey = Lumberman::kHighScoreKey,
        .progressKeys = {Lumberman::kHighScoreKey},
    };
    return record;
}

}  // namespace pel::lumberman
