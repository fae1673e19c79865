#pragma once
// A sound source: plays its clip once or looping, at a pitch and volume.
//
//     auto& chop = entity.Add<AudioSource>([](AudioSource& s) { s.clip = SoundLibrary::Get("chop"); });
//     chop.Play();                    // from the start; a Play while playing restarts
//     if (!chop.IsPlaying()) ...
//
// Whether a source is playing and where it is in its clip are game logic: the position moves
// on by the game frame time times the pitch (after the frame's FrameTicks), so a time scale of
// 0 or the app in the background holds it, a pitch of 0.5 takes twice the clip length, and a
// source that does not loop stops at the end of its clip. That is the same with a sound device
// and without one (headless runs, tests); the device only makes it heard. Sounds and music
// are switched on and off as a whole by AudioSystem (SetSoundEnabled / SetMusicEnabled), which
// silences them without changing any of this.
//
// A source plays only while its entity is active and the source enabled: Play does nothing
// otherwise, and switching the entity off (or destroying it) stops the sound.

#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/core/component.h"

namespace pel {

class AudioSource : public Component {
public:
    enum class Kind { Sound, Music };

    // Set by the scene.
    AudioClipPtr clip;
    bool loop = false;
    bool playOnCreate = false;
    float volume = 1.f;     // 0..1
    float pitch = 1.f;      // playback speed; the device applies a change at the next Play
    Kind kind = Kind::Sound;

    AudioSource() = default;
    // A copy (a clone) has the same settings and is not playing.
    AudioSource(const AudioSource& other);

    void OnCreate() override;
    void OnDestroy() override;
    void DumpFields(FieldSink& out) const override;

    // From the start of the clip; restarts when already playing or paused.
    void Play();
    void Stop();
    // Holds the position; IsPlaying() reads false until UnPause.
    void Pause();
    void UnPause();
    void Resume() { UnPause(); }

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    // Seconds into the clip (wraps for a looping source); 0 when stopped.
    float Time() const { return static_cast<float>(time_); }
    // The clip's length in seconds; 0 without a clip.
    float ClipLength() const { return clip ? clip->Length() : 0.f; }
    // The device's handle of the sound now playing (empty without one).
    VoiceId DeviceVoice() const { return voice_; }

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    // Called by the audio system once per frame with the game frame time.
    void Advance(double frameSeconds, int64_t frame);

    State state_ = State::Stopped;
    double time_ = 0.0;
    int64_t playFrame_ = -2;
    VoiceId voice_{};
    bool listed_ = false;
    bool warnedInactive_ = false;
};

const char* AudioKindName(AudioSource::Kind kind);

}  // namespace pel
