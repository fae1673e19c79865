/*
 * Moves RGBA8 pixels between memory and PNG files through temporary SDL surfaces. SDL names packed
 * formats from the high byte down, so ABGR8888 means red comes first in memory on a little-endian
 * machine.
 */
#include "platform/backend/png_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace pel {

bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error) {
    if (!rgba || width <= 0 || height <= 0) {
        error = "no pixels";
        return false;
    }
    // Wraps the caller's pixels without copying them, so rgba must stay valid until the save is
    // done; SDL_FreeSurface does not free them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = IMG_GetError();
        if (error.empty()) error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    // IMG_isPNG puts the stream back where it was, so the load below starts at the signature
    // again.
    if (!IMG_isPNG(rw)) {
        SDL_RWclose(rw);
        return false;
    }
    SDL_Surface* loaded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    // The outputs are written only from here on, so a failed read leaves them unchanged.
    width = s->w;
    height = s->h;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    SDL_LockSurface(s);
    // Copied row by row because pitch, the surface's bytes per row, may be larger than width * 4.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace pel
