/*
 * Converts between RGBA8 pixels in memory and PNG files, with SDL_image doing the coding. WritePng
 * wraps the caller's pixels in a surface, encodes it into a string through the memory sink and
 * hands the finished bytes to WriteWholeFile, so a failed encoding never touches the file. ReadPng
 * goes the other way and brings the decoded image to one pixel layout.
 */
#include "platform/backend/png_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/core/output_file.h"

namespace pel {

namespace {

// An SDL stream that appends whatever is written to a string: the PNG is made in memory and
// only then written out as a whole.
SDL_RWops* OpenMemorySink(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream borrows the string, which must outlive it.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(r->hidden.unknown.data1)->size()); };
    rw->seek = [](SDL_RWops* r, Sint64, int whence) -> Sint64 {
        // Only "where am I" (the end, where every write goes) is answered.
        if (whence != RW_SEEK_CUR && whence != RW_SEEK_END) return SDL_SetError("the PNG sink cannot seek");
        return static_cast<Sint64>(static_cast<std::string*>(r->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL expects the number of objects back, not bytes: size 4 and count 10 append 40 bytes and
    // return 10.
    rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(r->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

}  // namespace

bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error) {
    if (!rgba || width <= 0 || height <= 0) {
        error = "no pixels";
        return false;
    }
    // The surface borrows `rgba`, which must hold width * height * 4 bytes. ABGR8888 names a
    // packed 32-bit value, so on a little-endian machine its bytes lie in memory as R, G, B, A.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    std::string png;
    SDL_RWops* sink = OpenMemorySink(png);
    // The 1 has SDL_image close the sink, so it is not closed here. A sink that could not be made
    // joins the encoder's failure path as -1.
    const int rc = sink ? IMG_SavePNG_RW(s, sink, 1) : -1;
    SDL_FreeSurface(s);
    if (rc != 0 || png.empty()) {
        error = IMG_GetError();
        if (error.empty()) error = "the image could not be encoded";
        return false;
    }
    return WriteWholeFile(path, png, error);
}

bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    if (!IMG_isPNG(rw)) {
        SDL_RWclose(rw);
        return false;
    }
    // IMG_isPNG put the stream back where it was, so decoding starts at the signature. The loader
    // leaves the stream open.
    SDL_Surface* loaded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    // The outputs are first set here, after the last failure return, so a false result leaves them
    // unchanged.
    width = s->w;
    height = s->h;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    SDL_LockSurface(s);
    // Copied row by row because the surface's pitch may exceed width * 4, while `rgba` has no
    // padding.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace pel
