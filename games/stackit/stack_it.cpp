/*
 * Runs a round of stacking. SpawnBlock retires the current block onto the tower and clones the
 * next one, FrameTick slides it and passes a drop to CutBlocks, and the result leads either to
 * another spawn or to the end of the game. The spawn counter drives the score, the speed, the
 * colour ramp and the background fade together. Late in the frame, blocks that have sunk out of
 * view are taken off the bottom of the tower.
 */
#include "games/stackit/stack_it.h"

#include <algorithm>
#include <string>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "shell/game_kit.h"

namespace pel {

namespace {

constexpr glm::vec4 kClear{0.f, 0.f, 0.f, 0.f};
constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};

bool SameColor(glm::vec4 a, glm::vec4 b) {
    const glm::vec4 d = a - b;
    return glm::dot(d, d) < 1e-8f;
}

void Show(const Ref<SpriteRenderer>& r, bool shown) {
    if (r) r->GetEntity().SetActive(shown);
}

}  // namespace

bool StackIt::SameDirection(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 9.99999944e-11f;
}

// With the default fields the cap is reached at a score of 200.
float StackIt::SpeedAt(int32_t score) const {
    return std::min(_maxSpeed, _speed + _increaseSpeedPerPoint * static_cast<float>(score));
}

// The ramp covers seven blocks in six steps: n = 0 gives the start colour, n = 3 the midpoint, n =
// 6 the target. Block 7 is back at step 0, but NextColorRamp has by then moved the start to the
// colour reached.
glm::vec4 StackIt::RampColor(int32_t n) const {
    const float s = static_cast<float>(n % kColorSteps) / static_cast<float>(kColorSteps - 1);
    return currentColor + (targetColor - currentColor) * s;
}

void StackIt::OnCreate() {
    _currentSpawnDirection = SpawnDirections[1];
    // The base poses as the current block, so the first SpawnBlock puts it on the tower, flips the
    // direction to +x and raises the counter from -1 to 0.
    _currentBlock = _stackItBlockPrefab;

    const int colorCount = static_cast<int>(colors.size());
    if (colorCount > 0) {
        currentColor = colors[0];
        targetColor = colorCount > 1 ? colors[static_cast<size_t>(GetRandom().Range(1, colorCount))] : colors[0];
    }

    // ColorBlock dereferences this override, so it has to exist before the first call.
    _propBlock = std::make_shared<ColorOverride>();
    if (_stackItBlockPrefab) ColorBlock(*_stackItBlockPrefab, currentColor);

    const int backgroundCount = static_cast<int>(backgrounds.size());
    if (backgroundCount > 0) {
        _currentBackground = backgrounds[0];
        if (backgroundCount > 1)
            _targetBackground = backgrounds[static_cast<size_t>(GetRandom().Range(1, backgroundCount))];
        Show(_currentBackground, true);
        Show(_targetBackground, true);
    }

    SpawnBlock();

    // Taken after the first spawn, this overwrites the height that spawn added, so the camera
    // starts at rest.
    if (Camera* cam = Camera::Main(GetEngine())) _cameraTarget = cam->Transform().WorldPosition();
    if (scoreText) scoreText->SetText("0");
}

// Each block coloured here points to the same override, which therefore holds the latest colour.
// That is the sliding block's colour when CutBlocks reads it for the falling piece.
void StackIt::ColorBlock(StackItBlock& block, glm::vec4 color) {
    if (block.blockRenderer) {
        block.blockRenderer->GetPropertyBlock(*_propBlock);
        _propBlock->SetColor(ColorOverride::kColor, color);
        block.blockRenderer->SetPropertyBlock(*_propBlock);
    }
    block.materialPropertyBlock = _propBlock;
}

