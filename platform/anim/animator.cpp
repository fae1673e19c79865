/*
 * Plays keyframed clips. Play picks a state, resolves its tracks to entities, shows the first pose
 * and enlists the animator with AnimationSystem, which calls Advance after each frame's ticks.
 * Advance moves the time, samples the tracks and fires due events. Event callbacks may play, stop
 * or destroy animators, so the code rechecks its state after each call and the system's loop
 * tolerates a list that grows.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <set>

#include "platform/core/dump.h"
#include "platform/core/log.h"

namespace pel {

namespace {
constexpr float kEpsilon = 1e-5f;
// CurrentState returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoState;
}  // namespace

// The playing clip, resolved targets and list flag stay behind: those targets belong to the
// source's entities, and the copy must enlist itself.
Animator::Animator(const Animator& other)
    : Component(other), speed(other.speed), defaultState(other.defaultState), states_(other.states_) {}

Animator& Animator::AddState(AnimationClip clip) {
    return AddState(std::make_shared<const AnimationClip>(std::move(clip)));
}

Animator& Animator::AddState(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return *this;
    for (auto& s : states_)
        if (s->Name() == clip->Name()) {
            // Replacing a state that is playing doesn't disturb it; `current_` holds the old clip
            // until the next Play.
            s = std::move(clip);
            return *this;
        }
    states_.push_back(std::move(clip));
    return *this;
}

bool Animator::HasState(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(), [&](auto& s) { return s->Name() == name; });
}

const std::string& Animator::CurrentState() const { return current_ ? current_->Name() : kNoState; }

float Animator::NormalizedTime() const {
    float d = current_ ? current_->Duration() : 0.f;
    return d > 0.f ? time_ / d : 0.f;
}

void Animator::OnCreate() {
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::Play(std::string_view state) { Play(state, 0, 0.f); }

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer != 0) {
        Log::Error("animator on '{}': layer {} does not exist, playing '{}' on layer 0", GetEntity().Name(), layer,
                   state);
    }
    std::shared_ptr<const AnimationClip> clip;
    for (auto& s : states_)
        if (s->Name() == state) clip = s;
    if (!clip) {
        static std::set<std::string, std::less<>> reported;
        std::string key = GetEntity().Name() + "/" + std::string(state);
        if (reported.insert(key).second)
            Log::Error("animator on '{}' has no state '{}'", GetEntity().Name(), state);
        return;
    }
    current_ = std::move(clip);
    Resolve();
    const float duration = current_->Duration();
    time_ = std::clamp(normalizedTime, 0.f, 1.f) * duration;
    nextEvent_ = 0;
    // Skips events before the start point. Starting a 2 s clip at 0.5 gives time 1: an event at
    // 0.4 is passed over, one at 1.0 still fires on the next Advance.
    const auto& events = current_->Events();
    while (nextEvent_ < events.size() && events[nextEvent_].time < time_ - kEpsilon) ++nextEvent_;
    playing_ = true;
    playFrame_ = GetEngine().FrameIndex();
    // Lets FireEvents notice a restart even when a callback plays the same state again.
    ++playSerial_;
    Sample(time_);
    // A second entry in the list would advance the animator twice a frame.
    if (!listed_) GetEngine().System<AnimationSystem>().Started(*this);
}

void Animator::Stop() { playing_ = false; }

void Animator::Resolve() {
    targets_.clear();
    if (!current_) return;
    for (auto& track : current_->Tracks()) {
        Entity* target = track->path.empty() ? &GetEntity() : GetEntity().FindDescendant(track->path);
        if (!target)
            Log::Error("animation '{}' on '{}': no child '{}'", current_->Name(), GetEntity().Name(), track->path);
        // A missing target is stored too, keeping `targets_` index for index with the clip's
        // tracks; Sample skips the empty ones.
        targets_.emplace_back(target);
    }
}

void Animator::Sample(float time) {
    if (!current_) return;
    const auto& tracks = current_->Tracks();
    for (size_t i = 0; i < tracks.size() && i < targets_.size(); ++i)
        if (Entity* target = targets_[i].Get()) tracks[i]->Apply(*target, time);
}

bool Animator::FireEvents(float until) {
    const uint64_t serial = playSerial_;
    // Keep the clip alive even if an event replaces the states.
    std::shared_ptr<const AnimationClip> clip = current_;
    const auto& events = clip->Events();
    while (nextEvent_ < events.size() && events[nextEvent_].time <= until + kEpsilon) {
        // The index moves on before the call, since a callback that calls Play resets it to 0 and
        // a later increment would skip the new state's first event.
        const auto& ev = events[nextEvent_++];
        if (ev.call) ev.call(*this);
        if (!Alive() || serial != playSerial_ || !playing_) return false;
    }
    return true;
}

void Animator::Advance(float frameSeconds, int64_t frame) {
    // A state played this frame, even by another animator's event, has its first pose up and
    // starts counting next frame.
    if (!playing_ || !current_ || frame == playFrame_) return;
    if (!IsActiveAndEnabled()) return;
    const float duration = current_->Duration();
    // A negative speed holds the time still; nothing plays backwards.
    float next = time_ + frameSeconds * std::max(speed, 0.f);
    if (next + kEpsilon < duration) {
        time_ = next;
        Sample(time_);
        FireEvents(time_);
        return;
    }
    // A looping clip of no length ends here as well, because subtracting a zero duration below
    // would never finish.
    if (!current_->Looping() || duration <= kEpsilon) {
        time_ = duration;
        Sample(time_);
        // On false a callback has taken over, and clearing `playing_` would halt the state it just
        // started.
        if (!FireEvents(duration)) return;
        playing_ = false;
        return;
    }
    // Looping: finish this pass (its remaining events), then carry on from the start.
    if (!FireEvents(duration)) return;
    // With a 1 s clip at 0.9 and a 2.5 s step, `next` is 3.4: the first pass is finished above,
    // two whole passes fire here, and 0.4 remains to sample.
    while (next + kEpsilon >= duration) {
        next -= duration;
        nextEvent_ = 0;
        if (next + kEpsilon >= duration && !FireEvents(duration)) return;  // a frame longer than a pass
    }
    time_ = std::max(next, 0.f);
    Sample(time_);
    FireEvents(time_);
}

void Animator::DumpFields(FieldSink& out) const {
    out.Field("state", CurrentState());
    out.Field("playing", playing_);
}

void AnimationSystem::Started(Animator& animator) {
    animators_.emplace_back(animator);
    animator.listed_ = true;
}

void AnimationSystem::AfterSceneLoad() {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

void AnimationSystem::AfterFrameTick() {
    const float dt = engine_.GetTime().FrameTime();
    const int64_t frame = engine_.FrameIndex();
    // Events may start other animators (appended, advanced from the next frame) or destroy some.
    const size_t count = animators_.size();
    // Indexed, not iterated, because Started may reallocate the vector during Advance.
    for (size_t i = 0; i < count; ++i)
        if (Animator* a = animators_[i].Get()) a->Advance(dt, frame);
    size_t kept = 0;
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i].Get();
        if (a && a->playing_) {
            if (kept != i) animators_[kept] = std::move(animators_[i]);
            ++kept;
        } else if (a) {
            // Clearing the flag lets a later Play enlist it again. Paused-by-inactivity animators
            // still count as playing and stay listed.
            a->listed_ = false;
        }
    }
    animators_.resize(kept);
}

}  // namespace pel
