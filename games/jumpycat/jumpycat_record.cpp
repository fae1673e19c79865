// The JumpyCat record: its scene, its menu tile and what it stores.
#include "shell/game_record.h"

#include "games/jumpycat/jumpy_cat.h"
#include "games/jumpycat/jumpycat_scene.h"
#include "shell/palette.h"

namespace pel::jumpycat {

// Built on the first call; later calls return the same object, so a reference to it stays valid.
// All three key entries use the constant the cat passes at game over, which keeps the score under
// one name.
const GameRecord& Record() {
    static const GameRecord record{
        .sceneIndex = 8,
        .name = "JumpyCat",
        .path = "scenes/JumpyCat",
        .build = BuildJumpyCatScene,
        .tile = {"Rirov Evo", "jumpycat/icon.svg", palette::Rgb(0xffe066), MenuRow::Games,
                 "Bounce the cat up an endless tower"},
        .leaderboard = ButtonLeaderboardMenu::GameId::JumpyCat,
        .storeKeys = {JumpyCat::kHighScoreKey},
        .bestKey = JumpyCat::kHighScoreKey,
        .progressKeys = {JumpyCat::kHighScoreKey},
    };
    return record;
}

}  // namespace pel::jumpycat