void StackIt::SpawnBlock() {
    if (_currentBlock) {
        _previousBlock = _currentBlock;
        _tower.push_back(_currentBlock);
        _currentBlock.Reset();
        _currentSpawnDirection = SameDirection(_currentSpawnDirection, SpawnDirections[0]) ? SpawnDirections[1]
                                                                                          : SpawnDirections[0];
    }
    if (!_stackItBlockPrefab || !_previousBlock) return;

    const float h = _stackItBlockPrefab->Transform().LocalScale().y;
    const auto& previous = _previousBlock->Transform();
    // From a base at the origin with height 2, the first block starts at (15, 2, 0). The offset
    // follows the previous block, so on the other axis the two stay aligned.
    const glm::vec3 at = previous.LocalPosition() + _currentSpawnDirection * _maxDistance + glm::vec3(0.f, h, 0.f);
    Entity& e = GetEngine().Clone(_stackItBlockPrefab->GetEntity(), at);
    e.SetName("Block");
    StackItBlock* block = e.Get<StackItBlock>();
    if (!block) return;
    block->movementDirection = _currentSpawnDirection;
    e.Transform().SetLocalScale(previous.LocalScale());
    // The template may already have been switched off by RemoveSunkenBlocks, and the new block has
    // to be active regardless.
    e.SetActive(true);
    _currentBlock = *block;

    const int32_t n = ++_blocksStacked;
    _cameraTarget += glm::vec3(0.f, h, 0.f);

    ColorBlock(*block, RampColor(n));
    FadeBackgrounds(n);
    if (scoreText) scoreText->SetText(std::to_string(n));

    // Both changes come after this block has been coloured and faded, since they replace the start
    // and target those steps read. The ramp turns over at n = 6, 13, 20 and the pictures at n =
    // 79, 159.
    if (n % kColorSteps == kColorSteps - 1) NextColorRamp();
    if (n % kBackgroundSteps == kBackgroundSteps - 1) NextBackground();
}

void StackIt::FadeBackgrounds(int32_t n) {
    // Each mix starts from the colour left by the last one, so the steps compound: n = 1 leaves
    // 78/79 of the old picture, n = 2 leaves 77/79 of that, and about half remains at n = 10. At n
    // = 79 the weight is 1 and the fade is complete.
    const float b = static_cast<float>(n % kBackgroundSteps) / static_cast<float>(kBackgroundSteps - 1);
    if (_currentBackground) _currentBackground->color = glm::mix(_currentBackground->color, kClear, b);
    if (_targetBackground) _targetBackground->color = glm::mix(_targetBackground->color, kWhite, b);
}

void StackIt::NextColorRamp() {
    currentColor = RampColor(kColorSteps - 1);
    int differing = 0;
    // Counting the colours that differ first guarantees that the random loop below can end; an
    // empty or single-colour palette just holds its colour.
    for (const glm::vec4& c : colors) differing += SameColor(c, currentColor) ? 0 : 1;
    if (differing == 0) {
        targetColor = currentColor;
        return;
    }
    const int count = static_cast<int>(colors.size());
    do {
        targetColor = colors[static_cast<size_t>(GetRandom().Range(0, count))];
    } while (SameColor(targetColor, currentColor));
}

void StackIt::NextBackground() {
    if (!_currentBackground || !_targetBackground) return;
    int differing = 0;
    // The target is about to become the current picture, so another usable one must exist or the
    // retry loop would never finish.
    for (const auto& b : backgrounds) differing += (b && b.Get() != _targetBackground.Get()) ? 1 : 0;
    if (differing == 0) return;
    Show(_currentBackground, false);
    _currentBackground = _targetBackground;
    _currentBackground->color = kWhite;
    const int count = static_cast<int>(backgrounds.size());
    Ref<SpriteRenderer> next;
    do {
        next = backgrounds[static_cast<size_t>(GetRandom().Range(0, count))];
    } while (!next || next.Get() == _currentBackground.Get());
    _targetBackground = next;
    _targetBackground->color = kClear;
    Show(_targetBackground, true);
}

