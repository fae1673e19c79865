/*
 * Runs one round from the stored level number to a win or a loss. OnCreate publishes Instance and
 * fits the walls; OnStart turns the level into a plan, clones the bricks and then the ball, and
 * from then on FrameTick does the work until the game-over panel is up. The brickInstances list
 * filled at start is what CheckForWin later walks, while the balls list is thinned out by
 * FrameTick. Winning writes the next level before reloading the scene, so the next OnStart picks
 * it up.
 */
#include "games/bricks/bricks_spawner.h"

#include <cmath>
#include <string>

#include "games/bricks/brick.h"
#include "games/bricks/brick_field_reach.h"
#include "games/bricks/bricks_ball.h"
#include "games/bricks/bricks_racket.h"
#include "platform/audio/audio_source.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/play_area.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "platform/ui/label.h"
#include "shell/panel_menu.h"

namespace pel::bricks {

Ref<BricksSpawner> BricksSpawner::Instance;

namespace {
// The comma expression does the registration while statics are initialised and yields true for the
// constant. It must stay below the definition of Instance, because statics of one file are built
// from top to bottom.
const bool kResetRegistered = (Engine::ResetOnAppStart(BricksSpawner::Instance), true);

// Half the width of a box collider in world units along x: its size times its entity's and
// that entity's parent's x scale.
float HalfWidth(const BoxCollider2D& box) {
    const Entity& e = box.GetEntity();
    // A box without a parent uses 1. For example, size 2 at own scale 0.5 under a parent scaled
    // 1.5 gives 0.5 * 2 * 0.5 * 1.5 = 0.75. Scales above the parent are not counted.
    const float parentScale = e.Parent() ? e.Parent()->Transform().LocalScale().x : 1.f;
    return 0.5f * box.Size().x * e.Transform().LocalScale().x * parentScale;
}
}  // namespace

bool BricksSpawner::GameOverShown() const {
    return panelMenu && panelMenu->panelGameOver && panelMenu->panelGameOver->ActiveSelf();
}

void BricksSpawner::OnCreate() {
    (void)kResetRegistered;
    Instance = Ref<BricksSpawner>(this);
    FitToPlayArea();
}

void BricksSpawner::FitToPlayArea() {
    // The walls stand at the play area's sides (the whole screen on a phone) and the field
    // spans it; a resized window or a turned phone moves them at once.
    const float factor = PlayArea(GetEngine()).Aspect() / 0.75f;
    // An aspect of 0.75 gives factor 1 and an aspect of 1.5 gives 2. The first call must pass even
    // when the factor equals the initial 1, which is what fitted_ is for.
    if (factor == scaleFactorX && fitted_) return;
    scaleFactorX = factor;
    fitted_ = true;
    if (sideWallsParent) sideWallsParent->Transform().SetLocalScale({scaleFactorX, 1.f, 1.f});
    // The field waits for started_, since OnStart places bricks in an unstretched parent and
    // stretches it itself afterwards.
    if (started_ && parent) parent->Transform().SetLocalScale({scaleFactorX, 1.f, 1.f});
}

void BricksSpawner::OnStart() {
    level_ = ReadBrickLevel(GetPrefs());
    Random& random = GetRandom();
    // Seeding with the level makes planning start from the same random state each time this level
    // is played, so the seed has to come before the plan.
    random.Seed(static_cast<uint32_t>(level_));
    // Levels count from 0 but show from 1. The sum is done in 64 bits so that the largest 32-bit
    // level cannot overflow.
    if (levelText) levelText->SetText("Level " + std::to_string(static_cast<int64_t>(level_) + 1));

    // Past the table's end the height and spacings keep their defaults. This must run before
    // planning, which takes maxHeight.
    if (level_ < static_cast<int32_t>(levels.size())) {
        const BrickLevelData& row = levels[static_cast<size_t>(level_)];
        maxHeight = row.height;
        xSpacing = row.spacingX;
        ySpacing = row.spacingY;
    }
    // The seeded draws, then the few fixed bricks that wall breakable ones in made breakable.
    const BrickFieldPlan plan = PlanPlayableBrickField(levels, level_, random, static_cast<int>(prefabs.size()),
                                                       static_cast<int>(pickupPrefabs.size()), {maxWidth, maxHeight});
    Entity* field = parent ? parent.Get() : nullptr;
    for (const PlannedBrick& planned : plan.bricks) {
        Brick* prefab = nullptr;
        // With no fixed template, a fixed cell falls back to its ordinary prefab; an index past
        // the list leaves the cell empty.
        if (planned.fixed && !fixedBricks.empty()) prefab = fixedBricks.front().Get();
        else if (planned.prefab < static_cast<int>(prefabs.size())) prefab = prefabs[static_cast<size_t>(planned.prefab)].Get();
        if (!prefab || !field) continue;
        InstantiateBrick(planned, *prefab, *field);
        // A negative index means no pickup. The pickup goes to the last list entry, so this must
        // directly follow InstantiateBrick.
        if (planned.pickupPrefab >= 0 && !brickInstances.empty() && brickInstances.back())
            brickInstances.back()->pickupPrefab = pickupPrefabs[static_cast<size_t>(planned.pickupPrefab)];
    }
    // InstantiateBrick sets world positions, which would cancel a stretch applied earlier. Done
    // last, it spreads the columns and widens the bricks together.
    if (field) field->Transform().SetLocalScale({scaleFactorX, 1.f, 1.f});
    started_ = true;

    if (ballPrefab && brickRacket) {
        // As a child of the racket, the ball moves along with it until something changes its
        // parent.
        Entity& ball = GetEngine().Clone(ballPrefab->GetEntity(), brickRacket->GetEntity());
        if (brickRacket->ballSpawnPos) ball.Transform().SetLocalPosition(brickRacket->ballSpawnPos->Transform().LocalPosition());
        ball.SetActive(true);
    }
}

void BricksSpawner::InstantiateBrick(const PlannedBrick& planned, Brick& prefab, Entity& parentEntity) {
    Entity& e = GetEngine().Clone(prefab.GetEntity(), parentEntity);
    const glm::vec3 origin = startingPoint ? startingPoint->Transform().WorldPosition() : glm::vec3(0.f);
    // ySpace is negative, so higher rows lie lower: column 2, row 3 is offset by (7.5442,
    // -3.84288) from the starting point.
    e.Transform().SetWorldPosition(origin + glm::vec3(xSpace * static_cast<float>(planned.column),
                                                      ySpace * static_cast<float>(planned.row), 0.f));
    if (Brick* brick = e.Get<Brick>()) brickInstances.push_back(Ref<Brick>(brick));
    e.SetActive(true);
}

// Destroyed bricks stay in the list as empty references and are skipped, and unbreakable ones do
// not hold up the win.
void BricksSpawner::CheckForWin() {
    for (const auto& brick : brickInstances)
        if (brick && brick->breakable) return;
    // Two bricks can break in the step that wins; the level goes up once.
    if (won_) return;
    won_ = true;
    StoreNextBrickLevel(GetPrefs());
    Log::Info("Win");
    GetEngine().LoadScene(GetEngine().ActiveSceneIndex());
}

void BricksSpawner::FollowPointer() {
    const Input& input = GetInput();
    if (!input.PointerHeld() || PanelMenu::IsPointerOverUI(GetEngine()) || !board) return;
    Camera* camera = Camera::Main(GetEngine());
    if (!camera) return;
    const glm::vec2 pointer = input.PointerPosition();
    float x = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0.f}).x;

    Entity* racket = brickRacket ? brickRacket->ShownRacket() : nullptr;
    const BoxCollider2D* racketBox = racket ? racket->Get<BoxCollider2D>() : nullptr;
    // Without a box the half width is 0, and the racket's centre is held at the walls instead of
    // its edges.
    const float half = racketBox ? HalfWidth(*racketBox) : 0.f;
    if (rightWall) {
        // With the wall at x 10, its half width 0.5 and the racket's 1.5, the limit is 9.5 and the
        // racket stops at 8.
        const float limit = rightWall->Transform().WorldPosition().x - HalfWidth(*rightWall);
        if (x + half > limit) x = limit - half;
    }
    if (leftWall) {
        const float limit = leftWall->Transform().WorldPosition().x + HalfWidth(*leftWall);
        if (x - half < limit) x = limit + half;
    }
    const glm::vec3 at = board->Transform().WorldPosition();
    board->Transform().SetWorldPosition({x, at.y, at.z});
}

