#pragma once
#include <vector>

#include "platform/core/scene.h"
#include "shell/game_record.h"

namespace pel {
// Scene 0: the main menu. A tile per game record whose scene is in the build list (a big tile
// with its leaderboard button in the games grid, or a small one in the "More" row), the
// settings panel (sound and music switches, rate us, more games), the persistent sound manager
// and the services' entities.
void BuildMenuScene(SceneBuilder& scene, const std::vector<GameRecord>& games);
// Starts making the menu's sounds (the click and the music loop) on worker threads, for a
// program that opens on the menu.
void PrepareMenuScene();
// The menu's build-list entry (index 0, "Menu", "scenes/Menu"), offering `games`.
SceneInfo MenuScene(std::vector<GameRecord> games);
}  // namespace pel
