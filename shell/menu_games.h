#pragma once
// The games the main menu offers, one line each in menu_games.cpp. A line shows up as a tile
// once its scene index is in the build list (app/build_list.cpp).

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "shell/button_leaderboard_menu.h"

namespace pel {

struct MenuGame {
    int sceneIndex;                       // as in the build list
    std::string displayName;              // under the tile's icon
    std::string icon;                     // SVG under assets/
    glm::vec4 color;                      // the tile's picture background
    ButtonLeaderboardMenu::GameId gameId; // the tile's leaderboard button
};

// In menu order.
const std::vector<MenuGame>& MenuGames();
// The smaller scenes, as small tiles in the "More" row under the games (no leaderboard
// button: their gameId is not used).
const std::vector<MenuGame>& MoreGames();

}  // namespace pel
