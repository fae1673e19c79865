#pragma once
// The starter game: the smallest complete game, the one to copy when adding a game
// (docs/adding-a-game.md). Tap anywhere to score a point while the clock runs; when it runs
// out the game is over, the best is kept, and the shell's panels offer a restart.

#include <cstdint>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/ui/label.h"
#include "shell/panel_menu.h"

namespace pel::starter {

class Starter : public Component {
public:
    static constexpr const char* kBestKey = "StarterBest";
    static constexpr float kRoundSeconds = 10.f;

    // Set by the scene.
    Ref<PanelMenu> panelMenu;
    Ref<Label> scoreText;
    Ref<Label> gameOverScoreText;
    Ref<Label> gameOverBestText;
    Ref<AudioSource> tapSound;
    Ref<AudioSource> endSound;

    int32_t score = 0;
    float timeLeft = kRoundSeconds;
    bool over = false;

    void OnCreate() override;
    void FrameTick() override;
    void DumpFields(FieldSink& out) const override;

private:
    void Tapped();
    void EndGame();
};

}  // namespace pel::starter
