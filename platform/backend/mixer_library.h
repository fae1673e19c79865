#pragma once
// The SDL_mixer functions the sound device calls, reached through one table.
//
// The device plays raw chunks of the program's own synthesised sound; none of SDL_mixer's
// decoders is used. Debian's SDL_mixer links every codec it can decode (MOD, MIDI with its
// sound fonts and GLib, Vorbis, FLAC, MP3, Opus: some thirty libraries), which the dynamic loader
// would map and bind before `main` if the program were linked to it. Where the program is
// linked without it (desktop Linux, PELMORIX_MIXER_AT_RUN_TIME), Load opens the library when
// the sound device is wanted; elsewhere the table holds the linked functions.
//
//     std::string error;
//     if (const MixerLibrary* mix = MixerLibrary::Load(error)) mix->AllocateChannels(40);

#include <SDL_mixer.h>

#include <string>

namespace pel {

struct MixerLibrary {
    decltype(&::Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_SetPostMix) SetPostMix = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoadRaw = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_RegisterEffect) RegisterEffect = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_Paused) Paused = nullptr;
    decltype(&::Mix_HookMusic) HookMusic = nullptr;

    // The table, loading the library at the first call (from any thread; the others wait for
    // it). nullptr, with `error` saying why, when the library or one of its functions is
    // missing; later calls say the same.
    static const MixerLibrary* Load(std::string& error);
    // The table once Load has given it, else nullptr (never loads).
    static const MixerLibrary* Loaded();
    // Whether this build opens the library at run time rather than linking it.
    static bool AtRunTime();
};

}  // namespace pel
