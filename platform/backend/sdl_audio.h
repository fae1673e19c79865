#pragma once
// The sound device over SDL_mixer: 44100 Hz, signed 16-bit, stereo, 32 voices. Every voice
// fades in from silence and out to it over 5 ms (start, stop, pause, hold, resume, volume), so
// nothing clicks. Clips are handed to the mixer as raw chunks over their own PCM (not copied);
// a pitch other than 1 plays a copy resampled once and cached per (clip, pitch).
// While nothing is audible the mixer's thread rests (the device stays locked), and the first
// change that makes a voice heard lets it go at once (docs/audio.md).

#include <memory>

#include "platform/audio/audio_device.h"

namespace pel {

// Opens the sound device. When no real device opens (a machine without sound hardware) it
// retries with SDL's dummy driver, which consumes sound in real time; when that fails too it
// returns nullptr and the game plays silently. Either way an info line says what happened.
std::unique_ptr<AudioDevice> OpenSdlAudio();

// Loads SDL_mixer without opening the device (platform/backend/mixer_library.h), from any
// thread; once per process. False when it cannot be loaded (OpenSdlAudio then plays silently).
bool LoadSdlAudioLibrary();

}  // namespace pel
