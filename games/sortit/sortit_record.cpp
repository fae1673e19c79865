// The SortIt record: its scene, its menu tile and what it stores.
#include "shell/game_record.h"

#include "games/sortit/sort_it.h"
#include "games/sortit/sort_it_scene.h"
#include "shell/palette.h"

namespace pel::sortit {

// Built on the first call and kept until the program ends, so a caller may hold on to the
// reference. The one SortIt key fills the store, level and progress fields through the same
// constant, which keeps the three in step.
const GameRecord& Record() {
    static const GameRecord record{
        .sceneIndex = 2,
        .name = "SortIt",
        .path = "scenes/SortIt",
        .build = BuildSortItScene,
        .tile = {"Vado Vo", "sortit/icon.svg", palette::Rgb(0xfcc2d7), MenuRow::Games,
                 "Sort the balls until every tube holds one colour"},
        .leaderboard = ButtonLeaderboardMenu::GameId::SortItStandard,
        .storeKeys = {SortIt::kLevelKey},
        .levelKey = SortIt::kLevelKey,
        .progressKeys = {SortIt::kLevelKey},
    };
    return record;
}

}  // namespace pel::sortit
