#pragma once
// What the program knows about a game besides its rules: one record per game, written in the
// game's own folder (games/<game>/<game>_record.cpp, `pel::<game>::Record()`) and listed by one
// line in games/CMakeLists.txt. The build list, the menu's tiles, the soak and the benches are
// all derived from these records.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/scene.h"
#include "shell/button_leaderboard_menu.h"

namespace pel {

// Where the menu shows a game's tile.
enum class MenuRow {
    Games,   // a big tile with a leaderboard button
    More,    // a small tile in the "More" row along the bottom
    None,    // no tile: reachable with --scene only
};

struct MenuTile {
    std::string label;               // under the tile's icon; the tile entity is "Tile_" + label
    std::string icon;                // SVG under assets/
    glm::vec4 color{1.f};            // the tile's picture background
    MenuRow row = MenuRow::Games;
    std::string tagline;             // one line about the game for its house advert
};

struct GameRecord {
    int sceneIndex = 0;              // build-list index; indices never move
    std::string name;                // the scene's name, carried by "Play_" events
    std::string path;                // the scene's path, carried by "Selected_" events
    std::function<void(SceneBuilder&)> build;
    MenuTile tile;
    ButtonLeaderboardMenu::GameId leaderboard = ButtonLeaderboardMenu::GameId::MainMenu;
    std::vector<std::string> storeKeys;  // the preference-store keys the game writes
    // What the trophy card shows: the best ("" when the game keeps none) and the level being
    // played (stored zero-based, shown one-based; "" when the game has no levels).
    std::string bestKey;
    std::string levelKey;
    // What "Reset progress" clears: the game's bests, levels and a game in progress (storeKeys
    // less the player's choices, such as a ball look).
    std::vector<std::string> progressKeys;

    // Listed scenes are on the menu and in --list-scenes.
    bool Listed() const { return tile.row != MenuRow::None; }
    SceneInfo Scene() const { return {sceneIndex, name, path, build, Listed()}; }
};

// The records of `games` whose tile is in `row`, in scene-index order, leaving out those whose
// scene is not in `scenes` (when given).
std::vector<const GameRecord*> GamesInRow(const std::vector<GameRecord>& games, MenuRow row,
                                          const BuildList* scenes = nullptr);

}  // namespace pel
