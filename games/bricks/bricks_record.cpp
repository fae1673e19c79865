// The Bricks record: its scene, its menu tile and what it stores.
#include "shell/game_record.h"

#include "games/bricks/brick_level_data.h"
#include "games/bricks/bricks_scene.h"
#include "shell/palette.h"

namespace pel::bricks {

// Built on the first call and shared by reference from then on. The stored, level and progress
// keys are the one constant that ReadBrickLevel and StoreNextBrickLevel use, so a renamed key
// stays the same in all of them.
const GameRecord& Record() {
    static const GameRecord record{
        .sceneIndex = 4,
        .name = "Bricks",
        .path = "scenes/Bricks",
        .build = BuildBricksScene,
        .tile = {"Brick Breaker", "bricks/icon.svg", palette::Rgb(0xd0bfff), MenuRow::Games,
                 "Fourteen levels of bricks and beyond"},
        .leaderboard = ButtonLeaderboardMenu::GameId::BrickBreaker,
        .storeKeys = {kBrickLevelKey},
        .levelKey = kBrickLevelKey,
        .progressKeys = {kBrickLevelKey},
    };
    return record;
}

}  // namespace pel::bricks
