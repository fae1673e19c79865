#pragma once
// Basketball: the ball and the game's controller. Taps push the ball up and toward the tapped
// half of the screen; a basket counts when the ball falls into a hoop's net from above. The
// standard mode gives 10 seconds of play per basket, the arcade mode has no timer.
//
// The ball offers the mode panel (skipped after a restart) and the ball looks, counts baskets,
// runs the timer, wraps the ball from one side of the screen to the other through the border
// triggers, creates the next hoop whenever none is left and fills the game-over panel. Each
// hoop (BasketballBoard) registers itself with `Instance` and places itself.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics3d/sphere_collider3d.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "shell/panel_menu.h"
#include "shell/sound_fx.h"

namespace pel {

class BasketballBoard;
class Rigidbody2D;

class BasketballBall : public Component {
public:
    enum class GameMode { standard = 0, arcade = 1 };

    // Set by the scene.
    Ref<SphereCollider3D> sphereCollider;   // what the hoops' nets collide with
    Ref<Entity> dragContainer;
    Ref<Entity> dragCenter;
    Ref<AudioSource> netSound;
    Ref<AudioSource> scoreSound;
    Ref<AudioSource> throwSound;
    std::vector<Ref<SoundFx>> hitSounds;       // templates: the ball hit anything but a hoop
    std::vector<Ref<SoundFx>> boardHitSounds;  // templates: the ball hit a backboard or rim
    Ref<BasketballBoard> boardPrefab;
    Ref<Entity> borders;                      // stretched horizontally on create
    Ref<BoxCollider2D> borderLeft;
    Ref<BoxCollider2D> borderRight;
    Ref<Entity> teleportPosLeft;
    Ref<Entity> teleportPosRight;
    Ref<Label> scoreText;
    Ref<Image> progressBar;
    int32_t score = 0;
    GameMode gameMode = GameMode::standard;
    Ref<Button> standardButton;
    Ref<Button> arcadeButton;
    std::vector<Ref<Button>> ballButtons;     // one shown at a time: the one for the other look
    std::vector<Sprite> ballSprites;          // by the stored "Basketball2DBall"
    Ref<PanelMenu> panelMenu;
    Ref<Label> gameOverScoreText;
    Ref<Label> gameOverHighScoreText;
    glm::vec4 highScoreNewRecordColor{0.99f, 0.77f, 0.1f, 1.f};
    int32_t boardDirection = 1;               // side of the next hoop; each new hoop flips it

    // Set by the class.
    std::vector<Ref<BasketballBoard>> boards;  // the hoops alive
    float referenceWidth = 1536.f;
    float referenceHeight = 2048.f;
    float x = 1.f;                             // play area aspect / reference aspect
    // A hoop's rim from the middle, for that width share: its backboard's outer edge (kBoardReach
    // past the rim) at kBoardEdge of the reference half width.
    static constexpr float kBoardReach = 1.95f;
    static constexpr float kBoardEdge = 4.825f;
    static constexpr float kMinRimX = 0.8f;
    static float RimX(float fit);
    float timer = 10.f;
    static constexpr float timerDelta = 10.0f;
    float pauseTime = 0.f;
    double skipTime = 0.0;                     // game clock when the ball last entered a net from below

    static Ref<BasketballBall> Instance;

    static constexpr const char* kHighScoreKey = "BASKETBALL2DHIGHSCORE";
    static constexpr const char* kBallKey = "Basketball2DBall";

    // Called by each hoop on create and on destroy.
    void AddBoard(BasketballBoard& board);
    void RemoveBoard(BasketballBoard& board);

    void OnCreate() override;
    void FrameTick() override;
    void ContactBegin(const Contact& contact) override;
    void OverlapBegin(const Overlap& overlap) override;
    void DumpFields(FieldSink& out) const override;

private:
    void FitToPlayArea();
    void StandardGameModeSelected();
    void ArcadeGameModeSelected();
    void OnBall1Pressed();
    void OnBall2Pressed();
    void SetBallSprite(int index);
    void SelectMode(GameMode mode);
    void GameOver();
    void PlaySoundFx(const std::vector<Ref<SoundFx>>& templates);
    bool PanelShown() const;
    Rigidbody2D* Body() const;
};

const char* GameModeName(BasketballBall::GameMode mode);

}  // namespace pel
