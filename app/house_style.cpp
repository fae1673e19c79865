/*
 * Translates the shell's palette and game records into the theme and advert values that the
 * platform's overlays take. InstallSystems calls both functions once the services are installed
 * and hands the results over.
 */
#include "app/house_style.h"

#include "platform/core/scene.h"
#include "shell/game_record.h"
#include "shell/palette.h"

namespace pel {

OverlayTheme HouseOverlayTheme() {
    OverlayTheme t;
    t.backdrop = palette::PurpleDark;
    t.backdropSvg = "shell/menu_bg.svg";
    t.caption = palette::Rgb(0xffffff, 0.85f);
    t.dimmer = palette::Dimmer;
    t.card = palette::Card;
    t.cardLip = palette::Rgb(0xb197fc);  // the menu tiles' lip
    t.ink = palette::Ink;
    t.inkSoft = palette::InkSoft;
    t.link = palette::BlueDark;
    t.heading = palette::Purple;
    t.primary = {palette::Green, palette::GreenDark, palette::White};
    t.toggleOn = palette::Green;
    t.toggleOff = palette::Grey;
    return t;
}

std::vector<AdCreative> HouseAdverts(const std::vector<GameRecord>& games, const BuildList& scenes) {
    std::vector<AdCreative> adverts;
    // The braces fill AdCreative by position (label, tagline, colour, record name, icon), so a
    // change to its member order must be followed here.
    for (const GameRecord* g : GamesInRow(games, MenuRow::Games, &scenes))
        adverts.push_back({g->tile.label, g->tile.tagline, g->tile.color, g->name, g->tile.icon});
    return adverts;
}

}  // namespace pel
