/*
 * Keeps the play state and clip position of one sound, with the device only following along. Play
 * starts a device voice and registers the source with AudioSystem, which then calls Advance once
 * per frame until the source stops. state_ and time_ decide what callers see; voice_ is merely the
 * handle passed to the device.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace pel {

namespace {
// Float frame times add up to a hair under a clip's length; a sound that has played that far
// has ended.
constexpr double kEndEpsilon = 1e-6;
}  // namespace

// Playback state, the voice handle and listed_ keep their defaults, so a clone never shares a
// voice or passes for one already in the system's list.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      playOnCreate(other.playOnCreate),
      volume(other.volume),
      pitch(other.pitch),
      kind(other.kind) {}

void AudioSource::OnCreate() {
    if (playOnCreate) Play();
}

void AudioSource::OnDestroy() {
    if (auto* system = GetEngine().FindSystem<AudioSystem>()) system->Device().Stop(voice_);
    voice_ = {};
    state_ = State::Stopped;
}

void AudioSource::Play() {
    if (!clip) {
        Stop();
        return;
    }
    if (!Alive() || !Enabled() || !GetEntity().ActiveInHierarchy()) {
        if (!warnedInactive_) {
            Log::Info("sound '{}' on '{}' not played: the source is switched off", clip->Name(),
                      GetEntity().Name());
            warnedInactive_ = true;
        }
        return;
    }
    AudioSystem& system = GetEngine().System<AudioSystem>();
    system.Device().Stop(voice_);
    state_ = State::Playing;
    time_ = 0.0;
    // Advance skips this frame number, so a sound started in a frame stays at 0 until the next
    // one.
    playFrame_ = GetEngine().FrameIndex();
    voice_ = system.Device().Play(clip, pitch, loop, system.EffectiveVolume(*this));
    // Comes last, since Started copies voice_ into the system's entry.
    system.Started(*this);
}

void AudioSource::Stop() {
    if (voice_.Valid())
        if (auto* system = GetEngine().FindSystem<AudioSystem>()) system->Device().Stop(voice_);
    voice_ = {};
    state_ = State::Stopped;
    time_ = 0.0;
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (auto* system = GetEngine().FindSystem<AudioSystem>()) system->Device().Pause(voice_);
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    if (auto* system = GetEngine().FindSystem<AudioSystem>()) system->Device().Resume(voice_);
}

void AudioSource::Advance(double frameSeconds, int64_t frame) {
    if (state_ != State::Playing || frame == playFrame_) return;
    // A negative pitch counts as 0 and holds the position.
    time_ += frameSeconds * std::max(pitch, 0.f);
    const double length = clip ? clip->LengthSeconds() : 0.0;
    if (time_ + kEndEpsilon < length) return;
    if (loop && length > 0.0) {
        while (time_ + kEndEpsilon >= length) time_ -= length;
        // The epsilon can wrap a hair early: at length 1, a time of 0.9999995 becomes -0.0000005
        // and is raised to 0.
        time_ = std::max(time_, 0.0);
    } else {
        // The device plays out what is left of its voice (it may lag a sped-up game clock).
        state_ = State::Stopped;
        time_ = 0.0;
    }
}

void AudioSource::DumpFields(FieldSink& out) const {
    out.Field("clip", clip ? clip->Name() : std::string());
    out.Field("playing", IsPlaying());
    out.Field("loop", loop);
    out.Field("kind", AudioKindName(kind));
}

const char* AudioKindName(AudioSource::Kind kind) { return kind == AudioSource::Kind::Music ? "Music" : "Sound"; }

}  // namespace pel
