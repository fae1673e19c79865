#pragma once
// Zovada rir Oduvo: fly a small alien ship from its home planet and land it on the target
// planet. Holding a finger on the right half of the screen fires the thruster up and to the
// right, on the left half up and to the left; each ship has 2 seconds of thrust. Resting on the
// target planet for one second wins the level; leaving the play area at the top or the bottom
// or running out of thrust loses the ship. A game has three ships.
//
// The stored level index seeds the layout, so a level always has the same planet positions:
// the two planets sit on opposite sides of the view's centre along a random direction, each
// kept 1.2 of its radii clear of the view's sides, of the bottom edge and of the top bar. The
// ship rides on the source planet (its group is a child of that planet), so it starts wherever
// the planet is placed.
//
// The stored ship count carries over a ship loss: the scene restarts on the same level with
// one ship fewer; when the last ship is lost the game ends and the level goes back to 0.

#include <cstdint>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/particle_emitter.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"
#include "shell/panel_menu.h"

namespace pel {

class Aliens : public Component {
public:
    // Set by the scene.
    Ref<Rigidbody2D> Rigidbody;                 // the ship's body
    Ref<ParticleEmitter> Particle;              // the thruster flame
    Ref<Entity> leftChecker;                    // points on the ship's left and right edges
    Ref<Entity> rightChecker;
    Ref<AudioSource> flyingSound;               // the thruster loop
    Ref<Entity> gameOverBottomBorder;           // the play area lies between their world y
    Ref<Entity> gameOverUpBorder;
    Ref<CircleCollider2D> sourcePlanet;
    Ref<CircleCollider2D> targetPlanet;
    Ref<Entity> fadeOut;                        // switched on at scene start
    Ref<UiRect> topScreen;                      // the planets stay below its lower edge
    Ref<PanelMenu> panelMenu;
    Ref<Image> progresBar;                      // the thrust gauge, scaled in x
    Ref<AudioSource> winSound;
    Ref<AudioSource> loseSound;
    Ref<Entity> alienContainer;                 // hidden while the first-time tutorial is up
    Ref<Entity> landingProgressBarContainer;    // the landing gauge, kept on the target planet
    Ref<Entity> landingProgressBar;             // its bar, scaled in x by the landing time
    Ref<Label> levelText;
    Ref<Label> scoreText;
    Ref<Label> hiScoreText;

private:
    float landingCounter = 0.f;                 // seconds at rest on the target planet
    float timer = 2.0f;                         // thrust seconds left

public:
    static constexpr float maxTimer = 2.0f;
    std::vector<Ref<Entity>> ships;             // ship icons, one shown per ship left
    Ref<Entity> panelShipLost;
    std::vector<Ref<Entity>> arrows;            // hint arrows shown while playing

    static constexpr const char* kLevelKey = "InvadeTheEarthLevel";
    static constexpr const char* kShipsKey = "InvadeTheEarthShips";
    static constexpr const char* kHiScoreKey = "InvadeTheEarthLevelHiScore";
    static constexpr int32_t kShipsPerGame = 3;
    // Thrust: side force by screen half and the upward force, both times the frame time.
    static constexpr float kSideForce = 200.f;
    static constexpr float kUpForce = 980.f;
    // Planets keep this many of their radii clear of the view's edges and the top bar.
    static constexpr float kClearance = 1.2f;

    void OnCreate() override;
    void FrameTick() override;

    void TutorialOkPressed();
    // Loss of the current ship: the ship-lost panel while ships remain, else the game over.
    void ShowGameOver();
    void UpdateShipsUI();
    void HideShipLostPanel();

    // An interface element's rectangle from its world position and world scale, centred on
    // its world position. Interface elements live in screen pixels, so this is a pixel
    // rectangle.
    static WorldRect RectTransformToScreenSpace(const UiRect& element);

    float LandingCounter() const { return landingCounter; }
    float Timer() const { return timer; }

    void DumpFields(FieldSink& out) const override;

private:
    void LayOutPlanets();
    // The lower edge of the top bar in world units (the view's top without a bar).
    float TopBarBottomWorld(float halfHeight) const;
    void LoseShip();
    void StopThruster();
    bool InputBlocked() const;
};

}  // namespace pel
