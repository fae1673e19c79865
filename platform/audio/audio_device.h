#pragma once
// The sound device the audio system drives. The SDL backend implements it over SDL_mixer
// (platform/backend/sdl_audio.h); NullAudioDevice plays nothing. A device that makes sound
// never starts, stops, pauses, resumes or changes the volume of a voice with a step: each of
// those ramps over a few milliseconds, so nothing clicks. Whether a source is playing,
// and where it is in its clip, is game logic kept by AudioSource: a device only makes the
// sound, so a run behaves the same with or without one.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/audio/audio_clip.h"

namespace pel {

// One sound being played by the device. Handles go stale when the sound ends; every call
// with a stale or empty handle does nothing.
struct VoiceId {
    int channel = -1;
    uint32_t serial = 0;
    bool Valid() const { return channel >= 0; }
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // For log lines: "silent", "SDL_mixer (pulseaudio)", ...
    virtual std::string Name() const = 0;
    // Starts `clip` at `pitch` (1 = as recorded; playback speed and pitch together), once or
    // looping, at `volume` in [0, 1]. An empty handle when no channel is free: the sound is
    // skipped, the game goes on.
    virtual VoiceId Play(const AudioClipPtr& clip, float pitch, bool loop, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Still sounding (or paused) on the device.
    virtual bool Active(VoiceId voice) const = 0;
    // Holds every voice while the app is in the background; letting go resumes all but the
    // voices paused on their own. Voices started while held start paused.
    virtual void SetHeld(bool held) = 0;
    // Called once a frame, also while the app is in the background: a device that fades voices
    // out before it pauses or stops them finishes that here.
    virtual void Update() {}
    // Bytes of sound the device holds beside the clips themselves (copies converted to its
    // own rate or pitch); music is read from its clip as it plays and holds none.
    virtual size_t ConvertedBytes() const { return 0; }
    // Whether the device's mixing rests because nothing is audible (it starts again at once
    // when a voice is to be heard).
    virtual bool Asleep() const { return false; }
    // Real seconds until the device needs a frame's Update (a fade to finish, its mixing to
    // rest), for a still screen's wait.
    virtual double SecondsUntilDue() const { return std::numeric_limits<double>::infinity(); }
};

}  // namespace pel
