// The Aliens record: its scene, its menu tile and what it stores.
#include "shell/game_record.h"

#include "games/aliens/aliens.h"
#include "games/aliens/aliens_scene.h"
#include "shell/palette.h"

namespace pel::aliens {

// Ties the scene builder and menu tile to the preference keys that Aliens reads and writes, taken
// from its own constants so that a key changed there changes here too.
const GameRecord& Record() {
    // Built on the first call and then reused, so callers share one object and may hold the
    // reference until static objects are destroyed at exit.
    static const GameRecord record{
        .sceneIndex = 6,
        .name = "Aliens",
        .path = "scenes/Aliens",
        .build = BuildAliensScene,
        .tile = {"Zovada rir Oduvo", "aliens/icon.svg", palette::Rgb(0xffec99), MenuRow::Games,
                 "Land your ship on the target planet"},
        .leaderboard = ButtonLeaderboardMenu::GameId::InvateTheEarth,
        .storeKeys = {Aliens::kLevelKey, Aliens::kShipsKey, Aliens::kHiScoreKey},
        .bestKey = Aliens::kHiScoreKey,
        .levelKey = Aliens::kLevelKey,
        .progressKeys = {Aliens::kLevelKey, Aliens::kShipsKey, Aliens::kHiScoreKey},
    };
    return record;
}

}  // namespace pel::aliens
