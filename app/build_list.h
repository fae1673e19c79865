#pragma once
#include "platform/core/scene.h"

namespace pel {
// Every scene of the product: the menu, a scene per game record (app/game_records.h) and the
// tools' unlisted scenes, reachable with --scene only (app/tool_hooks.h).
BuildList MakeBuildList();
}  // namespace pel