void BricksSpawner::FrameTick() {
    FitToPlayArea();
    // The fit above still runs behind the panel, while the racket, background and balls stand
    // still.
    if (GameOverShown()) return;
    FollowPointer();

    if (slider && board && sliderBar) {
        const glm::vec3 knob = slider->Transform().WorldPosition();
        slider->Transform().SetWorldPosition(
            {board->Transform().WorldPosition().x, sliderBar->Transform().WorldPosition().y, knob.z});
    }

    angle += speed * GetTime().FrameTime();
    // The sine repeats every 360 degrees, so the wrap causes no jump. At 30 degrees the background
    // sits at 8 * 0.5 = 4.
    if (angle > 360.f) angle -= 360.f;
    if (background)
        background->Transform().SetWorldPosition({0.f, maxUpAndDown * std::sin(angle * 3.1415927f / 180.f), 0.f});

    if (!bottomBorder) return;
    const float border = bottomBorder->Transform().WorldPosition().y;
    // Running backwards keeps the remaining indices valid when an entry is erased.
    for (int i = static_cast<int>(balls.size()) - 1; i >= 0; --i) {
        Ref<BricksBall>& ball = balls[static_cast<size_t>(i)];
        if (!ball) {  // destroyed by something else: no longer in play
            balls.erase(balls.begin() + i);
            continue;
        }
        if (border <= ball->Transform().WorldPosition().y) continue;
        // Destroy comes before erase because ball refers to the list slot that erase removes or
        // overwrites.
        GetEngine().Destroy(ball->GetEntity());
        balls.erase(balls.begin() + i);
        if (bottomHitSound) bottomHitSound->Play();
        // Tested only after a fall, so a list still empty before the first ball has joined does
        // not end the round.
        if (balls.empty()) {
            Log::Info("Game Over");
            if (panelMenu && panelMenu->panelGameOver) panelMenu->panelGameOver->SetActive(true);
        }
    }
}

void BricksSpawner::OnDestroy() {
    // If another spawner has already taken Instance, it is left alone.
    if (Instance.Get() == this) Instance.Reset();
}

void BricksSpawner::DumpFields(FieldSink& out) const {
    out.Field("level", level_);
    out.Field("bricks", static_cast<int>(brickInstances.size()));
    out.Field("balls", static_cast<int>(balls.size()));
    out.Field("scaleFactorX", scaleFactorX);
    out.Field("angle", angle);
}

}  // namespace pel::bricks
