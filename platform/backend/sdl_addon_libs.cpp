/*
 * Opens the add-on libraries with dlopen and defines the functions the backend needs under their
 * own names, so callers link without the libraries. StartLoadingSdlAddOns fulfils the records'
 * promises on a worker thread. A forwarder's first call goes through Function to Handle, which
 * waits on the matching future, or opens the library itself when no load was started. The pointer
 * found is then kept in the forwarder, and it stays valid because the handles are not closed.
 */
#include "platform/backend/sdl_addon_libs.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <atomic>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace pel {

namespace {

struct Library {
    Library(const char* soname, const char* devName, const char* name) : names{soname, devName}, what(name) {}
    const char* names[2];
    const char* what;
    std::once_flag opened;
    std::promise<void*> opening;  // kept by the loading thread
    std::future<void*> loading;   // set by StartLoadingSdlAddOns before anyone asks
    void* handle = nullptr;
    std::atomic<bool> asked{false};
};

Library gImage("libSDL2_image-2.0.so.0", "libSDL2_image.so", "SDL_image");
Library gMixer("libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so", "SDL_mixer");
std::once_flag gStarted;
// The loading thread, joined at exit before the libraries' records go.
struct Loader {
    std::thread thread;
    ~Loader() {
        if (thread.joinable()) thread.join();
    }
} gLoader;

// Tries the versioned name first, then the plain one. RTLD_LOCAL keeps the library's symbols out
// of the lookups of libraries loaded later.
void* Open(const Library& lib) {
    for (const char* name : lib.names)
        if (void* h = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return h;
    return nullptr;
}

// Setting asked first makes a later StartLoadingSdlAddOns leave this library alone. The future's
// get() may be called only once, hence call_once: other threads wait there and then read the same
// handle.
void* Handle(Library& lib) {
    lib.asked = true;
    std::call_once(lib.opened, [&lib] { lib.handle = lib.loading.valid() ? lib.loading.get() : Open(lib); });
    return lib.handle;
}

// The library's own function `name` (of the type of our forwarding definition), or null.
template <typename F>
F Function(Library& lib, const char* name) {
    void* h = Handle(lib);
    // dlsym searches from the given handle, so it finds the library's function and not the
    // forwarder of the same name.
    return h ? reinterpret_cast<F>(dlsym(h, name)) : nullptr;
}

// The -1 can be returned directly by the int forwarders; the pointer ones drop it with the comma
// operator and return nullptr.
int Missing(Library& lib) {
    SDL_SetError("%s is not available", lib.what);
    return -1;
}

}  // namespace

void StartLoadingSdlAddOns(bool audio) {
    std::call_once(gStarted, [audio] {
        // One thread opens both in turn: while a library is being opened no other thread can
        // start, so a second loading thread would hold up the one starting it.
        std::vector<Library*> libs;
        for (Library* lib : {&gImage, audio ? &gMixer : nullptr})
            if (lib && !lib->asked) libs.push_back(lib);
        if (libs.empty()) return;
        // Taken before the thread starts, so that Handle finds a valid future to wait on.
        for (Library* lib : libs) lib->loading = lib->opening.get_future();
        try {
            gLoader.thread = std::thread([libs] {
                for (Library* lib : libs) lib->opening.set_value(Open(*lib));
            });
        } catch (const std::system_error&) {
            // The futures are already taken, so without these values Handle would wait forever.
            for (Library* lib : libs) lib->opening.set_value(Open(*lib));  // no thread to spare
        }
    });
}

}  // namespace pel

// The functions the backend calls, forwarding to the opened libraries -----------------------

using pel::Function;
using pel::gImage;
using pel::gMixer;

// The static is set once, at the first call, even when several threads arrive together. A null is
// kept too, so a failed lookup is not repeated. For IMG_isPNG the macro looks up that very name
// and takes the pointer type from SDL's header.
#define PEL_FORWARD(lib, name) static const auto real = Function<decltype(&name)>(lib, #name)

SDL_Surface* IMG_LoadSVG_RW(SDL_RWops* src) {
    PEL_FORWARD(gImage, IMG_LoadSVG_RW);
    if (!real) return pel::Missing(gImage), nullptr;
    return real(src);
}

SDL_Surface* IMG_LoadPNG_RW(SDL_RWops* src) {
    PEL_FORWARD(gImage, IMG_LoadPNG_RW);
    if (!real) return pel::Missing(gImage), nullptr;
    return real(src);
}

int IMG_isPNG(SDL_RWops* src) {
    PEL_FORWARD(gImage, IMG_isPNG);
    // Zero reads as "not a PNG", so ReadPng returns false before it tries to decode.
    if (!real) return pel::Missing(gImage), 0;
    return real(src);
}

int IMG_SavePNG(SDL_Surface* surface, const char* file) {
    PEL_FORWARD(gImage, IMG_SavePNG);
    return real ? real(surface, file) : pel::Missing(gImage);
}

int Mix_OpenAudioDevice(int frequency, Uint16 format, int channels, int chunksize, const char* device,
                        int allowed_changes) {
    PEL_FORWARD(gMixer, Mix_OpenAudioDevice);
    // A missing mixer gives -1 here, which makes TryOpen in sdl_audio.cpp fail and leaves the game
    // without a sound device.
    return real ? real(frequency, format, channels, chunksize, device, allowed_changes) : pel::Missing(gMixer);
}

void Mix_CloseAudio(void) {
    PEL_FORWARD(gMixer, Mix_CloseAudio);
    if (real) real();
}

int Mix_AllocateChannels(int numchans) {
    PEL_FORWARD(gMixer, Mix_AllocateChannels);
    return real ? real(numchans) : 0;
}

Mix_Chunk* Mix_QuickLoad_RAW(Uint8* mem, Uint32 len) {
    PEL_FORWARD(gMixer, Mix_QuickLoad_RAW);
    if (!real) return pel::Missing(gMixer), nullptr;
    return real(mem, len);
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
    PEL_FORWARD(gMixer, Mix_FreeChunk);
    if (real) real(chunk);
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    PEL_FORWARD(gMixer, Mix_PlayChannel);
    return real ? real(channel, chunk, loops) : pel::Missing(gMixer);
}

int Mix_Volume(int channel, int volume) {
    PEL_FORWARD(gMixer, Mix_Volume);
    return real ? real(channel, volume) : 0;
}

int Mix_HaltChannel(int channel) {
    PEL_FORWARD(gMixer, Mix_HaltChannel);
    return real ? real(channel) : 0;
}

void Mix_Pause(int channel) {
    PEL_FORWARD(gMixer, Mix_Pause);
    if (real) real(channel);
}

void Mix_Resume(int channel) {
    PEL_FORWARD(gMixer, Mix_Resume);
    if (real) real(channel);
}

int Mix_Playing(int channel) {
    PEL_FORWARD(gMixer, Mix_Playing);
    return real ? real(channel) : 0;
}
