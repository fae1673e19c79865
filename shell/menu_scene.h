#pragma once
#include "platform/core/scene.h"

namespace pel {
// Scene 0: the main menu. A tile per game of the build list (menu_games.cpp), each with its
// leaderboard button, the settings panel (sound and music switches, rate us, more games), the
// persistent sound manager and the services' entities.
void BuildMenuScene(SceneBuilder& scene);
}  // namespace pel
