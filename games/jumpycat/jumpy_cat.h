#pragma once
// The cat of the endless jumper. It jumps by itself (every platform it falls onto throws it up
// again); the player only steers by holding a finger on the left or right half of the screen.
// Leaving the view at one side brings the cat back at the other. The score counts platforms
// passed; the pace (the global time scale) rises by 0.05 per point up to double speed, and each
// clock picked up takes 0.5 off again, never below normal speed. A rocket throws the cat far
// upward. The game ends when the cat falls more than `worldHeight` below the camera, which
// rises with the cat and never goes down (CameraFollow).
//
// The frame tick decides the horizontal speed, the physics tick applies it, so releasing the
// finger stops the sideways motion on the next physics step.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/ui/label.h"
#include "shell/panel_menu.h"

namespace pel {

class JumpyCat : public Component {
public:
    // Set by the scene.
    float movementSpeed = 10.f;               // horizontal speed while steering

    // One copy for the app run, put back to these defaults by assignment at each app start.
    struct AppRun {
        // Half the visible width plus one unit, from the first start on (10 before it).
        float worldWidth = 10.f;
        // How far below the camera the cat may fall; the platforms are recycled at the same depth.
        float worldHeight = 22.f;
        // True at program start; flips at every scene start (the backdrop's mirror image).
        bool backgroundLeft = true;
    };
    static AppRun appRun;

    Ref<PanelMenu> panelMenu;
    Ref<Label> scoreText;
    Ref<Label> gameOverScore;
    Ref<Label> gameOverHiScore;
    int32_t blocksJumped = 0;                 // the score
    Ref<AudioSource> gameOverSound;
    Ref<AudioSource> gameMusic;
    Ref<Entity> background;                   // mirrored on every second scene start
    Ref<Animator> animator;
    Ref<AudioSource> rocketCollectedSound;
    Ref<AudioSource> clockCollectedSound;

    static constexpr const char* kHighScoreKey = "JumpyCatGameHiScore";
    static constexpr float kRocketSpeed = 100.f;

    void OnCreate() override;
    void OnStart() override;
    void FrameTick() override;
    void PhysicsTick() override;
    void OverlapBegin(const Overlap& overlap) override;
    void DumpFields(FieldSink& out) const override;

    // One more platform passed.
    void AddScorePoint();

    // Read-only views of the running game.
    float Movement() const { return movement; }
    float Pace() const { return _timeScale; }
    int32_t ClocksCollected() const { return _clocksCollected; }

private:
    void OnGameOver();

    Ref<Rigidbody2D> rb;
    float movement = 0.f;                     // +movementSpeed, -movementSpeed or 0
    glm::vec3 defaultScale{1.f};
    float _timeScale = 1.f;
    float _timeScaleIncrement = 0.05f;        // pace added per point
    float _maxTimeScale = 2.f;
    int32_t _clocksCollected = 0;
    float _clockPower = 0.5f;                 // pace taken away per clock
};

}  // namespace pel
