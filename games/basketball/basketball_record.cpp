// The Basketball record: its scene, its menu tile and what it stores.
#include "shell/game_record.h"

#include "games/basketball/basketball_ball.h"
#include "games/basketball/basketball_scene.h"
#include "shell/palette.h"

namespace pel::basketball {

// Describes Basketball to the shell: the first call builds one static record and later calls
// return the same object, so a caller may keep the reference. The high score key serves as stored,
// best and progress key, while the ball look is just stored.
const GameRecord& Record() {
    static const GameRecord record{
        .sceneIndex = 5,
        .name = "Basketball",
        .path = "scenes/Basketball",
        .build = BuildBasketballScene,
        .tile = {"Basketball", "basketball/icon.svg", palette::Rgb(0xffc078), MenuRow::Games,
                 "Tap, bounce, score through every hoop"},
        .leaderboard = ButtonLeaderboardMenu::GameId::Basketball2DStandard,
        .storeKeys = {BasketballBall::kHighScoreKey, BasketballBall::kBallKey},
        .bestKey = BasketballBall::kHighScoreKey,
        .progressKeys = {BasketballBall::kHighScoreKey},
    };
    return record;
}

}  // namespace pel::basketball
