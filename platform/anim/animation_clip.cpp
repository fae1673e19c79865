/*
 * Stores an animation as time-sorted keys and events, and turns a time into values written to an
 * entity. The track methods wrap their keys and a setter in one polymorphic track, which sorts the
 * keys once so that applying it is just a binary search, an ease and a blend. A player asks for
 * the duration, applies the tracks to the targets it has found and walks the events in order. The
 * clip keeps no playback position, so several players can share one.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>

#include "platform/core/entity.h"

namespace pel {

namespace {

template <class V>
V Blend(const V& a, const V& b, float t) {
    return a + (b - a) * t;
}

template <class V>
class KeyTrack final : public AnimationClip::Track {
public:
    using Setter = std::function<void(Entity&, const V&)>;
    KeyTrack(std::string p, std::vector<Keyframe<V>> k, Setter s, bool stepsOnly)
        : keys_(std::move(k)), set_(std::move(s)) {
        path = std::move(p);
        // The searches below need ascending times. A stable sort also keeps keys of equal time in
        // the order given, which allows a jump: with keys 0, 1, 1 and 2, the value runs toward the
        // first key at 1 and continues from the second.
        std::stable_sort(keys_.begin(), keys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
        if (stepsOnly)
            for (auto& key : keys_) key.ease = Ease::Step;
    }
    float End() const override { return keys_.empty() ? 0.f : keys_.back().time; }
    void Apply(Entity& target, float time) const override {
        // Past this check the lookups may use front() and back() freely.
        if (keys_.empty() || !set_) return;
        // Names (sprite swaps) are handed over as the key's own string: sampling a playing
        // animation copies nothing.
        if constexpr (std::is_same_v<V, std::string>) set_(target, StepValueAt(time));
        else set_(target, ValueAt(time));
    }

private:
    // The value of the key in force at `time` (each key holds until the next).
    const V& StepValueAt(float time) const {
        // These two returns leave only times strictly between the first and last key, so the
        // search below can yield neither begin() nor end(), and both `next` and `next - 1` are
        // valid.
        if (time <= keys_.front().time) return keys_.front().value;
        if (time >= keys_.back().time) return keys_.back().value;
        auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe<V>& k) { return t < k.time; });
        if (next->time - (next - 1)->time <= 0.f) return next->value;
        return (next - 1)->value;
    }

    // Blends between the keys on either side of `time`, using the ease of the earlier one. With
    // value 2 at 0 s (EaseIn) and 10 at 0.4 s, time 0.2 is half way, eases to 0.25 and gives 2 + 8
    // * 0.25 = 4. Strings never come here: Apply picks the step lookup at compile time, as Blend
    // needs subtraction.
    V ValueAt(float time) const {
        if (time <= keys_.front().time) return keys_.front().value;
        if (time >= keys_.back().time) return keys_.back().value;
        auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe<V>& k) { return t < k.time; });
        const Keyframe<V>& b = *next;
        const Keyframe<V>& a = *(next - 1);
        float span = b.time - a.time;
        if (span <= 0.f) return b.value;
        float f = ApplyEase(a.ease, (time - a.time) / span);
        if (a.ease == Ease::Step) return a.value;
        return Blend(a.value, b.value, f);
    }

    std::vector<Keyframe<V>> keys_;
    Setter set_;
};

}  // namespace

// The fraction is clamped first, so the result stays within 0..1. At t = 0.25, EaseIn gives
// 0.0625, EaseOut 0.4375 and EaseInOut about 0.156. Step gives 0 even at t = 1, since the change
// comes from reaching the next key.
float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::Step: return 0.f;
        case Ease::EaseIn: return t * t;
        case Ease::EaseOut: return 1.f - (1.f - t) * (1.f - t);
        case Ease::EaseInOut: return t * t * (3.f - 2.f * t);
    }
    return t;
}

AnimationClip::AnimationClip(std::string name, bool loop) : name_(std::move(name)), loop_(loop) {}
AnimationClip::~AnimationClip() = default;
// Clips can be moved but not copied, because the tracks are held by unique_ptr.
AnimationClip::AnimationClip(AnimationClip&&) noexcept = default;
AnimationClip& AnimationClip::operator=(AnimationClip&&) noexcept = default;

AnimationClip& AnimationClip::Loop(bool loop) {
    loop_ = loop;
    return *this;
}

AnimationClip& AnimationClip::Length(float seconds) {
    // A negative length_ means "not fixed", so a negative argument becomes a fixed length of 0
    // instead of undoing the setting.
    length_ = std::max(seconds, 0.f);
    return *this;
}

float AnimationClip::Duration() const {
    // A fixed length wins even when it is shorter than the content. Otherwise keys up to 0.3 and
    // an event at 0.5 give 0.5, and an empty clip gives 0.
    if (length_ >= 0.f) return length_;
    float end = 0.f;
    for (auto& t : tracks_) end = std::max(end, t->End());
    for (auto& e : events_) end = std::max(end, e.time);
    return end;
}

AnimationClip& AnimationClip::Position(std::string path, std::vector<Keyframe<glm::vec3>> keys) {
    tracks_.push_back(std::make_unique<KeyTrack<glm::vec3>>(
        std::move(path), std::move(keys),
        [](Entity& e, const glm::vec3& v) { e.Transform().SetLocalPosition(v); }, false));
    return *this;
}

AnimationClip& AnimationClip::AngleZ(std::string path, std::vector<Keyframe<float>> keys) {
    tracks_.push_back(std::make_unique<KeyTrack<float>>(
        std::move(path), std::move(keys), [](Entity& e, const float& v) { e.Transform().SetLocalAngleZ(v); },
        false));
    return *this;
}

AnimationClip& AnimationClip::Euler(std::string path, std::vector<Keyframe<glm::vec3>> keys) {
    tracks_.push_back(std::make_unique<KeyTrack<glm::vec3>>(
        std::move(path), std::move(keys),
        [](Entity& e, const glm::vec3& v) { e.Transform().SetLocalEulerAngles(v); }, false));
    return *this;
}

AnimationClip& AnimationClip::Scale(std::string path, std::vector<Keyframe<glm::vec3>> keys) {
    tracks_.push_back(std::make_unique<KeyTrack<glm::vec3>>(
        std::move(path), std::move(keys), [](Entity& e, const glm::vec3& v) { e.Transform().SetLocalScale(v); },
        false));
    return *this;
}

AnimationClip& AnimationClip::Color(std::string path, std::vector<Keyframe<glm::vec4>> keys, ColorSetter set) {
    tracks_.push_back(std::make_unique<KeyTrack<glm::vec4>>(
        std::move(path), std::move(keys),
        [set = std::move(set)](Entity& e, const glm::vec4& v) {
            // The wrapping lambda is itself never empty, so the track's own check cannot notice a
            // missing setter; calling an empty std::function would throw.
            if (set) set(e, v);
        },
        false));
    return *this;
}

AnimationClip& AnimationClip::Sprite(std::string path, std::vector<Keyframe<std::string>> keys, SpriteSetter set) {
    tracks_.push_back(std::make_unique<KeyTrack<std::string>>(std::move(path), std::move(keys), std::move(set), true));
    return *this;
}

AnimationClip& AnimationClip::Float(std::string path, std::vector<Keyframe<float>> keys, FloatSetter set) {
    tracks_.push_back(std::make_unique<KeyTrack<float>>(
        std::move(path), std::move(keys),
        [set = std::move(set)](Entity& e, const float& v) {
            if (set) set(e, v);
        },
        false));
    return *this;
}

AnimationClip& AnimationClip::Vec2(std::string path, std::vector<Keyframe<glm::vec2>> keys, Vec2Setter set) {
    tracks_.push_back(std::make_unique<KeyTrack<glm::vec2>>(
        std::move(path), std::move(keys),
        [set = std::move(set)](Entity& e, const glm::vec2& v) {
            if (set) set(e, v);
        },
        false));
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string name, AnimationEventCall call) {
    TimedEvent ev{std::max(time, 0.f), std::move(name), std::move(call)};
    // Inserting after events of equal time keeps the list sorted, as the player's forward-only
    // cursor requires, and fires simultaneous events in the order they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), ev.time,
                               [](float t, const TimedEvent& e) { return t < e.time; });
    events_.insert(at, std::move(ev));
    return *this;
}

}  // namespace pel
