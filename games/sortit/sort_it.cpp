/*
 * Runs one level of the ball puzzle from the deal to the win. On create it reads the stored level,
 * deals balls into cloned tubes from a seeded generator, fits the layout to the number of tubes
 * and hooks up the buttons. The tubes then move balls among themselves and call SaveUndo for each
 * move, and the last ball to land calls OnWin through the static Instance. A win or a skip raises
 * only the stored level; level_ stays at the level dealt until the scene is loaded again.
 */
#include "games/sortit/sort_it.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/grid_layout.h"
#include "shell/panel_menu.h"
#include "shell/shell_services.h"

namespace pel {

Ref<SortIt> SortIt::Instance;

namespace {
// The comma expression registers the static for the reset while this file's globals are
// initialised; the bool exists only to make that call happen.
[[maybe_unused]] const bool kReset = (Engine::ResetOnAppStart(SortIt::Instance), true);

// Stored levels 2 and up, row (level - 1) mod 7.
constexpr SortIt::Shape kShapes[] = {{7, 5}, {8, 5}, {9, 7}, {10, 7}, {10, 8}, {11, 9}, {12, 10}};

constexpr int kRowsFrom = 6;       // six tubes and more go in two rows
constexpr float kMaxScale = 1.3f;  // small levels grow up to this much
}  // namespace

// Level 2 uses row 1, {8, 5}, and level 7 the last row, {12, 10}. Row 0, {7, 5}, first comes up at
// level 8, where (8 - 1) % 7 wraps to 0.
SortIt::Shape SortIt::LevelShape(int32_t level) {
    if (level <= 0) return {3, 2};
    if (level == 1) return {5, 3};
    return kShapes[(level - 1) % 7];
}

int32_t SortIt::ReadStoredLevel() const {
    const int32_t stored = GetPrefs().GetInt(kLevelKey, 0);
    if (stored < 0) {
        Log::Info("SortItLevel " + std::to_string(stored) + " is below 0: playing level 0");
        return 0;
    }
    return stored;
}

// Starts from the stored value, not from level_. A negative value counts as 0, so -3 leads to 1,
// and the largest int32 is kept as it is because adding 1 would overflow.
void SortIt::RaiseStoredLevel() {
    const int32_t stored = std::max(GetPrefs().GetInt(kLevelKey, 0), 0);
    GetPrefs().RaiseInt(kLevelKey, stored < std::numeric_limits<int32_t>::max() ? stored + 1 : stored);
}

void SortIt::OnCreate() {
    Instance = *this;

    level_ = ReadStoredLevel();
    // Widened to 64 bits before the 1 is added, so the largest int32 level still gets a correct
    // label. Stored level 0 shows as "Level 1".
    const std::string label = "Level " + std::to_string(static_cast<int64_t>(level_) + 1);
    if (levelText) levelText->SetText(label);
    if (youWinLevelText) youWinLevelText->SetText(label + " solved!");

    DealLevel();
    FitTubes();

    if (undoButton) undoButton->AddListener([this] { OnUndoButtonPressed(); });
    if (skipLevelButton) skipLevelButton->AddListener([this] { OnSkipLevelButtonPressed(); });
    // AnyTube starts as false, so a scene opened without the menu begins with the standard rule
    // and no question.
    if (PanelMenu::appRun.startedFromMenu && panelMenu && panelMenu->panelMode) panelMenu->panelMode->SetActive(true);
    if (standardButton) standardButton->AddListener([this] { OnStandardButtonPressed(); });
    if (arcadeButton) arcadeButton->AddListener([this] { OnArcadeButtonPressed(); });
}

void SortIt::DealLevel() {
    // Must come before the first draw. Every Range call below takes the next number of this
    // sequence, so an added, dropped or reordered draw changes the boards that levels deal.
    GetRandom().Seed(static_cast<uint32_t>(static_cast<int64_t>(level_) + 5));
    const Shape shape = LevelShape(level_);

    // Empty references go first, so that no draw can pick one and front() can be dereferenced for
    // the scale.
    std::erase_if(prefabs, [](const Ref<SortItBall>& p) { return !p; });
    const glm::vec3 scale = prefabs.empty() ? glm::vec3(1.f) : prefabs.front()->Transform().LocalScale();

    std::vector<Ref<SortItBall>> pool;
    for (int c = 0; c < shape.colors; ++c) {
        if (prefabs.empty()) {
            Log::Error("Vado Vo: level " + std::to_string(level_) + " needs " + std::to_string(shape.colors) +
                       " ball templates, the scene has " + std::to_string(c));
            break;
        }
        const int pick = GetRandom().Range(0, static_cast<int>(prefabs.size()));
        Ref<SortItBall> prefab = prefabs[static_cast<size_t>(pick)];
        prefabs.erase(prefabs.begin() + pick);
        for (int k = 0; k < SortItTube::kCapacity; ++k) {
            Entity& ball = GetEngine().Clone(prefab->GetEntity());
            ball.SetActive(true);
            pool.emplace_back(ball.Get<SortItBall>());
        }
    }

    if (!tubePrefab || !tubesContainer) return;
    for (int t = 0; t < shape.tubes; ++t) {
        Entity& entity = GetEngine().Clone(tubePrefab->GetEntity(), tubesContainer->GetEntity());
        entity.SetName("Tube" + std::to_string(t));
        SortItTube* tube = entity.Get<SortItTube>();
        tubes.emplace_back(tube);
        entity.SetActive(true);
        // Tubes fill in order until the pool runs out. Shape {3, 2} gives 2 x 4 = 8 balls, so
        // tubes 0 and 1 get four each and tube 2 stays empty.
        if (pool.empty() || !tube) continue;
        for (size_t slot = 0; slot < tube->positions.size() && !pool.empty(); ++slot) {
            const int pick = GetRandom().Range(0, static_cast<int>(pool.size()));
            Ref<SortItBall> ball = pool[static_cast<size_t>(pick)];
            pool.erase(pool.begin() + pick);
            tube->balls.push_back(ball);
            ball->GetEntity().SetParent(&entity, true);
            ball->Transform().SetLocalScale(scale);
            SeatBall(*tube, *ball, slot);
        }
    }
}

// Copies the slot's local x and y and keeps the ball's own z. Slot and ball must share the tube as
// parent for the local positions to match, so callers set the parent first. The slot index must be
// below positions.size().
void SortIt::SeatBall(SortItTube& tube, SortItBall& ball, size_t slot) const {
    const Ref<UiRect>& rect = tube.positions[slot];
    if (!rect) return;
    rect->Sync();
    const glm::vec3 at = rect->Transform().LocalPosition();
    ball.Transform().SetLocalPosition({at.x, at.y, ball.Transform().LocalPosition().z});
}

void SortIt::FitTubes() {
    if (!tubesContainer) return;
    auto* grid = dynamic_cast<GridLayout*>(tubesContainer.Get());
    UiRect* area = tubesContainer->GetEntity().Get<UiRect>();
    const int n = static_cast<int>(tubes.size());
    if (grid && area && n > 0) {
        const int rows = n >= kRowsFrom ? 2 : 1;
        // Rounds up: 7 tubes in 2 rows need (7 + 1) / 2 = 4 columns.
        const int cols = (n + rows - 1) / rows;
        grid->constraint = GridLayout::Constraint::FixedColumnCount;
        grid->constraintCount = cols;
        const glm::vec2 size = area->LocalSize();
        const float width = size.x - grid->padding.left - grid->padding.right;
        const float height = size.y - grid->padding.top - grid->padding.bottom;
        // There is one gap fewer than there are cells: 4 columns of 170 with spacing 16 take 680 +
        // 48 = 728.
        const float blockW = static_cast<float>(cols) * grid->cellSize.x + static_cast<float>(cols - 1) * grid->spacing.x;
        const float blockH = static_cast<float>(rows) * grid->cellSize.y + static_cast<float>(rows - 1) * grid->spacing.y;
        // The tighter direction decides, so the block fits both ways.
        const float s = std::min({kMaxScale, width / blockW, height / blockH});
        tubesContainer->Transform().SetLocalScale({s, s, 1.f});
    }
    tubesContainer->RebuildImmediate();
}

void SortIt::OnDestroy() { SortItBall::animationsCount = 0; }

void SortIt::SaveUndo() {
    SortItUndo undo;
    undo.balls.reserve(tubes.size());
    // A missing tube still adds an empty list, which keeps the snapshot's indexes in step with
    // tubes.
    for (const Ref<SortItTube>& tube : tubes) undo.balls.push_back(tube ? tube->balls : std::vector<Ref<SortItBall>>{});
    UndosList.push_back(std::move(undo));
}

void SortIt::OnUndoButtonPressed() {
    // A flight still running would go on setting its ball's position after the undo had seated it.
    if (SortItBall::animationsCount > 0 || UndosList.empty()) return;
    SortItTube::ActiveTube.Reset();
    SortItUndo& undo = UndosList.back();
    for (size_t i = 0; i < tubes.size() && i < undo.balls.size(); ++i) {
        SortItTube* tube = tubes[i].Get();
        if (!tube) continue;
        // The lists can be moved out because this entry is popped right after the loop.
        tube->balls = std::move(undo.balls[i]);
        for (size_t j = 0; j < tube->balls.size() && j < tube->positions.size(); ++j) {
            SortItBall* ball = tube->balls[j].Get();
            if (!ball) continue;
            ball->GetEntity().SetParent(&tube->GetEntity(), true);
            SeatBall(*tube, *ball, j);
        }
    }
    UndosList.pop_back();
}

void SortIt::OnSkipLevelButtonPressed() {
    // A false result leaves the stored level and the scene as they are.
    if (!shell::ShowInterstitial(PanelMenu::InterstitialFinish(GetEngine()))) return;
    OnVideoFinish(true);
}

void SortIt::OnVideoFinish(bool completed) {
    if (!completed) return;
    Log::Info("Level skipped");
    // Stored before the reload, since the new controller reads the key in its OnCreate.
    RaiseStoredLevel();
    GetEngine().LoadScene(GetEngine().ActiveSceneIndex());
}

void SortIt::OnStandardButtonPressed() {
    AnyTube = false;
    if (panelMenu && panelMenu->panelMode) panelMenu->panelMode->SetActive(false);
}

void SortIt::OnArcadeButtonPressed() {
    AnyTube = true;
    if (panelMenu && panelMenu->panelMode) panelMenu->panelMode->SetActive(false);
}

void SortIt::OnWin() {
    if (winSound) winSound->Play();
    Log::Info("You win");
    RaiseStoredLevel();
    if (panelMenu && panelMenu->panelYouWin) panelMenu->panelYouWin->SetActive(true);
}

void SortIt::DumpFields(FieldSink& out) const {
    // Worked out from the level, so "colors" is the number the level asks for even if fewer
    // templates were found.
    const Shape shape = LevelShape(level_);
    out.Field("level", level_);
    out.Field("tubes", static_cast<int>(tubes.size()));
    out.Field("colors", shape.colors);
    out.Field("AnyTube", AnyTube);
    out.Field("undos", static_cast<int>(UndosList.size()));
    out.Field("animationsCount", SortItBall::animationsCount);
}

}  // namespace pel
