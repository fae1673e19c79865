/*
 * Fills one table of SDL_mixer function pointers, once per process, and shares it between threads.
 * Load fills it under a once_flag, then publishes its address through an atomic, which is all that
 * Loaded reads. PELMORIX_MIXER_AT_RUN_TIME selects whether the entries come from symbol lookups in
 * an opened library or from linked functions. A failed attempt leaves the atomic null and is not
 * repeated; its message is stored for later callers.
 */
#include "platform/backend/mixer_library.h"

#include <atomic>
#include <mutex>

#ifndef PELMORIX_MIXER_AT_RUN_TIME
#define PELMORIX_MIXER_AT_RUN_TIME 0
#endif

#if PELMORIX_MIXER_AT_RUN_TIME
#include <dlfcn.h>
#endif

namespace pel {

namespace {

// `table` and `error` are written only inside the call_once, so Load may read them after it
// without a lock.
struct Loading {
    std::once_flag once;
    MixerLibrary table;
    std::string error;
    std::atomic<const MixerLibrary*> loaded{nullptr};
};

Loading& State() {
    static Loading* state = new Loading;  // never destroyed: the mixer's thread may outlive statics
    return *state;
}

#if PELMORIX_MIXER_AT_RUN_TIME
// SDL_mixer 2's library name; the development link name as a fallback.
constexpr const char* kNames[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};

// F is deduced from the table's field, so the cast gives the signature declared in SDL_mixer's
// header. Only the first missing name is recorded.
template <typename F>
bool Bind(void* library, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(library, name));
    if (!out && error.empty()) error = std::string("SDL_mixer has no ") + name;
    return out != nullptr;
}

void Open(MixerLibrary& m, std::string& error) {
    void* library = nullptr;
    for (const char* name : kNames) {
        // Kept for the process's life: the mixer's thread runs its code until the end.
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        // If both names fail, the message kept is the one for the first.
        if (error.empty()) error = dlerror();
    }
    if (!library) return;
    // The first name may have failed before the fallback opened; its message would keep Bind from
    // recording a missing function.
    error.clear();
    bool ok = Bind(library, "Mix_OpenAudioDevice", m.OpenAudioDevice, error);
    // Bind stands left of `&&` so that it runs even after an earlier lookup failed.
    ok = Bind(library, "Mix_CloseAudio", m.CloseAudio, error) && ok;
    ok = Bind(library, "Mix_AllocateChannels", m.AllocateChannels, error) && ok;
    ok = Bind(library, "Mix_SetPostMix", m.SetPostMix, error) && ok;
    ok = Bind(library, "Mix_QuickLoad_RAW", m.QuickLoadRaw, error) && ok;
    ok = Bind(library, "Mix_FreeChunk", m.FreeChunk, error) && ok;
    ok = Bind(library, "Mix_PlayChannel", m.PlayChannel, error) && ok;
    ok = Bind(library, "Mix_RegisterEffect", m.RegisterEffect, error) && ok;
    ok = Bind(library, "Mix_Volume", m.Volume, error) && ok;
    ok = Bind(library, "Mix_HaltChannel", m.HaltChannel, error) && ok;
    ok = Bind(library, "Mix_Pause", m.Pause, error) && ok;
    ok = Bind(library, "Mix_Resume", m.Resume, error) && ok;
    ok = Bind(library, "Mix_Playing", m.Playing, error) && ok;
    ok = Bind(library, "Mix_Paused", m.Paused, error) && ok;
    ok = Bind(library, "Mix_HookMusic", m.HookMusic, error) && ok;
    // All or nothing: one missing function empties the table, and Load sees that by the null
    // OpenAudioDevice.
    if (!ok) m = MixerLibrary{};
}
#else
void Open(MixerLibrary& m, std::string&) {
    m.OpenAudioDevice = &Mix_OpenAudioDevice;
    m.CloseAudio = &Mix_CloseAudio;
    m.AllocateChannels = &Mix_AllocateChannels;
    m.SetPostMix = &Mix_SetPostMix;
    m.QuickLoadRaw = &Mix_QuickLoad_RAW;
    m.FreeChunk = &Mix_FreeChunk;
    m.PlayChannel = &Mix_PlayChannel;
    m.RegisterEffect = &Mix_RegisterEffect;
    m.Volume = &Mix_Volume;
    m.HaltChannel = &Mix_HaltChannel;
    m.Pause = &Mix_Pause;
    m.Resume = &Mix_Resume;
    m.Playing = &Mix_Playing;
    m.Paused = &Mix_Paused;
    m.HookMusic = &Mix_HookMusic;
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::Load(std::string& error) {
    Loading& s = State();
    std::call_once(s.once, [&s] {
        Open(s.table, s.error);
        // The release store pairs with the acquire loads, so a thread that sees the pointer also
        // sees the filled table.
        if (s.table.OpenAudioDevice) s.loaded.store(&s.table, std::memory_order_release);
    });
    const MixerLibrary* table = s.loaded.load(std::memory_order_acquire);
    if (!table) error = s.error.empty() ? "SDL_mixer could not be loaded" : s.error;
    return table;
}

const MixerLibrary* MixerLibrary::Loaded() { return State().loaded.load(std::memory_order_acquire); }

bool MixerLibrary::AtRunTime() { return PELMORIX_MIXER_AT_RUN_TIME != 0; }

}  // namespace pel
