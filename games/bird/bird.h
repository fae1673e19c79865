#pragma once
// Duduz Odid: keep the bird in the air by tapping while pipe pairs scroll past from the right.
//
// The bird stays at x 0; the pipes live in `elementsContainer`, which moves left while the bird
// flies, and the ground's texture scrolls. Before the first tap the bird's body is switched off
// and the bird hovers on a sine; the first tap switches it on. A tap only marks `doJump`: the
// next physics tick sets the velocity to (0, 20), so several taps between two physics ticks
// give one flap. The score is the whole seconds of game time since the scene loaded (paused
// time does not count). The first collision ends the game: on the ground (the entity named
// "Square") the bird lies still; on a pipe it drops through everything at 30 units a second.

#include <cstdint>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/label.h"
#include "shell/panel_menu.h"

namespace pel {

class Bird : public Component {
public:
    // Set by the scene (declaration order as the scene data lists them).
    std::vector<Ref<Entity>> pipePrefabs;  // pipe pairs to choose from; must not be empty

private:
    float firstSpace = 9.f;         // local x of the first pipe
    float pipesSpacing = 7.f;       // between two pipes
    float minY = -14.6f;            // range of a pipe's local y
    float maxY = -4.3f;
    int32_t visiblePipesCount = 10; // pipes kept alive

public:
    Ref<Rigidbody2D> birdRigidbody;
    Ref<Collider2D> birdCollider;   // its entity hovers before the first tap
    Ref<Entity> elementsContainer;  // the scrolling world that holds the pipes
    Ref<Entity> leftBorder;         // pipes left of its world x are removed
    Ref<PanelMenu> panelMenu;
    Ref<Label> score;
    Ref<Label> gameOverScore;
    Ref<Label> gameOverHiScore;
    Ref<AudioSource> flySound;
    Ref<AudioSource> hitSound;
    Ref<SpriteRenderer> ground;     // its texture scrolls

private:
    std::vector<Ref<Entity>> pipeInstances;  // live pipes in spawn order
    float lastX = 0.f;                       // local x of the last spawned pipe
    bool doJump = false;                     // a flap waits for the next physics tick

public:
    static constexpr const char* kHiScoreKey = "BirdHiScore";
    static constexpr float kScrollSpeed = 4.f;          // world units per second
    static constexpr float kJumpSpeed = 20.f;
    static constexpr float kPipeFallSpeed = 30.f;
    static constexpr float kMaxTilt = 45.f;
    static constexpr float kGroundRestAngle = -82.f;
    static constexpr const char* kGroundName = "Square";
    static constexpr const char* kIdleState = "Bird Idle";

    void OnCreate() override;
    void FrameTick() override;
    void PhysicsTick() override;
    // Ends the game for this collision (called by BirdCollider); only the first one counts.
    void OnHit(const Contact& collision);

    // Read-only views of the private state, for tests and scene dumps.
    const std::vector<Ref<Entity>>& PipeInstances() const { return pipeInstances; }
    float LastX() const { return lastX; }
    bool JumpPending() const { return doJump; }
    float FirstSpace() const { return firstSpace; }
    float PipesSpacing() const { return pipesSpacing; }
    float MinY() const { return minY; }
    float MaxY() const { return maxY; }
    int32_t VisiblePipesCount() const { return visiblePipesCount; }

    void DumpFields(FieldSink& out) const override;

private:
    // The pause, game-over, tutorial or you-win panel is shown.
    bool PanelShown() const;
    bool Flying() const;
    // Whole seconds of game time since the scene loaded.
    int32_t SecondsSinceLoad() const;
    void RemovePassedPipes();
    void TopUpPipes();
};

}  // namespace pel
