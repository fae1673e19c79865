#pragma once
#include "platform/core/scene.h"

namespace pel {
// Every scene of the product: the menu, a scene per game record (app/game_records.h) and the
// unlisted scenes reachable with --scene only.
BuildList MakeBuildList();
}  // namespace pel
