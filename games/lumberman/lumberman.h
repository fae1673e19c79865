#pragma once
// Lumberman: chop the bottom piece of a trunk from the left or the right without standing
// under a branch, against a timer that drains once the first chop has scored.
//
// The trunk is `Chunks`, bottom piece first. The bottom piece carries the rest as children, so
// gliding it down after a chop moves the whole trunk. A branch piece is always followed by a
// plain one, so moving to the side of the current bottom branch is always safe; the game ends
// when the piece that comes down has its branch on the side just chopped from, or when the
// timer runs out.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "games/lumberman/lumberman_chunk.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "shell/panel_menu.h"

namespace pel {

class Lumberman : public Component {
public:
    // Set by the scene.
    std::vector<Ref<LumbermanChunk>> prefabs;  // 0: plain piece; 1 and up: branch pieces
    Ref<Entity> firstSpot;                     // where the bottom piece rests
    float spacing = 2.54f;                     // between two pieces, world units
    std::vector<Ref<Entity>> disableOnLoad;
    Ref<Entity> Doruzozud;                     // the woodcutter
    Ref<Animator> DoruzozudAnimator;
    Ref<PanelMenu> panelMenu;
    Ref<Label> gameOverScoreText;
    Ref<Label> gameOverHighScoreText;
    Ref<Label> scoreText;
    Ref<Image> progressBar;                    // the timer bar, scaled horizontally
    Ref<Label> gameOverText;
    Ref<AudioSource> chopSound;
    Ref<AudioSource> hitSound;

    // The trunk, bottom piece first (filled by the code).
    std::vector<Ref<LumbermanChunk>> Chunks;

    // Game state.
    bool skip = true;
    bool hit = false;
    int32_t score = 0;
    float timer = 7.f;
    int32_t treeChance = 20;
    int32_t minTreeChance = 5;
    static constexpr float timerDelta = 7.0f;

    // The tutorial has been shown in this app run.
    static bool shownLumberManTutorial;

    static constexpr const char* kHighScoreKey = "LUMBERMANHIGHSCORE";

    void OnCreate() override;
    void FrameTick() override;
    void DumpFields(FieldSink& out) const override;

private:
    void SpawnChunks(int32_t count);
    void RemoveChunk(glm::vec2 direction);
    void LeftPressed();
    void RightPressed();
    void ShowGameOver(bool timeUp);
    void ShowHighScore();
    void PlayWoodcutter(const char* state);
};

}  // namespace pel
