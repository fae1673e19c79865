#pragma once
// The Brick Breaker scene controller. On start it reads the stored level, lays out that
// level's brick field (from the table, or generated past its end) with its pickups and puts
// the first ball on the racket. Every frame it moves the racket after the held pointer
// between the walls, moves the slider knob, sways the background and removes the balls that
// fell below the bottom border; the loss of the last one shows the game-over panel. Breaking
// the last breakable brick raises the stored level and reloads the scene.

#include <vector>

#include <glm/glm.hpp>

#include "games/bricks/brick_field_plan.h"
#include "games/bricks/brick_level_data.h"
#include "platform/core/component.h"

namespace pel {
class AudioSource;
class BoxCollider2D;
class Label;
class PanelMenu;
}  // namespace pel

namespace pel::bricks {

class Brick;
class BricksBall;
class BricksRacket;

class BricksSpawner : public Component {
public:
    using BrickLevelData = bricks::BrickLevelData;

    static Ref<BricksSpawner> Instance;

    // Set by the scene.
    Ref<Entity> board;                   // racket carrier; its x follows the pointer
    std::vector<Ref<BricksBall>> balls;  // balls in play (each adds itself on start)
    std::vector<Ref<Brick>> prefabs;     // ordinary brick templates
    std::vector<Ref<Brick>> fixedBricks; // the first one is the fixed brick
    Ref<Entity> startingPoint;           // grid cell (0, 0)
    std::vector<Ref<Brick>> brickInstances;
    Ref<Entity> background;
    Ref<Entity> bottomBorder;
    Ref<BricksBall> ballPrefab;
    Ref<Entity> parent;                  // receives the bricks; stretched to the aspect
    Ref<Entity> sideWallsParent;
    Ref<BoxCollider2D> leftWall;
    Ref<BoxCollider2D> rightWall;
    Ref<BricksRacket> brickRacket;
    Ref<AudioSource> bottomHitSound;
    Ref<PanelMenu> panelMenu;
    std::vector<Ref<Entity>> pickupPrefabs;  // element k for pickup type k + 1
    Ref<Entity> sliderBar;
    Ref<Entity> slider;
    Ref<Label> levelText;

    // Set by the spawner.
    float xSpace = 3.7721f;
    float ySpace = -1.28096f;
    int maxWidth = 8;
    int maxHeight = 15;
    int xSpacing = 0;
    int ySpacing = 0;
    float maxUpAndDown = 8.f;
    float angle = -9.f;
    float speed = 1.f;
    std::vector<BrickLevelData> levels = BrickLevelTable();
    float scaleFactorX = 1.f;

    void CheckForWin();
    bool GameOverShown() const;
    // The level index being played (set on start).
    int32_t Level() const { return level_; }

    void OnCreate() override;
    void OnStart() override;
    void FrameTick() override;
    void OnDestroy() override;
    void DumpFields(FieldSink& out) const override;

private:
    void InstantiateBrick(const PlannedBrick& planned, Brick& prefab, Entity& parentEntity);
    void FollowPointer();
    // Walls and field as wide as the play area (scaleFactorX), again whenever its shape changes.
    void FitToPlayArea();

    int32_t level_ = 0;
    bool won_ = false;
    bool fitted_ = false;
    bool started_ = false;
};

}  // namespace pel::bricks
