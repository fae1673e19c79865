#pragma once
// The block-stacking game: a block slides back and forth above the top of the tower,
// alternately along x and along z; a tap (or Space) drops it. The part that overhangs the
// block below is cut off and falls; the rest stays as the new top, and the next block, as
// large as what remained, slides a little faster. Missing the block below ends the game. The
// score is the number of blocks placed.
//
// The scene's block (`_stackItBlockPrefab`) is both the base of the tower and the template
// every new block is cloned from. Each block takes its colour from a seven-block ramp between
// two palette colours, written through one reused colour override; two background pictures
// cross-fade over eighty blocks; the main camera eases up by one block height per block.
//
// At the end of each ramp and of each fade the next one begins from where the last ended: the
// reached colour ramps on toward a new palette colour, and the picture now shown fades into a
// new one. Placed blocks that have sunk well below the camera's view leave the scene (the base
// is switched off instead, since new blocks are cloned from it), as falling pieces do, so a
// long game costs no more per frame than a short one.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "games/stackit/stack_it_block.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/render/color_override.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/label.h"
#include "shell/panel_menu.h"

namespace pel {

class StackIt : public Component {
public:
    // Given by the scene.
    Ref<StackItBlock> _stackItBlockPrefab;       // the block template and the tower's base
    std::vector<glm::vec4> colors;               // the block palette; index 0 comes first
    std::vector<Ref<SpriteRenderer>> backgrounds;  // index 0 shown first, the others transparent
    Ref<Label> scoreText;
    Ref<Label> gameOverScore;
    Ref<Label> gameOverHiScore;
    Ref<PanelMenu> panelMenu;
    std::vector<Ref<AudioSource>> stackSounds;   // one plays on each placement

    // Set by the code.
    static constexpr glm::vec3 SpawnDirections[2] = {{1.f, 0.f, 0.f}, {0.f, 0.f, -1.f}};
    float _increaseSpeedPerPoint = 0.1f;
    float _speed = 20.f;
    float _maxSpeed = 40.f;
    int32_t _blocksStacked = -1;
    Ref<StackItBlock> _currentBlock;
    Ref<StackItBlock> _previousBlock;
    glm::vec3 _currentSpawnDirection{0.f, 0.f, -1.f};
    float _maxDistance = 15.f;
    glm::vec3 _cameraTarget{0.f};
    glm::vec4 currentColor{1.f};
    glm::vec4 targetColor{1.f};
    std::shared_ptr<ColorOverride> _propBlock;
    Ref<SpriteRenderer> _currentBackground;
    Ref<SpriteRenderer> _targetBackground;

    static constexpr const char* kHighScoreKey = "StackGameHiScore";
    static constexpr int kColorSteps = 7;        // blocks per colour ramp
    static constexpr int kBackgroundSteps = 80;  // blocks per background fade
    static constexpr float kDropDelay = 0.5f;    // seconds after the scene loads

    // The slide speed at a score: 20, +0.1 per point, at most 40.
    float SpeedAt(int32_t score) const;
    // The colour of the block spawned at score n within the current ramp.
    glm::vec4 RampColor(int32_t n) const;

    void OnCreate() override;
    void FrameTick() override;
    void LateTick() override;
    void DumpFields(FieldSink& out) const override;

    // Turns the sliding block into the tower's top and creates the next sliding block.
    void SpawnBlock();
    // Ends the game: stores a new best and shows the game-over panel.
    void OnGameOver();

    // The placed blocks still in the scene, bottom first (the base included).
    const std::deque<Ref<StackItBlock>>& Tower() const { return _tower; }

private:
    static bool SameDirection(glm::vec3 a, glm::vec3 b);
    bool DropRequested() const;
    void Drop();
    void ColorBlock(StackItBlock& block, glm::vec4 color);
    void FadeBackgrounds(int32_t n);
    void NextColorRamp();
    void NextBackground();
    void RemoveSunkenBlocks();

    std::deque<Ref<StackItBlock>> _tower;
};

}  // namespace pel