bool StackIt::DropRequested() const {
    if (GetTime().TimeSinceSceneLoad() <= kDropDelay) return false;
    if (panelMenu && panelMenu->AnyPanelShown()) return false;
    const Input& in = GetInput();
    // Space drops even with the pointer over the interface; a press there does not.
    if (in.KeyPressed(Key::Space)) return true;
    return in.PointerPressed() && !PanelMenu::IsPointerOverUI(GetEngine());
}

void StackIt::Drop() {
    if (!_previousBlock) return;
    if (StackItBlock::CutBlocks(*_currentBlock, *_previousBlock)) {
        if (!stackSounds.empty()) {
            const int pick = GetRandom().Range(0, static_cast<int>(stackSounds.size()));
            if (auto& sound = stackSounds[static_cast<size_t>(pick)]) sound->Play();
        }
        SpawnBlock();
    } else {
        OnGameOver();
    }
}

void StackIt::FrameTick() {
    if (_currentBlock) {
        const float v = SpeedAt(_blocksStacked);
        auto& t = _currentBlock->Transform();
        // A reference, so the reversal below is stored in the block. Neither it nor `t` may be
        // used after Drop, which can replace or release the current block.
        glm::vec3& dir = _currentBlock->movementDirection;
        glm::vec3 p = t.LocalPosition() + dir * v * GetTime().FrameTime();
        t.SetLocalPosition(p);
        // The heading is tested along with the position, so a block beyond the limit but already
        // returning is not turned again. A new block starts out heading outward and turns back
        // once past 15.
        if ((dir.x < 0.f && p.x < -_maxDistance) || (dir.x > 0.f && p.x > _maxDistance) ||
            (dir.z > 0.f && p.z > _maxDistance) || (dir.z < 0.f && p.z < -_maxDistance))
            dir = -dir;
        if (DropRequested()) Drop();
    }

    if (Camera* cam = Camera::Main(GetEngine())) {
        auto& t = cam->Transform();
        // At 60 frames a second this covers 5% of the remaining way per frame; the clamp stops a
        // long frame from overshooting.
        const float f = std::clamp(GetTime().FrameTime() * 3.f, 0.f, 1.f);
        const glm::vec3 p = t.WorldPosition();
        t.SetWorldPosition(p + (_cameraTarget - p) * f);
    }
}

void StackIt::LateTick() { RemoveSunkenBlocks(); }

void StackIt::RemoveSunkenBlocks() {
    // Keep the top of the tower; look at the bottom only (the camera never comes back down).
    const float margin = _stackItBlockPrefab ? 2.f * _stackItBlockPrefab->Transform().LocalScale().y : 0.f;
    // Entries already gone or switched off are simply popped. The first block still in view ends
    // the scan, as those above it are higher.
    while (_tower.size() > 1) {
        const Ref<StackItBlock>& bottom = _tower.front();
        if (bottom && bottom->GetEntity().ActiveSelf()) {
            if (!bottom->OutOfView(margin)) break;
            if (bottom == _stackItBlockPrefab) bottom->GetEntity().SetActive(false);
            else GetEngine().Destroy(bottom->GetEntity());
        }
        _tower.pop_front();
    }
}

void StackIt::OnGameOver() {
    // FrameTick slides and drops only while there is a current block, so this freezes play while
    // the camera goes on easing.
    _currentBlock.Reset();
    ShowGameEnd(GetPrefs(), {.score = std::max(_blocksStacked, 0),
                             .bestKey = kHighScoreKey,
                             .scoreLine = gameOverScore.Get(),
                             .bestLine = gameOverHiScore.Get(),
                             .panelMenu = panelMenu.Get(),
                             .words = GameEndWords::YourScore()});
}

void StackIt::DumpFields(FieldSink& out) const {
    out.Field("_blocksStacked", _blocksStacked);
    out.Field("speed", SpeedAt(std::max(_blocksStacked, 0)));
    out.Field("sliding", static_cast<bool>(_currentBlock));
    out.Field("_currentSpawnDirection", _currentSpawnDirection);
    out.Field("_cameraTarget", _cameraTarget);
    out.Field("towerBlocks", static_cast<int>(_tower.size()));
}

}  // namespace pel
