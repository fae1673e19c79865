#pragma once
// The product's look for the overlays that the platform services draw (the adverts, the
// consent dialog), and the house adverts: the menu's games, each with its tile art, name and
// a line about it. The app hands both to the services at start-up.

#include <vector>

#include "platform/services/ad_presenter.h"
#include "platform/services/overlay_ui.h"

namespace pel {

class BuildList;
struct GameRecord;

// The palette, the menu's backdrop and the panels' cards, ribbons and buttons.
OverlayTheme HouseOverlayTheme();
// One advert per game of the menu's games grid whose scene is in `scenes`, in menu order.
std::vector<AdCreative> HouseAdverts(const std::vector<GameRecord>& games, const BuildList& scenes);

}  // namespace pel
