/*
 * Picks one menu row's games and orders them by scene index.
 */
#include "shell/game_record.h"

#include <algorithm>

namespace pel {

// The result points into games, so it goes stale once that vector is destroyed or reallocates.
std::vector<const GameRecord*> GamesInRow(const std::vector<GameRecord>& games, MenuRow row,
                                          const BuildList* scenes) {
    std::vector<const GameRecord*> out;
    for (const GameRecord& g : games)
        if (g.tile.row == row && (!scenes || scenes->ByIndex(g.sceneIndex))) out.push_back(&g);
    std::stable_sort(out.begin(), out.end(),
                     [](const GameRecord* a, const GameRecord* b) { return a->sceneIndex < b->sceneIndex; });
    return out;
}

}  // namespace pel
