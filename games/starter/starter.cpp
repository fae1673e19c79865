/*
 * Runs one timed round: creation resets the state, then each frame takes the game frame time off
 * the clock and turns a pointer press into a point. The `over` flag gates the frame work, so the
 * end sound and result are triggered once per round.
 */
#include "games/starter/starter.h"

#include <string>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "shell/game_kit.h"

namespace pel::starter {

void Starter::OnCreate() {
    score = 0;
    timeLeft = kRoundSeconds;
    over = false;
}

void Starter::FrameTick() {
    if (over) return;
    timeLeft -= GetTime().FrameTime();
    // Checked before the tap, so a press on the frame that ends the round scores nothing: 0.01 s
    // left minus a 0.016 s frame is clamped to 0 and the method returns.
    if (timeLeft <= 0.f) {
        timeLeft = 0.f;
        EndGame();
        return;
    }
    // Presses on the interface don't count as taps.
    if (GetInput().PointerPressed() && !PanelMenu::IsPointerOverUI(GetEngine())) Tapped();
}

void Starter::Tapped() {
    ++score;
    if (scoreText) scoreText->SetText(std::to_string(score));
    if (tapSound) tapSound->Play();
}

void Starter::EndGame() {
    over = true;
    if (endSound) endSound->Play();
    ShowGameEnd(GetPrefs(), {.score = score,
                             .bestKey = kBestKey,
                             .scoreLine = gameOverScoreText.Get(),
                             .bestLine = gameOverBestText.Get(),
                             .panelMenu = panelMenu.Get()});
}

void Starter::DumpFields(FieldSink& out) const {
    out.Field("score", score);
    out.Field("timeLeft", timeLeft);
    out.Field("over", over);
}

}  // namespace pel::starter
