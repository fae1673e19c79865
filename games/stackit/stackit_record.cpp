// The StackIt record: its scene, its menu tile and what it stores.
#include "shell/game_record.h"

#include "games/stackit/stack_it.h"
#include "games/stackit/stackit_scene.h"
#include "shell/palette.h"

namespace pel::stackit {

// The record is created once, on first use, and the same object is returned afterwards. Its
// best-score field uses the key under which StackIt::OnGameOver stores the result, so renaming
// that constant changes the game and the record together.
const GameRecord& Record() {
    static const GameRecord record{
        .sceneIndex = 3,
        .name = "StackIt",
        .path = "scenes/StackIt",
        .build = BuildStackItScene,
        .tile = {"Didiz Ud", "stackit/icon.svg", palette::Rgb(0xffd8a8), MenuRow::Games,
                 "Stack the blocks as high as you dare"},
        .leaderboard = ButtonLeaderboardMenu::GameId::StackIt,
        .storeKeys = {StackIt::kHighScoreKey},
        .bestKey = StackIt::kHighScoreKey,
        .progressKeys = {StackIt::kHighScoreKey},
    };
    return record;
}

}  // namespace pel::stackit
