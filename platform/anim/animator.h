#pragma once
// The animation player: named states (clips made in code) played on layer 0.
//
//     auto& anim = woodcutter.Add<Animator>();
//     anim.AddState(std::move(idleClip)).AddState(std::move(workClip));
//     anim.Play("LumbermanWork");        // from its beginning; restarts when already playing
//
// Animations run on game time: after the frame's FrameTicks every playing animator moves on by
// the game frame time times `speed`, so a time scale of 0 (or the app in the background)
// freezes them. Play shows the state's first pose at once; time starts counting from the next
// frame, the same way delayed calls and sounds count. A state that does not loop holds its
// last pose when it ends; a looping one plays on until another state is played or Stop.
// Animators on inactive entities wait where they are.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace pel {

class Animator : public Component {
public:
    // Set by the scene.
    float speed = 1.f;
    // Played on create when set.
    std::string defaultState;

    Animator() = default;
    // A copy (a clone) shares the states and starts idle.
    Animator(const Animator& other);

    Animator& AddState(AnimationClip clip);
    Animator& AddState(std::shared_ptr<const AnimationClip> clip);
    bool HasState(std::string_view name) const;

    // Plays the state on layer 0 from its beginning. An unknown state changes nothing and
    // logs an error line once.
    void Play(std::string_view state);
    // With an explicit layer (only layer 0 exists) and start, as a fraction of the state's length.
    void Play(std::string_view state, int layer, float normalizedTime);
    // Stops where it is, keeping the pose.
    void Stop();

    bool IsPlaying() const { return playing_; }
    // Name of the state played last ("" before any).
    const std::string& CurrentState() const;
    // Seconds into the current state.
    float StateTime() const { return time_; }
    float NormalizedTime() const;

    void OnCreate() override;
    void DumpFields(FieldSink& out) const override;

private:
    friend class AnimationSystem;
    void Advance(float frameSeconds, int64_t frame);
    void Resolve();
    void Sample(float time);
    // Fires the events with times up to `until`; false when an event played a new state.
    bool FireEvents(float until);

    std::vector<std::shared_ptr<const AnimationClip>> states_;
    std::shared_ptr<const AnimationClip> current_;
    std::vector<Ref<Entity>> targets_;
    float time_ = 0.f;
    size_t nextEvent_ = 0;
    int64_t playFrame_ = -2;
    uint64_t playSerial_ = 0;
    bool playing_ = false;
    bool listed_ = false;
};

// Moves every playing Animator on, once a frame after the FrameTicks.
class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}
    void AfterFrameTick() override;
    // Drops the animators a scene load destroyed: the frame's own sweep does not run while an
    // overlay or the background holds the app.
    void AfterSceneLoad() override;
    size_t PlayingCount() const { return animators_.size(); }
    // An animation playing moves on with game time whether its pose shows a change yet or not.
    bool MovesWithGameTime() const override { return !animators_.empty(); }

private:
    friend class Animator;
    void Started(Animator& animator);
    Engine& engine_;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace pel
