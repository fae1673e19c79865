/*
 * Holds two fixed tables that tell the main menu which scenes it can offer and how each tile
 * looks. BuildMenuScene walks both in order, drops the entries whose scene index is not in the
 * build list, and makes tiles from the rest.
 */
#include "shell/menu_games.h"

#include "shell/palette.h"

namespace pel {

const std::vector<MenuGame>& MenuGames() {
    using G = ButtonLeaderboardMenu::GameId;
    // Built on the first call and kept until the program ends, so the pointers to entries that
    // BuildMenuScene collects stay valid while it makes the tiles.
    static const std::vector<MenuGame> games = {
        // scene, display name, icon, tile colour, leaderboard id
        {1, "Lumberman", "lumberman/icon.svg", palette::Rgb(0x96f2d7), G::Lumberman},
        {2, "Vado Vo", "sortit/icon.svg", palette::Rgb(0xfcc2d7), G::SortItStandard},
        {3, "Didiz Ud", "stackit/icon.svg", palette::Rgb(0xffd8a8), G::StackIt},
        {4, "Brick Breaker", "bricks/icon.svg", palette::Rgb(0xd0bfff), G::BrickBreaker},
        {5, "Basketball", "basketball/icon.svg", palette::Rgb(0xffc078), G::Basketball2DStandard},
        {6, "Zovada rir Oduvo", "aliens/icon.svg", palette::Rgb(0xffec99), G::InvateTheEarth},
        {7, "Duduz Odid", "bird/icon.svg", palette::Rgb(0xa5d8ff), G::SlackBird},
        {8, "Rirov Evo", "jumpycat/icon.svg", palette::Rgb(0xffe066), G::JumpyCat},
    };
    return games;
}

const std::vector<MenuGame>& MoreGames() {
    using G = ButtonLeaderboardMenu::GameId;
    // The leaderboard id here only fills the field, as AddSmallTile does not read it.
    static const std::vector<MenuGame> games = {
        {9, "Darts", "other/icon_darts.svg", palette::Rgb(0xffc9c9), G::MainMenu},
        {10, "Archery", "other/icon_archery.svg", palette::Rgb(0xd3f9d8), G::MainMenu},
        {11, "Gears", "other/icon_gears.svg", palette::Rgb(0xd0ebff), G::MainMenu},
        {12, "Side Scroller", "other/icon_sidescroller.svg", palette::Rgb(0xfff3bf), G::MainMenu},
    };
    return games;
}

}  // namespace pel
