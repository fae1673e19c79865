#pragma once
// An animation state's content, made in code: keyframed tracks and timed events.
//
//     AnimationClip show("Show");
//     show.Scale("", {{0.f, {0.f, 0.f, 1.f}, Ease::EaseOut}, {0.25f, {1.f, 1.f, 1.f}}})
//         .Position("Net", {{0.f, {0.f, -0.5f, 0.f}}, {0.25f, {0.f, 0.f, 0.f}}})
//         .Event(0.25f, "Shown", [](Animator& a) { ... });
//     animator.AddState(std::move(show));
//
// A track targets the animated entity itself (path "") or a descendant by its relative path
// ("Body/Arm"). Transform tracks set local values. Colour, sprite and other properties go
// through a setter that receives the target entity, so any component can be animated
// (anim_targets.h has the ready-made ones); because setters are handed the entity, a clip
// serves every clone of a template.
//
// Each key's ease says how the value travels to the next key: Linear, Step (holds until the
// next key), EaseIn, EaseOut, EaseInOut. Before the first key a track holds the first value,
// after the last key the last value.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace pel {

class Animator;
class Entity;

enum class Ease { Linear, Step, EaseIn, EaseOut, EaseInOut };

template <class V>
struct Keyframe {
    float time = 0.f;
    V value{};
    Ease ease = Ease::Linear;
};

using ColorSetter = std::function<void(Entity&, glm::vec4)>;
using SpriteSetter = std::function<void(Entity&, const std::string&)>;
using FloatSetter = std::function<void(Entity&, float)>;
using Vec2Setter = std::function<void(Entity&, glm::vec2)>;
using AnimationEventCall = std::function<void(Animator&)>;

class AnimationClip {
public:
    explicit AnimationClip(std::string name, bool loop = false);
    ~AnimationClip();
    AnimationClip(AnimationClip&&) noexcept;
    AnimationClip& operator=(AnimationClip&&) noexcept;

    AnimationClip& Loop(bool loop);
    // Fixes the length; otherwise it is the time of the last key or event.
    AnimationClip& Length(float seconds);

    AnimationClip& Position(std::string path, std::vector<Keyframe<glm::vec3>> keys);
    // Rotation about z in degrees (the 2D angle).
    AnimationClip& AngleZ(std::string path, std::vector<Keyframe<float>> keys);
    // Euler angles in degrees.
    AnimationClip& Euler(std::string path, std::vector<Keyframe<glm::vec3>> keys);
    AnimationClip& Scale(std::string path, std::vector<Keyframe<glm::vec3>> keys);
    AnimationClip& Color(std::string path, std::vector<Keyframe<glm::vec4>> keys, ColorSetter set);
    // Sprite swaps always step from key to key.
    AnimationClip& Sprite(std::string path, std::vector<Keyframe<std::string>> keys, SpriteSetter set);
    // Any other number (an alpha, a fill amount, an on/off switch).
    AnimationClip& Float(std::string path, std::vector<Keyframe<float>> keys, FloatSetter set);
    // Any pair (an interface element's anchored position, a texture offset).
    AnimationClip& Vec2(std::string path, std::vector<Keyframe<glm::vec2>> keys, Vec2Setter set);
    // Calls `call` when the state's time reaches `time` (once per pass of a looping state).
    AnimationClip& Event(float time, std::string name, AnimationEventCall call);

    const std::string& Name() const { return name_; }
    bool Looping() const { return loop_; }
    float Duration() const;

    // Player side ---------------------------------------------------------------------------
    struct Track {
        std::string path;
        virtual ~Track() = default;
        virtual float End() const = 0;
        virtual void Apply(Entity& target, float time) const = 0;
    };
    struct TimedEvent {
        float time;
        std::string name;
        AnimationEventCall call;
    };
    const std::vector<std::unique_ptr<Track>>& Tracks() const { return tracks_; }
    // Sorted by time.
    const std::vector<TimedEvent>& Events() const { return events_; }

private:
    std::string name_;
    bool loop_;
    float length_ = -1.f;
    std::vector<std::unique_ptr<Track>> tracks_;
    std::vector<TimedEvent> events_;
};

// Eased fraction 0..1 for a fraction 0..1 of a segment.
float ApplyEase(Ease ease, float t);

}  // namespace pel
