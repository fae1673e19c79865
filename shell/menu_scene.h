#pragma once
#include "platform/core/scene.h"

namespace pel {
// Scene 0: the main menu. A tile per game of the build list (menu_games.cpp), each with its
// leaderboard button, the settings panel (sound and music switches, rate us, more games), the
// persistent sound manager and the services' entities.
void BuildMenuScene(SceneBuilder& scene);
// Starts making the menu's sounds (the click and the music loop) on worker threads, for a
// program that opens on the menu.
void PrepareMenuScene();
}  // namespace pel
