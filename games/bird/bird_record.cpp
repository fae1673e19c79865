// The Bird record: its scene, its menu tile and what it stores.
#include "shell/game_record.h"

#include "games/bird/bird.h"
#include "games/bird/bird_scene.h"
#include "shell/palette.h"

namespace pel::bird {

const GameRecord& Record() {
    static const GameRecord record{
        .sceneIndex = 7,
        .name = "Bird",
        .path = "scenes/Bird",
        .build = BuildBirdScene,
        .tile = {"Duduz Odid", "bird/icon.svg", palette::Rgb(0xa5d8ff), MenuRow::Games,
                 "Flap through the pipes as long as you can"},
        .leaderboard = ButtonLeaderboardMenu::GameId::SlackBird,
        .storeKeys = {Bird::kHiScoreKey},
        .bestKey = Bird::kHiScoreKey,
        .progressKeys = {Bird::kHiScoreKey},
    };
    return record;
}

}  // namespace pel::bird
