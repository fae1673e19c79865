#include "platform/backend/sdl_render_device.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#include <atomic>
#include <semaphore>

#include "platform/backend/svg_view.h"
#include "platform/core/log.h"
#include "platform/core/worker_pool.h"
#include "platform/files/asset_files.h"
#include "platform/render/render_assets.h"
#include "platform/render/uv_wrap.h"

namespace pel {

namespace {
bool AllOpaque(const uint8_t* rgba, size_t texels) {
    for (size_t i = 0; i < texels; ++i)
        if (rgba[i * 4 + 3] != 255) return false;
    return true;
}

// The fonts ship in the assets (DejaVu, assets/fonts/LICENSE.txt).
constexpr const char* kFontRegular = "fonts/DejaVuSans.ttf";
constexpr const char* kFontBold = "fonts/DejaVuSans-Bold.ttf";
constexpr int kMaxFontPixels = 512;
constexpr size_t kMaxOpenFonts = 48;
// Frames a font may go unused before it is closed (opened again from the bytes in memory when
// asked for).
constexpr uint64_t kFontIdleFrames = 120;
constexpr size_t kMaxMeasured = 4096;

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// GL's calling convention (only 32-bit Windows has one of its own).
#if defined(_WIN32) && !defined(_WIN64)
using GlFinish = void(__stdcall*)();
#else
using GlFinish = void (*)();
#endif

void Prepare(SDL_Texture* t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
}
}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Window* window)
    : renderer_(renderer), window_(window) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (TTF_Init() == 0) fontsReady_ = true;
    else Log::Error("text rendering unavailable: {}", TTF_GetError());
    software_ = DriverName() == "software";
    if (window_ && DriverName().rfind("opengl", 0) == 0)
        glFinish_ = SDL_GL_GetProcAddress("glFinish");
    partialExact_ = !software_;
    slots_.reserve(256);
    sdlVertices_.reserve(4096);
    split_.reserve(1024);
}

SdlRenderDevice::~SdlRenderDevice() {
    for (auto& [key, font] : fonts_)
        if (font.font) TTF_CloseFont(font.font);
    fonts_.clear();
    if (fontsReady_) TTF_Quit();
    for (Slot& s : slots_) {
        s.pending.reset();  // waits for its workers, frees what they made
        if (s.texture) SDL_DestroyTexture(s.texture);
    }
    if (target_) SDL_DestroyTexture(target_);
    if (keptTexture_) SDL_DestroyTexture(keptTexture_);
    if (upperTexture_) SDL_DestroyTexture(upperTexture_);
}

glm::ivec2 SdlRenderDevice::OutputSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
    else SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

std::string SdlRenderDevice::DriverName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return {};
    return info.name;
}

namespace {
// Presents between checks of a window already drawn into, presents after a size change before
// the window is checked again, and checks passed in a row before frames are drawn into it.
constexpr uint64_t kShowsBetweenProbes = 120;
constexpr uint64_t kShowsAfterResize = 3;
constexpr int kProbesToTrust = 3;
}  // namespace

// Textures ----------------------------------------------------------------------------------

TextureHandle SdlRenderDevice::Adopt(SDL_Texture* texture, int width, int height) {
    Prepare(texture);
    ++texturesCreated_;
    Slot slot;
    slot.texture = texture;
    slot.width = width;
    slot.height = height;
    slot.version = ++versionClock_;
    slot.visible = {0, 0, width, height};
    return NewSlot(std::move(slot));
}

TextureHandle SdlRenderDevice::NewSlot(Slot slot) {
    if (!freeSlots_.empty()) {
        TextureHandle h = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[h - 1] = slot;
        return h;
    }
    slots_.push_back(slot);
    return static_cast<TextureHandle>(slots_.size());
}

const SdlRenderDevice::Slot* SdlRenderDevice::Find(TextureHandle t) const {
    if (t == 0 || t > slots_.size()) return nullptr;
    const Slot& s = slots_[t - 1];
    if (!s.texture && !s.pending && !s.failed) return nullptr;
    return &slots_[t - 1];
}

bool SdlRenderDevice::Opaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->BytesPerPixel != 4) return false;
    SDL_LockSurface(s);
    bool opaque = true;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h && opaque; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

TextureHandle SdlRenderDevice::FromSurface(SDL_Surface* surface) {
    if (!surface) return 0;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    const bool opaque = Opaque(surface);
    TexelBox visible{0, 0, w, h};
    if (!opaque && surface->format->BytesPerPixel == 4 && surface->format->Amask == 0xFF000000u) {
        SDL_LockSurface(surface);
        visible = VisibleTexels(static_cast<const uint8_t*>(surface->pixels), w, h, surface->pitch);
        SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    if (!t) {
        Log::Error("texture of {}x{} not created: {}", w, h, SDL_GetError());
        return 0;
    }
    TextureHandle handle = Adopt(t, w, h);
    slots_[handle - 1].opaque = opaque;
    slots_[handle - 1].visible = visible;
    return handle;
}

TexelBox SdlRenderDevice::SolidOf(const uint8_t* rgba, int width, int height, int pitch, bool opaque) const {
    // Only a picture covering a good part of a screen hides enough to be worth the look.
    constexpr long long kLeastTexels = 256 * 256;
    if (software_ || static_cast<long long>(width) * height < kLeastTexels) return TexelBox{};
    return opaque ? TexelBox{0, 0, width, height} : SolidTexels(rgba, width, height, pitch);
}

TextureHandle SdlRenderDevice::CreateTexture(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0) return 0;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        Log::Error("texture of {}x{} not created: {}", width, height, SDL_GetError());
        return 0;
    }
    if (rgba) {
        SDL_UpdateTexture(t, nullptr, rgba, width * 4);
    } else {
        std::vector<uint8_t> clear(static_cast<size_t>(width) * height * 4, 0);
        SDL_UpdateTexture(t, nullptr, clear.data(), width * 4);
    }
    TextureHandle handle = Adopt(t, width, height);
    slots_[handle - 1].opaque = rgba && AllOpaque(rgba, static_cast<size_t>(width) * height);
    slots_[handle - 1].visible = rgba ? VisibleTexels(rgba, width, height, width * 4) : TexelBox{};
    if (rgba) slots_[handle - 1].solid = SolidOf(rgba, width, height, width * 4, slots_[handle - 1].opaque);
    return handle;
}

void SdlRenderDevice::UpdateTexture(TextureHandle texture, const uint8_t* rgba) {
    Slot* s = Find(texture);
    if (!s || !rgba) return;
    BeforeTextureChange(texture);
    if (s->pending) Resolve(*s);
    if (!s->texture) return;
    s->version = ++versionClock_;
    s->opaque = AllOpaque(rgba, static_cast<size_t>(s->width) * s->height);
    s->visible = VisibleTexels(rgba, s->width, s->height, s->width * 4);
    s->solid = SolidOf(rgba, s->width, s->height, s->width * 4, s->opaque);
    Uint32 format = 0;
    SDL_QueryTexture(s->texture, &format, nullptr, nullptr, nullptr);
    if (format == SDL_PIXELFORMAT_ABGR8888) {
        SDL_UpdateTexture(s->texture, nullptr, rgba, s->width * 4);
        return;
    }
    // Textures made from surfaces (text, SVG) keep their own format: convert.
    std::vector<uint8_t> converted(static_cast<size_t>(s->width) * s->height * 4);
    SDL_ConvertPixels(s->width, s->height, SDL_PIXELFORMAT_ABGR8888, rgba, s->width * 4, format,
                      converted.data(), s->width * 4);
    SDL_UpdateTexture(s->texture, nullptr, converted.data(), s->width * 4);
}

namespace {

// One horizontal band of a picture: rows first to last - 1 of width x height pixels, in the
// device's texture format, or the rasteriser's error.
struct SvgBand {
    int first = 0, last = 0;
    SDL_Surface* surface = nullptr;
    bool opaque = false;
    TexelBox visible;  // in the band's own rows
    std::string error;
};

SvgBand RasteriseBand(const std::shared_ptr<const std::string>& svg, SvgViewBox view, int width, int height, int first,
                      int last) {
    SvgBand out;
    out.first = first;
    out.last = last;
    const float unitsPerRow = view.height / static_cast<float>(height);
    const SvgViewBox band{view.x, view.y + unitsPerRow * static_cast<float>(first), view.width,
                          unitsPerRow * static_cast<float>(last - first)};
    const std::string text = SvgShowing(*svg, band, width, last - first);
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* s = rw ? IMG_LoadSVG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (s && (s->w != width || s->h != last - first)) {
        SDL_SetError("rasterised at %dx%d instead of %dx%d", s->w, s->h, width, last - first);
        SDL_FreeSurface(s);
        s = nullptr;
    }
    if (s && s->format->format != SDL_PIXELFORMAT_ABGR8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(s);
        s = converted;
    }
    if (!s) {
        out.error = SDL_GetError();
        return out;
    }
    out.surface = s;
    out.opaque = true;
    for (int y = 0; y < s->h && out.opaque; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) {  // ABGR8888: alpha in the top byte
                out.opaque = false;
                break;
            }
    }
    out.visible = out.opaque ? TexelBox{0, 0, s->w, s->h}
                             : VisibleTexels(static_cast<const uint8_t*>(s->pixels), s->w, s->h, s->pitch);
    return out;
}

// A picture is made in bands of rows of at least this many pixels, a few bands at a time in
// up to kMaxWorkers jobs on the worker pool: each band goes into the picture's pixels as soon as it is
// rasterised, so what is in flight beside the picture is a few bands of half a megabyte, not
// the whole picture again (the rasteriser's cost is about its pixel count).
constexpr int kPixelsPerBand = 128 * 1024;
constexpr int kMaxWorkers = 4;
// Every band reads the whole drawing again before it rasterises its rows: reading a kilobyte of
// SVG costs about as much as rasterising 3,000 pixels (a 75 KB court takes 9 ms to read, its
// million pixels 40 ms to fill). A band of a large drawing is made at least this many pixels
// per byte of its text, so reading stays under a third of a band's work.
constexpr int kPixelsPerSvgByte = 6;
// Bands being rasterised at once over all pictures in the making (a scene's first frame starts
// several): a worker waits for its turn before each band.
std::counting_semaphore<kMaxWorkers> bandTurns(kMaxWorkers);
int WorkerCount(long long pixels) {
    // The pool's threads and the thread that will wait for the picture.
    return static_cast<int>(
        std::clamp<long long>(pixels / kPixelsPerBand, 1, std::min(WorkerPool::Shared().Threads() + 1, kMaxWorkers)));
}
// A whole number of bands per worker, so the workers finish together: one each for a drawing
// whose text is long for its pixels, more (of about kPixelsPerBand) for a large simple one.
int BandCount(int width, int height, size_t svgBytes, int workers) {
    const long long pixels = static_cast<long long>(width) * height;
    const long long perBand = std::max<long long>(kPixelsPerBand, static_cast<long long>(svgBytes) * kPixelsPerSvgByte);
    const long long rounds = std::max<long long>(1, pixels / (perBand * workers));
    return static_cast<int>(std::min<long long>(rounds * workers, std::max(1, height / 16)));
}

// What one worker made of its bands: whether all their texels are opaque, or the first error.
struct BandsDone {
    bool opaque = true;
    TexelBox visible;  // in the picture's rows
    std::string error;
};

// Rasterises bands `firstBand`, `firstBand + step`, ... of `bands` into `pixels` (the whole
// picture, width x height in ABGR8888, `pitch` bytes a row), freeing each band once copied.
BandsDone RasteriseBands(const std::shared_ptr<const std::string>& svg, SvgViewBox view, int width, int height,
                         int bands, int firstBand, int step, uint8_t* pixels, int pitch,
                         const std::shared_ptr<std::atomic<bool>>& cancelled) {
    BandsDone done;
    for (int b = firstBand; b < bands; b += step) {
        if (cancelled && cancelled->load(std::memory_order_acquire)) return done;  // not wanted after all
        const int first = height * b / bands, last = height * (b + 1) / bands;
        bandTurns.acquire();
        SvgBand band = RasteriseBand(svg, view, width, height, first, last);
        if (!band.surface) {
            bandTurns.release();
            done.error = band.error;
            return done;
        }
        done.opaque = done.opaque && band.opaque;
        if (!band.visible.Empty())
            done.visible = Join(done.visible, {band.visible.x0, band.visible.y0 + first, band.visible.x1,
                                               band.visible.y1 + first});
        const SDL_Surface* s = band.surface;
        for (int y = first; y < last; ++y)
            std::memcpy(pixels + static_cast<size_t>(y) * pitch,
                        static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y - first) * s->pitch,
                        static_cast<size_t>(width) * 4);
        SDL_FreeSurface(band.surface);
        bandTurns.release();
    }
    return done;
}

std::string ReadFile(const std::string& path) {
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

}  // namespace

// The small raster of a picture that may be smooth, and whether it is.
struct SmoothProbe {
    bool smooth = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

struct SdlRenderDevice::PendingSvg {
    std::string path;
    // A picture that may be smooth: its probe, and the workers' signal to stop when it is.
    Job<SmoothProbe> probe;
    std::shared_ptr<std::atomic<bool>> cancelled;
    // Where the workers put the picture: on the software renderer the texture's own pixels
    // (a streaming texture, locked while they work), else a buffer uploaded once it is done.
    SDL_Texture* texture = nullptr;
    std::unique_ptr<uint8_t[]> buffer;
    std::vector<Job<BandsDone>> workers;
    ~PendingSvg() {
        if (cancelled) cancelled->store(true, std::memory_order_release);
        probe = {};
        workers.clear();  // waits for them (and runs those not started)
        if (texture) SDL_DestroyTexture(texture);
    }
};

TextureHandle SdlRenderDevice::LoadSvg(const std::string& path, int width, int height) {
    return MakeSvg(path, width, height, glm::ivec2(0), 0);
}

TextureHandle SdlRenderDevice::LoadSvgUnlessSmooth(const std::string& path, glm::ivec2 size, glm::ivec2 probe,
                                                   int maxStep) {
    if (probe.x <= 0 || probe.y <= 0 || probe == size) return MakeSvg(path, size.x, size.y, glm::ivec2(0), 0);
    return MakeSvg(path, size.x, size.y, probe, maxStep);
}

TextureHandle SdlRenderDevice::LoadSvgRegion(const std::string& path, glm::ivec2 full, glm::ivec4 region,
                                             glm::ivec2 probe, int maxStep) {
    if (full.x <= 0 || full.y <= 0 || region.z <= 0 || region.w <= 0) return 0;
    return MakeSvg(path, region.z, region.w, probe, maxStep, full, {region.x, region.y});
}

TextureHandle SdlRenderDevice::MakeSvg(const std::string& path, int width, int height, glm::ivec2 probe, int maxStep,
                                       glm::ivec2 full, glm::ivec2 regionAt) {
    auto svg = std::make_shared<const std::string>(ReadFile(path));
    if (svg->empty()) return 0;
    std::optional<SvgViewBox> view = ReadSvgViewBox(*svg);
    if (!view) {
        Log::Error("cannot rasterise {}: not a readable SVG with a size or a viewBox", path);
        return 0;
    }
    if (full.x > 0 && full.y > 0) {
        // A part of the picture at `full` pixels: the drawing's units of one texel of it, from
        // the texel the part starts at.
        const float perX = view->width / static_cast<float>(full.x), perY = view->height / static_cast<float>(full.y);
        view = SvgViewBox{view->x + perX * static_cast<float>(regionAt.x), view->y + perY * static_cast<float>(regionAt.y),
                          perX * static_cast<float>(width), perY * static_cast<float>(height)};
    }
    if (width <= 0 || height <= 0) {
        width = std::max(1, static_cast<int>(std::lround(view->width)));
        height = std::max(1, static_cast<int>(std::lround(view->height)));
    }
    // Pictures in the making keep the worker pool busy and, off the software renderer, hold a
    // buffer beside the textures already made: past a few screens' worth of them the oldest
    // are finished first, so a scene's first frame does not make all its large pictures at once.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    for (size_t inFlight = PendingBytes(); inFlight > 0 && inFlight + bytes > kMaxPendingBytes;) {
        Slot* oldest = nullptr;
        for (Slot& s : slots_)
            if (s.pending && (!oldest || s.version < oldest->version)) oldest = &s;
        if (!oldest) break;
        inFlight -= static_cast<size_t>(oldest->width) * static_cast<size_t>(oldest->height) * 4;
        Resolve(*oldest);
    }
    // Exactly width x height (stretched when that is not the drawing's own shape), in bands
    // made on the worker pool, each copied into the picture's rows as soon as it is done. The
    // software renderer's texture is plain memory, so the bands go straight into it.
    auto pending = std::make_shared<PendingSvg>();
    pending->path = path;
    uint8_t* pixels = nullptr;
    int pitch = width * 4;
    if (software_) {
        pending->texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        void* locked = nullptr;
        if (pending->texture && SDL_LockTexture(pending->texture, nullptr, &locked, &pitch) != 0) {
            SDL_DestroyTexture(pending->texture);
            pending->texture = nullptr;
        }
        pixels = static_cast<uint8_t*>(locked);
    }
    if (!pending->texture) {
        pitch = width * 4;
        pending->buffer.reset(new (std::nothrow) uint8_t[bytes]);
        pixels = pending->buffer.get();
        if (!pixels) {
            Log::Error("cannot rasterise {}: no memory for {}x{}", path, width, height);
            return 0;
        }
    }
    // The probe first in the queue: it is small, and once it finds the picture smooth the bands
    // still to come are skipped.
    if (probe.x > 0 && probe.y > 0) {
        pending->cancelled = std::make_shared<std::atomic<bool>>(false);
        pending->probe = WorkerPool::Shared().Submit([svg, view = *view, probe, maxStep, cancelled = pending->cancelled] {
            SmoothProbe out;
            SvgBand band = RasteriseBand(svg, view, probe.x, probe.y, 0, probe.y);
            if (!band.surface) return out;
            out.width = probe.x;
            out.height = probe.y;
            out.rgba.resize(static_cast<size_t>(probe.x) * probe.y * 4);
            const SDL_Surface* s = band.surface;
            for (int y = 0; y < probe.y; ++y)
                std::memcpy(out.rgba.data() + static_cast<size_t>(y) * probe.x * 4,
                            static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                            static_cast<size_t>(probe.x) * 4);
            SDL_FreeSurface(band.surface);
            out.smooth = RenderAssets::IsSmooth(out.rgba.data(), probe.x, probe.y, maxStep);
            if (out.smooth) cancelled->store(true, std::memory_order_release);
            return out;
        });
    }
    const int most = WorkerCount(static_cast<long long>(width) * height);
    const int bands = BandCount(width, height, svg->size(), most), workers = std::min(most, bands);
    for (int w = 0; w < workers; ++w)
        pending->workers.push_back(WorkerPool::Shared().Submit([svg, view = *view, width, height, bands, w, workers,
                                                                pixels, pitch, cancelled = pending->cancelled] {
            return RasteriseBands(svg, view, width, height, bands, w, workers, pixels, pitch, cancelled);
        }));
    ++texturesCreated_;
    Slot slot;
    slot.width = width;
    slot.height = height;
    if (full.x > 0 && full.y > 0) {
        slot.whole = full;
        slot.partAt = regionAt;
    }
    slot.pending = std::move(pending);
    slot.version = ++versionClock_;
    return NewSlot(std::move(slot));
}

size_t SdlRenderDevice::PendingBytes() const {
    size_t bytes = 0;
    for (const Slot& s : slots_)
        if (s.pending) bytes += static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 4;
    return bytes;
}

void SdlRenderDevice::Resolve(Slot& slot) {
    std::shared_ptr<PendingSvg> pending = std::move(slot.pending);
    slot.pending.reset();
    if (!pending) return;
    if (pending->probe.Valid()) {
        SmoothProbe probe = pending->probe.Get();
        if (probe.smooth) {
            // Smooth: the small raster is the texture; the bands stop where they are.
            pending->workers.clear();
            if (pending->texture) SDL_UnlockTexture(pending->texture);
            pending.reset();  // frees the full-size picture
            SDL_Texture* t =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, probe.width, probe.height);
            if (!t) {
                Log::Error("texture of {}x{} not created: {}", probe.width, probe.height, SDL_GetError());
                slot.failed = true;
                return;
            }
            SDL_UpdateTexture(t, nullptr, probe.rgba.data(), probe.width * 4);
            Prepare(t);
            slot.texture = t;
            slot.width = probe.width;
            slot.height = probe.height;
            slot.opaque = AllOpaque(probe.rgba.data(), probe.rgba.size() / 4);
            slot.visible = VisibleTexels(probe.rgba.data(), probe.width, probe.height, probe.width * 4);
            slot.solid = SolidOf(probe.rgba.data(), probe.width, probe.height, probe.width * 4, slot.opaque);
            slot.blending = true;
            return;
        }
    }
    std::string error;
    bool opaque = true;
    TexelBox visible;
    for (auto& worker : pending->workers) {
        BandsDone done = worker.Get();
        if (!done.error.empty() && error.empty()) error = done.error;
        opaque = opaque && done.opaque;
        visible = Join(visible, done.visible);
    }
    pending->workers.clear();
    SDL_Texture* t = nullptr;
    if (error.empty()) {
        if (pending->texture) {
            SDL_UnlockTexture(pending->texture);
            t = std::exchange(pending->texture, nullptr);
        } else {
            t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, slot.width,
                                  slot.height);
            if (t) SDL_UpdateTexture(t, nullptr, pending->buffer.get(), slot.width * 4);
            else error = SDL_GetError();
            if (t) slot.solid = SolidOf(pending->buffer.get(), slot.width, slot.height, slot.width * 4, opaque);
            pending->buffer.reset();
        }
    }
    if (!error.empty()) {
        Log::Error("cannot rasterise {}: {}", pending->path, error);
        slot.failed = true;
        return;
    }
    Prepare(t);
    slot.texture = t;
    slot.opaque = opaque;
    slot.visible = visible;
    slot.blending = true;
}

bool SdlRenderDevice::RasterizeSvg(const std::string& path, int width, int height, std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    auto svg = std::make_shared<const std::string>(ReadFile(path));
    const std::optional<SvgViewBox> view = svg->empty() ? std::nullopt : ReadSvgViewBox(*svg);
    if (!view) return false;
    // The whole picture in one band, exactly as LoadSvg would make it at this size (ABGR8888).
    SvgBand band = RasteriseBand(svg, *view, width, height, 0, height);
    if (!band.surface) return false;
    SDL_Surface* s = band.surface;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    const bool ok = SDL_ConvertPixels(width, height, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ABGR8888,
                                      rgba.data(), width * 4) == 0;
    SDL_FreeSurface(s);
    return ok;
}

TTF_Font* SdlRenderDevice::Font(int pixelHeight, bool bold) {
    if (!fontsReady_) return nullptr;
    pixelHeight = std::clamp(pixelHeight, 1, kMaxFontPixels);
    auto key = std::make_pair(pixelHeight, bold);
    ++fontClock_;
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        it->second.lastUse = fontClock_;
        it->second.lastFrame = frames_;
        return it->second.font;
    }
    // Text of every size a window is dragged through would keep a font each: the least
    // recently used go once there are many.
    while (fonts_.size() >= kMaxOpenFonts) {
        auto oldest = fonts_.begin();
        for (auto f = fonts_.begin(); f != fonts_.end(); ++f)
            if (f->second.lastUse < oldest->second.lastUse) oldest = f;
        if (oldest->second.font) TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    const char* name = bold ? kFontBold : kFontRegular;
    FileBytes& bytes = fontBytes_[bold ? 1 : 0];
    std::string error;
    if (!fontRead_[bold ? 1 : 0]) {
        fontRead_[bold ? 1 : 0] = true;
        const std::string path = ResolveAssetPath(name);
        if (path.empty()) error = "not in the assets folder '" + AssetFolder() + "'";
        else bytes.Open(path, &error);
    }
    TTF_Font* f = nullptr;
    if (!bytes.Empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.Data(), static_cast<int>(bytes.Size()));
        f = rw ? TTF_OpenFontRW(rw, 1, pixelHeight) : nullptr;
        if (!f) error = TTF_GetError();
    }
    if (!f && !fontErrorShown_) {
        Log::Error("font {} not opened: {}", name, error.empty() ? "not readable" : error);
        fontErrorShown_ = true;  // one error line, not one a frame
    }
    fonts_[key] = {f, fontClock_, frames_};
    return f;
}

void SdlRenderDevice::CloseIdleFonts() {
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->second.lastFrame + kFontIdleFrames < frames_) {
            if (it->second.font) TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

TextureHandle SdlRenderDevice::RenderText(const std::string& utf8, int pixelHeight, bool bold, glm::ivec2& size) {
    TTF_Font* f = Font(pixelHeight, bold);
    size = {0, f ? TTF_FontHeight(f) : 0};
    if (!f || utf8.empty()) return 0;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return 0;
    size = {s->w, s->h};
    return FromSurface(s);
}

glm::ivec2 SdlRenderDevice::MeasureText(const std::string& utf8, int pixelHeight, bool bold) {
    // Laying out a label measures the same strings again and again (each size a fitting label
    // tries, each line of a wrapped one), and shaping a string costs about a tenth of a
    // millisecond: measurements are kept.
    measureKey_.assign(reinterpret_cast<const char*>(&pixelHeight), sizeof pixelHeight);
    measureKey_ += bold ? 'b' : 'r';
    measureKey_ += utf8;
    if (auto it = measured_.find(measureKey_); it != measured_.end()) return it->second;
    TTF_Font* f = Font(pixelHeight, bold);
    if (!f) return {0, 0};
    int w = 0, h = TTF_FontHeight(f);
    const bool ok = utf8.empty() || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) == 0;
    const glm::ivec2 size = ok ? glm::ivec2(w, h) : glm::ivec2(0, TTF_FontHeight(f));
    if (measured_.size() >= kMaxMeasured) measured_.clear();
    measured_.emplace(measureKey_, size);
    return size;
}

glm::ivec2 SdlRenderDevice::TextureSize(TextureHandle texture) const {
    const Slot* s = Find(texture);
    return s ? glm::ivec2(s->width, s->height) : glm::ivec2(0);
}

void SdlRenderDevice::DestroyTexture(TextureHandle texture) {
    if (!Find(texture)) return;
    BeforeTextureChange(texture);
    slots_[texture - 1].pending.reset();  // waits for its workers, frees what they made
    if (slots_[texture - 1].texture) SDL_DestroyTexture(slots_[texture - 1].texture);
    slots_[texture - 1] = Slot{};
    freeSlots_.push_back(texture);
}

void SdlRenderDevice::SetTextureWrap(TextureHandle texture, bool repeat) {
    Slot* s = Find(texture);
    if (!s || s->repeat == repeat) return;
    BeforeTextureChange(texture);
    s->repeat = repeat;
    s->version = ++versionClock_;
}

// A frame -----------------------------------------------------------------------------------

void SdlRenderDevice::EnsureTarget() {
    glm::ivec2 size = OutputSize();
    size = glm::max(size, glm::ivec2(1));
    if (intoWindow_ && size == targetSize_) return;
    if (intoWindow_) {
        // The driver makes the back buffer again at the new size within a present or two, its
        // pixels lost: frames go through the frame texture until checks pass again.
        intoWindow_ = false;
        probesPassed_ = 0;
        nextProbe_ = shows_ + kShowsAfterResize;
    }
    if (target_ && size == targetSize_) return;
    if (target_) SDL_DestroyTexture(target_);
    targetValid_ = false;
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    targetSize_ = size;
    if (!target_) Log::Error("frame texture of {}x{} not created: {}", size.x, size.y, SDL_GetError());
    else SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
}

void SdlRenderDevice::BeginFrame(glm::vec4 c) {
    frame_.Begin(c, OutputSize());
    immediate_ = false;
    undrawn_ = false;
    inFrame_ = true;
    ++frames_;
    if (frames_ % 30 == 0) CloseIdleFonts();
}

void SdlRenderDevice::ClearNow(glm::vec4 c) {
    if (window_) {
        EnsureTarget();
        BindFrame();
        frameHeight_ = targetSize_.y;
    } else {
        frameHeight_ = OutputSize().y;
    }
    ClearBound(c);
}

void SdlRenderDevice::ClearBound(glm::vec4 c) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipEmpty_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    drawBlending_ = true;
}

void SdlRenderDevice::DrawRecorded() {
    FinishPictures();
    ClearNow(frame_.ClearColor());
    if (useKept_) CopyKept();
    Replay(frame_, useKept_);
    if (useKept_) BlendUpper();
    ++rendered_;
    immediate_ = true;
    targetValid_ = false;  // it holds frame_ now, not shown_
}

bool SdlRenderDevice::DrawChangedArea() {
    if (!partialExact_ || !targetValid_ || !HasFrame() || targetSize_ != glm::max(OutputSize(), glm::ivec2(1)))
        return false;
    // A few boxes: each is cleared and the whole list drawn again clipped to it.
    // With the kept layer a box costs its copy and the few moving commands in it: more of them.
    const size_t mostAreas = useKept_ ? 12 : 4;
    if (!frame_.ChangedAreas(shown_, areas_, mostAreas)) return false;
    double covered = 0.0;
    for (const ClipRect& a : areas_) covered += double(a.width) * a.height;
    // Past half the screen one whole redraw costs about the same.
    if (2.0 * covered > double(targetSize_.x) * targetSize_.y) return false;
    FinishPictures();
    ++rendered_;
    ++partial_;
    immediate_ = true;
    targetValid_ = false;
    if (areas_.empty()) return true;  // what changed is off the screen
    BindFrame();
    frameHeight_ = targetSize_.y;
    const glm::vec4 c = frame_.ClearColor();
    for (const ClipRect& area : areas_) {
        region_ = area;
        ClipNow(std::nullopt);
        const SDL_Rect r{area.x, frameHeight_ - (area.y + area.height), area.width, area.height};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        drawBlending_ = false;
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        if (useKept_) CopyKept();
        else SDL_RenderFillRect(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        drawBlending_ = true;
        Replay(frame_, useKept_);
        if (useKept_) BlendUpper();
    }
    region_.reset();
    ClipNow(std::nullopt);
    return true;
}

void SdlRenderDevice::FinishPictures() {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].pending && frame_.Uses(static_cast<TextureHandle>(i + 1))) Resolve(slots_[i]);
}

void SdlRenderDevice::Replay(const DrawList& list, bool skipKept) {
    const std::vector<DrawCommand>& commands = list.Commands();
    if (!skipHidden_ || software_ || !window_) {
        ReplayRange(list, skipKept, 0, commands.size(), region_);
        return;
    }
    unclipped_.resize(commands.size());
    std::optional<ClipRect> clip;
    for (size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].kind == DrawCommand::Kind::Clip) clip = commands[i].clip;
        else if (commands[i].kind == DrawCommand::Kind::NoClip) clip.reset();
        unclipped_[i] = !clip;
    }
    // Windowed, frames and the kept layer are drawn into textures of the target's size.
    const std::optional<ClipRect> region = region_;
    ReplayUncovered(list, skipKept, commands.size(), region.value_or(ClipRect{0, 0, targetSize_.x, targetSize_.y}), 3);
    // What is drawn next in this frame is clipped as the list leaves it.
    region_ = region;
    ClipNow(clip);
}

void SdlRenderDevice::ReplayUncovered(const DrawList& list, bool skipKept, size_t end, ClipRect area, int depth) {
    const std::vector<DrawCommand>& commands = list.Commands();
    // The last picture that covers a good part of the area with opaque texels, drawn unclipped.
    size_t cover = end;
    ClipRect solid{0, 0, 0, 0};
    const int64_t areaPixels = int64_t(area.width) * area.height;
    for (size_t i = end; depth > 0 && i-- > 0;) {
        const DrawCommand& c = commands[i];
        if (c.kind != DrawCommand::Kind::Triangles || !unclipped_[i] || (skipKept && kept_.Holds(i))) continue;
        const Slot* s = Find(c.texture);
        if (!s || !s->texture || s->repeat || s->solid.Empty()) continue;
        ClipRect r;
        // A part of a picture is drawn with the whole picture's texture coordinates.
        const bool part = s->whole.x > 0;
        const TexelBox solidTexels = part ? TexelBox{s->solid.x0 + s->partAt.x, s->solid.y0 + s->partAt.y,
                                                     s->solid.x1 + s->partAt.x, s->solid.y1 + s->partAt.y}
                                          : s->solid;
        if (!SolidPixels(list.Vertices(c), static_cast<int>(c.count), list.Indices(c), static_cast<int>(c.indexCount),
                         part ? s->whole : glm::ivec2(s->width, s->height), solidTexels, r))
            continue;
        const int x0 = std::max(r.x, area.x), y0 = std::max(r.y, area.y);
        const int x1 = std::min(r.x + r.width, area.x + area.width), y1 = std::min(r.y + r.height, area.y + area.height);
        if (x1 <= x0 || y1 <= y0 || 4 * int64_t(x1 - x0) * (y1 - y0) < areaPixels) continue;
        cover = i;
        solid = {x0, y0, x1 - x0, y1 - y0};
        break;
    }
    if (cover == end) {
        ReplayRange(list, skipKept, 0, end, std::optional<ClipRect>(area));
        return;
    }
    ++covered_;
    // What comes before it, only round what it covers: the strips below and above it, and beside.
    const ClipRect around[4] = {
        {area.x, area.y, area.width, solid.y - area.y},
        {area.x, solid.y + solid.height, area.width, area.y + area.height - solid.y - solid.height},
        {area.x, solid.y, solid.x - area.x, solid.height},
        {solid.x + solid.width, solid.y, area.x + area.width - solid.x - solid.width, solid.height},
    };
    for (const ClipRect& box : around)
        if (box.width > 0 && box.height > 0) ReplayUncovered(list, skipKept, cover, box, depth - 1);
    ReplayRange(list, skipKept, cover, end, std::optional<ClipRect>(area));
}

void SdlRenderDevice::ReplayRange(const DrawList& list, bool skipKept, size_t first, size_t end,
                                  std::optional<ClipRect> area) {
    const std::vector<DrawCommand>& commands = list.Commands();
    if (area) {
        region_ = area;
        ClipNow(std::nullopt);
    }
    for (size_t i = first; i < end; ++i) {
        const DrawCommand& c = commands[i];
        if (skipKept && kept_.Holds(i)) continue;
        if (area && (c.kind == DrawCommand::Kind::Triangles || c.kind == DrawCommand::Kind::Lines)) {
            // Nothing of it inside the area being drawn (a pixel to spare for rounding).
            const glm::vec4 b = list.Bounds(c);
            const ClipRect& r = *area;
            if (b.z < float(r.x) - 1.f || b.x > float(r.x + r.width) + 1.f || b.w < float(r.y) - 1.f ||
                b.y > float(r.y + r.height) + 1.f)
                continue;
        }
        switch (c.kind) {
            case DrawCommand::Kind::Triangles:
                TrianglesNow(Find(c.texture), list.Vertices(c), static_cast<int>(c.count), list.Indices(c),
                             static_cast<int>(c.indexCount));
                break;
            case DrawCommand::Kind::Lines: LinesNow(list.Points(c), static_cast<int>(c.count), c.color, c.width); break;
            case DrawCommand::Kind::Clip: ClipNow(c.clip); break;
            case DrawCommand::Kind::NoClip: ClipNow(std::nullopt); break;
        }
    }
}

void SdlRenderDevice::PrepareKept() {
    useKept_ = false;
    if (!keepLayers_ || !partialExact_ || !window_ || !HasFrame() || targetSize_ != glm::max(OutputSize(), glm::ivec2(1)))
        return;
    if (!kept_.Plan(frame_)) return;
    if (!keptTexture_ || keptSize_ != targetSize_) {
        if (keptTexture_) SDL_DestroyTexture(keptTexture_);
        keptTexture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, targetSize_.x, targetSize_.y);
        keptSize_ = targetSize_;
        kept_.Lost();
        if (!keptTexture_) return;
        SDL_SetTextureBlendMode(keptTexture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(keptTexture_, SDL_ScaleModeNearest);
    }
    // Without its texture the commands it takes out would not be drawn: this frame goes as it comes.
    if (!kept_.Upper().Commands().empty() && !EnsureUpper()) return;
    if (!kept_.Current()) {
        FinishPictures();
        if (!kept_.LayerCurrent()) {
            SDL_SetRenderTarget(renderer_, keptTexture_);
            frameHeight_ = keptSize_.y;
            ClearBound(kept_.Layer().ClearColor());
            Replay(kept_.Layer(), false);
            ClipNow(std::nullopt);
        }
        if (!kept_.UpperCurrent() && !kept_.Upper().Commands().empty()) {
            // Cleared to nothing, its commands blending as on the frame: every texel holds its
            // colour times its cover, and that cover.
            SDL_SetRenderTarget(renderer_, upperTexture_);
            frameHeight_ = upperSize_.y;
            ClearBound(glm::vec4(0.f));
            Replay(kept_.Upper(), false);
            ClipNow(std::nullopt);
        }
        kept_.Drawn();
        ++keptDraws_;
        BindFrame();
        frameHeight_ = targetSize_.y;
    }
    useKept_ = true;
    ++keptFrames_;
}

bool SdlRenderDevice::EnsureUpper() {
    if (upperTexture_ && upperSize_ == targetSize_) return true;
    if (upperTexture_) SDL_DestroyTexture(upperTexture_);
    upperTexture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, targetSize_.x, targetSize_.y);
    upperSize_ = targetSize_;
    kept_.Lost();  // a new texture holds nothing yet
    if (!upperTexture_) return false;
    // Its colours already carry their cover: added over what is under it as it lets through.
    const SDL_BlendMode over = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (SDL_SetTextureBlendMode(upperTexture_, over) != 0) {
        SDL_DestroyTexture(upperTexture_);
        upperTexture_ = nullptr;
        kept_.KeepUpper(false);  // a renderer without that blend: settled commands over moving ones move
        return false;
    }
    SDL_SetTextureScaleMode(upperTexture_, SDL_ScaleModeNearest);
    return true;
}

void SdlRenderDevice::BlendUpper() {
    if (kept_.Upper().Commands().empty() || !upperTexture_) return;
    // Over the whole area being drawn (the list's last clip does not apply to it), inside the
    // box round the layer's commands: the texture is clear outside it.
    ClipNow(std::nullopt);
    const ClipRect b = kept_.UpperBox();
    const SDL_Rect r{b.x, frameHeight_ - (b.y + b.height), b.width, b.height};
    SDL_RenderCopy(renderer_, upperTexture_, &r, &r);
    ++upperBlends_;
}

void SdlRenderDevice::CopyKept() {
    // Opaque and texel for pixel: the layer's own pixels, inside the clip in force.
    SDL_RenderCopy(renderer_, keptTexture_, nullptr, nullptr);
}

void SdlRenderDevice::BeforeTextureChange(TextureHandle texture) {
    if (inFrame_ && !immediate_ && frame_.Uses(texture)) {
        DrawRecorded();
    } else if (!inFrame_ && undrawn_ && frame_.Uses(texture)) {
        // The latest frame, presented while hidden, is still the one to read back.
        DrawRecorded();
        std::swap(frame_, shown_);
        targetValid_ = true;
        immediate_ = false;
        undrawn_ = false;
        if (window_) SDL_SetRenderTarget(renderer_, nullptr);
    }
}

void SdlRenderDevice::Submit(Slot* slot, const Vertex* v, int n, const int* indices, int ni) {
    sdlVertices_.resize(static_cast<size_t>(n));
    const float h = static_cast<float>(frameHeight_);
    bool opaque = !slot || slot->opaque;
    for (int i = 0; i < n; ++i) {
        SDL_Vertex& o = sdlVertices_[i];
        o.position = {v[i].position.x, h - v[i].position.y};
        o.color = {Byte(v[i].color.r), Byte(v[i].color.g), Byte(v[i].color.b), Byte(v[i].color.a)};
        opaque = opaque && o.color.a == 255;
        // Clamp: SDL refuses a whole call for one coordinate a rounding error past the edge.
        o.tex_coord = {std::clamp(v[i].uv.x, 0.f, 1.f), std::clamp(v[i].uv.y, 0.f, 1.f)};
    }
    // Blending costs the software renderer several times a plain copy: skip it where nothing
    // shows through.
    if (slot) {
        if (slot->blending == opaque) {
            SDL_SetTextureBlendMode(slot->texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            slot->blending = !opaque;
        }
    } else if (drawBlending_ == opaque) {
        SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        drawBlending_ = !opaque;
    }
    if (ni > 0) {
        // SDL's software renderer copies an axis-aligned quad as a rectangle, many times faster
        // than filling its two triangles, when the diagonal they share runs from the top-left to
        // the bottom-right. The copy truncates positions and texture coordinates to whole pixels
        // and texels and samples a stretched image its own way, so only quads that map whole
        // texels and cannot look different take it, with their corners moved to the pixel borders
        // the triangle filler would have covered (centres inside); others are fanned along the
        // other diagonal and filled exactly.
        sdlIndices_.assign(indices, indices + ni);
        exactQuads_.assign(static_cast<size_t>(ni / 6), 0);
        const glm::ivec2 sampled = slot && slot->whole.x > 0 ? slot->whole : (slot ? glm::ivec2(slot->width, slot->height) : glm::ivec2(0));
        const float tw = static_cast<float>(sampled.x), th = static_cast<float>(sampled.y);
        auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-2f; };
        for (int i = 0; i + 5 < ni; i += 6) {
            int* q = &sdlIndices_[i];
            if (q[0] != q[3] || q[2] != q[4]) continue;
            if (q[0] < 0 || q[1] < 0 || q[2] < 0 || q[5] < 0 || q[0] >= n || q[1] >= n || q[2] >= n || q[5] >= n) continue;
            SDL_Vertex* c[4] = {&sdlVertices_[q[0]], &sdlVertices_[q[1]], &sdlVertices_[q[2]], &sdlVertices_[q[5]]};
            auto same = [](float u, float v) { return std::abs(u - v) < 1e-3f; };
            auto at = [&](int k) { return c[k]->position; };
            const bool alongX = same(at(0).y, at(1).y) && same(at(1).x, at(2).x) && same(at(2).y, at(3).y) && same(at(3).x, at(0).x);
            const bool alongY = same(at(0).x, at(1).x) && same(at(1).y, at(2).y) && same(at(2).x, at(3).x) && same(at(3).y, at(0).y);
            if (!alongX && !alongY) continue;
            // Untextured fills, 1:1 copies and opaque textures (nothing at their edges to sample
            // differently) look the same either way.
            bool exact = true;
            if (slot) {
                for (SDL_Vertex* v : c) exact = exact && whole(v->tex_coord.x * tw) && whole(v->tex_coord.y * th);
                const float texelsAcross = std::abs(c[2]->tex_coord.x - c[0]->tex_coord.x) * tw;
                const float texelsDown = std::abs(c[2]->tex_coord.y - c[0]->tex_coord.y) * th;
                const bool oneToOne = std::abs(std::abs(at(2).x - at(0).x) - (alongX ? texelsAcross : texelsDown)) < 0.01f &&
                                      std::abs(std::abs(at(2).y - at(0).y) - (alongX ? texelsDown : texelsAcross)) < 0.01f;
                // A quad on whole pixels has nothing to round: the copy lands exactly and maps
                // every texel (the triangle filler maps one texel short across the quad, which
                // shows on small images such as the interface's nine-slice corners).
                auto onPixel = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
                bool onPixels = true;
                for (SDL_Vertex* v : c) onPixels = onPixels && onPixel(v->position.x) && onPixel(v->position.y);
                exact = exact && (slot->opaque || oneToOne || onPixels);
            }
            if (exact) {
                for (SDL_Vertex* v : c) v->position = {std::ceil(v->position.x - 0.5f), std::ceil(v->position.y - 0.5f)};
                exactQuads_[static_cast<size_t>(i / 6)] = 1;
            }
            const bool mainDiagonal = (at(0).x - at(2).x) * (at(0).y - at(2).y) > 0.f;
            if (mainDiagonal == exact) continue;
            const int ia = q[0], ib = q[1], ic = q[2], id = q[5];
            q[0] = ib, q[1] = ic, q[2] = id, q[3] = ib, q[4] = id, q[5] = ia;
        }
        indices = sdlIndices_.data();
    }
    if (ni <= 0) exactQuads_.clear();
    if (slot && SplitLargeTriangles(*slot, ni > 0 ? indices : nullptr, ni > 0 ? ni : n)) {
        indices = splitIndices_.data();
        ni = static_cast<int>(splitIndices_.size());
        n = static_cast<int>(sdlVertices_.size());
    }
    if (slot && slot->whole.x > 0) {
        // A part of a picture, drawn with the whole picture's texture coordinates: moved onto
        // the part's texels. A quad SDL copies as a rectangle takes them as they come, scaled;
        // a filled triangle takes each corner's coordinate times the texture's size, truncated,
        // as its texel (and maps the texels between from those): there the corner is put a hair
        // past the texel the whole picture's corner truncates to, less where the part starts, so
        // the part is sampled texel for texel as the whole would be.
        const glm::vec2 whole(slot->whole), at(slot->partAt), size(static_cast<float>(slot->width), static_cast<float>(slot->height));
        partCopied_.assign(static_cast<size_t>(n), 0);
        for (size_t q = 0; q < exactQuads_.size(); ++q)
            if (exactQuads_[q])
                for (int k = 0; k < 6; ++k) partCopied_[static_cast<size_t>(sdlIndices_[q * 6 + k])] = 1;
        for (int i = 0; i < n; ++i) {
            SDL_FPoint& t = sdlVertices_[i].tex_coord;
            glm::vec2 texel = glm::vec2(t.x, t.y) * whole;
            if (!partCopied_[static_cast<size_t>(i)]) texel = glm::vec2(glm::ivec2(texel)) + 1e-3f;
            // Within [0, 1] again (SDL refuses a call for a coordinate past it; the hair past a
            // last texel border truncates to that border either way).
            t = {std::clamp((texel.x - at.x) / size.x, 0.f, 1.f), std::clamp((texel.y - at.y) / size.y, 0.f, 1.f)};
        }
    }
    if (SDL_RenderGeometry(renderer_, slot ? slot->texture : nullptr, sdlVertices_.data(), n, ni > 0 ? indices : nullptr,
                           ni) != 0) {
        static bool reported = false;
        if (!reported) Log::Error("drawing failed: {}", SDL_GetError());
        reported = true;
    }
}

namespace {

// SDL 2.26's software renderer fills a textured triangle wrongly (shifted texture, or a crash
// inside SDL) once its size is large for its texture: twice its area times the texture's longer
// side past about 2^29. Triangles past a quarter of that are cut into four at the midpoints of
// their edges, again and again, until they fit; positions, colours and texture coordinates are
// all affine over a triangle, so the pieces draw the same picture.
constexpr double kTexelAreaLimit = double(1 << 27);

double BoxArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const float w = std::max({a.position.x, b.position.x, c.position.x}) - std::min({a.position.x, b.position.x, c.position.x});
    const float h = std::max({a.position.y, b.position.y, c.position.y}) - std::min({a.position.y, b.position.y, c.position.y});
    return double(w) * double(h);
}

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto mid = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((int(x) + int(y) + 1) / 2); };
    SDL_Vertex m;
    m.position = {(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f};
    m.color = {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b), mid(a.color.a, b.color.a)};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f};
    return m;
}

void Cut(std::vector<SDL_Vertex>& vertices, std::vector<int>& out, int a, int b, int c, double limit, int depth) {
    if (depth == 0 || BoxArea(vertices[a], vertices[b], vertices[c]) <= limit) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    const SDL_Vertex ab = Midpoint(vertices[a], vertices[b]), bc = Midpoint(vertices[b], vertices[c]),
                     ca = Midpoint(vertices[c], vertices[a]);
    const int iab = static_cast<int>(vertices.size());
    vertices.push_back(ab);
    vertices.push_back(bc);
    vertices.push_back(ca);
    const int ibc = iab + 1, ica = iab + 2;
    // The corner pieces first, the middle one last, so no two neighbours in the list make an
    // axis-aligned rectangle that SDL would copy its own way.
    Cut(vertices, out, a, iab, ica, limit, depth - 1);
    Cut(vertices, out, iab, b, ibc, limit, depth - 1);
    Cut(vertices, out, ica, ibc, c, limit, depth - 1);
    Cut(vertices, out, iab, ibc, ica, limit, depth - 1);
}

}  // namespace

bool SdlRenderDevice::SplitLargeTriangles(const Slot& slot, const int* indices, int count) {
    // A part of a picture is cut like the whole picture, so it is drawn the same.
    const double limit = kTexelAreaLimit / std::max({slot.width, slot.height, slot.whole.x, slot.whole.y, 1});
    auto index = [&](int k) { return indices ? indices[k] : k; };
    auto exact = [&](int k) { return static_cast<size_t>(k / 6) < exactQuads_.size() && exactQuads_[k / 6]; };
    bool any = false;
    for (int k = 0; k + 2 < count && !any; k += 3)
        any = !exact(k) && BoxArea(sdlVertices_[index(k)], sdlVertices_[index(k + 1)], sdlVertices_[index(k + 2)]) > limit;
    if (!any) return false;
    splitIndices_.clear();
    for (int k = 0; k + 2 < count; k += 3) {
        if (exact(k))
            splitIndices_.insert(splitIndices_.end(), {index(k), index(k + 1), index(k + 2)});
        else
            Cut(sdlVertices_, splitIndices_, index(k), index(k + 1), index(k + 2), limit, 12);
    }
    return true;
}

void SdlRenderDevice::DrawTriangles(TextureHandle texture, const Vertex* vertices, int vertexCount,
                                    const int* indices, int indexCount) {
    if (!vertices || vertexCount < 3) return;
    Slot* s = Find(texture);
    if (!inFrame_) {
        // Outside a frame: drawn where the renderer points, as it comes.
        FrameLost();
        TrianglesNow(s, vertices, vertexCount, indices, indexCount);
        return;
    }
    // On GPU renderers a picture's clear border is left out of its quads (quad_trim.h): the same
    // pixels, fewer of them shaded, and a moving sprite's changed area is its shape's. A picture
    // still being made is cut when it is drawn (cutting again what is cut changes nothing, so
    // the quads drawn do not depend on when the picture was finished).
    if (Trims(s) && TrimQuads(vertices, vertexCount, indices, indexCount, {s->width, s->height}, s->visible, trimmed_))
        vertices = trimmed_.data();
    frame_.AddTriangles(s ? texture : 0, s ? s->version : 0, vertices, vertexCount, indices, indexCount);
    if (immediate_) TrianglesNow(s, vertices, vertexCount, indices, indexCount);
}

bool SdlRenderDevice::Trims(const Slot* s) const {
    // SDL's software renderer rounds a quad's corners its own way: it draws them as they come.
    return trimBorders_ && s && s->texture && !software_ && !s->repeat && !s->opaque &&
           !(s->visible == TexelBox{0, 0, s->width, s->height});
}

void SdlRenderDevice::TrianglesNow(Slot* s, const Vertex* vertices, int vertexCount, const int* indices,
                                   int indexCount) {
    if (clipEmpty_) return;
    if (s && s->pending) Resolve(*s);
    if (s && !s->texture) return;  // a picture that could not be made
    if (Trims(s) && TrimQuads(vertices, vertexCount, indices, indexCount, {s->width, s->height}, s->visible, drawTrimmed_))
        vertices = drawTrimmed_.data();
    if (s && s->repeat) {
        split_.clear();
        if (indices && indexCount > 0) {
            // Quads are cut into whole tiles (which can be copied as rectangles), the rest into
            // triangle pieces.
            tileVertices_.clear();
            tileIndices_.clear();
            SplitQuadsForRepeat(vertices, vertexCount, indices, indexCount, tileVertices_, tileIndices_, split_);
            if (!tileIndices_.empty())
                Submit(s, tileVertices_.data(), static_cast<int>(tileVertices_.size()), tileIndices_.data(),
                       static_cast<int>(tileIndices_.size()));
        } else {
            SplitForRepeat(vertices, vertexCount, indices, indexCount, split_);
        }
        if (!split_.empty()) Submit(s, split_.data(), static_cast<int>(split_.size()), nullptr, 0);
        return;
    }
    Submit(s, vertices, vertexCount, indices, indexCount);
}

void SdlRenderDevice::DrawLines(const glm::vec2* points, int count, glm::vec4 color, float width) {
    if (!points || count < 2) return;
    if (!inFrame_) {
        FrameLost();
        LinesNow(points, count, color, width);
        return;
    }
    frame_.AddLines(points, count, color, width);
    if (immediate_) LinesNow(points, count, color, width);
}

void SdlRenderDevice::LinesNow(const glm::vec2* points, int count, glm::vec4 color, float width) {
    if (clipEmpty_) return;
    const float half = std::max(width, 1.f) * 0.5f;
    lineQuads_.clear();
    lineIndices_.clear();
    for (int i = 0; i + 1 < count; ++i) {
        glm::vec2 a = points[i], b = points[i + 1];
        glm::vec2 d = b - a;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len < 1e-4f) continue;
        d /= len;
        glm::vec2 n{-d.y * half, d.x * half};
        a -= d * half;  // square caps close the joints
        b += d * half;
        int base = static_cast<int>(lineQuads_.size());
        lineQuads_.push_back({a + n, color, {0, 0}});
        lineQuads_.push_back({b + n, color, {0, 0}});
        lineQuads_.push_back({b - n, color, {0, 0}});
        lineQuads_.push_back({a - n, color, {0, 0}});
        for (int k : {0, 1, 2, 0, 2, 3}) lineIndices_.push_back(base + k);
    }
    if (!lineQuads_.empty())
        Submit(nullptr, lineQuads_.data(), static_cast<int>(lineQuads_.size()), lineIndices_.data(),
               static_cast<int>(lineIndices_.size()));
}

void SdlRenderDevice::SetClip(std::optional<ClipRect> clip) {
    if (!inFrame_) {
        ClipNow(clip);
        return;
    }
    frame_.AddClip(clip);
    if (immediate_) ClipNow(clip);
}

void SdlRenderDevice::ClipNow(std::optional<ClipRect> clip) {
    if (region_) {
        const ClipRect a = clip.value_or(*region_), b = *region_;
        const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
        clip = ClipRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    clipEmpty_ = false;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // SDL takes an empty clip rectangle for no clip at all: nothing is drawn until the next.
    clipEmpty_ = clip->width <= 0 || clip->height <= 0;
    SDL_Rect r{clip->x, frameHeight_ - (clip->y + clip->height), std::max(0, clip->width),
               std::max(0, clip->height)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderDevice::Present() {
    if (!inFrame_) {
        Show();
        return;
    }
    inFrame_ = false;
    const bool hidden = window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
    if (!immediate_) {
        if (hidden) {
            // Nobody sees it: kept to be drawn when it is read back, or when the window returns.
            undrawn_ = true;
            windowValid_ = false;
            ++skipped_;
            return;
        }
        if (targetValid_ && frame_ == shown_) {
            if (!windowValid_) Show();
            else ++skipped_;
            return;
        }
        PrepareKept();
        if (!DrawChangedArea()) DrawRecorded();
        useKept_ = false;
    }
    immediate_ = false;
    std::swap(frame_, shown_);
    targetValid_ = true;
    if (hidden) {
        windowValid_ = false;
        if (window_) SDL_SetRenderTarget(renderer_, nullptr);
        return;
    }
    Show();
}

void SdlRenderDevice::Show() {
    if (!window_) {
        SDL_RenderFlush(renderer_);
        windowValid_ = true;  // the frame is its own picture
        ++presented_;
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipEmpty_ = false;
    if (target_ && !intoWindow_) SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    const bool probing = ProbeBeforePresent();
    if (HasShowHold()) {
        // Drawn to the end before the hold (a GL driver may otherwise draw it all in the swap),
        // so only the swap itself is left once the picture is due.
        SDL_RenderFlush(renderer_);
        if (glFinish_) reinterpret_cast<GlFinish>(glFinish_)();
        HoldBeforeShow();
    }
    SDL_RenderPresent(renderer_);
    if (probing) ProbeAfterPresent();
    windowValid_ = true;
    ++shows_;
    ++presented_;
}

void SdlRenderDevice::BindFrame() { SDL_SetRenderTarget(renderer_, intoWindow_ ? nullptr : target_); }

void SdlRenderDevice::DrawIntoWindow(bool on) {
    intoWindowAllowed_ = on;
    if (on || !intoWindow_) return;
    intoWindow_ = false;
    targetValid_ = false;  // the next frame is drawn whole into the frame texture
}


bool SdlRenderDevice::ProbeBeforePresent() {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
    // A canvas or an EGL surface gives no promise about its pixels after a present, and a
    // canvas still holds them when read just after one: never drawn into.
    return false;
#else
    if (!intoWindowAllowed_ || probeFailed_ || software_ || !partialExact_ || shows_ < nextProbe_) return false;
    const SDL_Rect corner{0, 0, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &corner, SDL_PIXELFORMAT_ABGR8888, probeWas_, 4) != 0) {
        probeFailed_ = true;
        return false;
    }
    // A level of blue, by a step that differs from the last check's: a buffer of an earlier
    // present altered by an earlier check does not read as this one.
    const int step = 1 + probesPassed_ % 3;
    std::memcpy(probeSet_, probeWas_, 4);
    probeSet_[2] = static_cast<uint8_t>(probeWas_[2] + step <= 255 ? probeWas_[2] + step : probeWas_[2] - step);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, probeSet_[0], probeSet_[1], probeSet_[2], probeSet_[3]);
    SDL_RenderFillRect(renderer_, &corner);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    drawBlending_ = true;
    return true;
#endif
}

void SdlRenderDevice::ProbeAfterPresent() {
    const SDL_Rect corner{0, 0, 1, 1};
    uint8_t now[4] = {};
    const bool kept = SDL_RenderReadPixels(renderer_, &corner, SDL_PIXELFORMAT_ABGR8888, now, 4) == 0 &&
                      now[0] == probeSet_[0] && now[1] == probeSet_[1] && now[2] == probeSet_[2];
    if (!kept) {
        probeFailed_ = true;
        if (intoWindow_) {
            intoWindow_ = false;
            targetValid_ = false;  // the next frame is drawn whole into the frame texture
        }
        return;
    }
    // The pixel back as the frame has it: the back buffer holds the frame shown.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, probeWas_[0], probeWas_[1], probeWas_[2], probeWas_[3]);
    SDL_RenderFillRect(renderer_, &corner);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    drawBlending_ = true;
    ++probesPassed_;
    nextProbe_ = shows_ + (probesPassed_ < kProbesToTrust ? 1 : kShowsBetweenProbes);
    if (probesPassed_ >= kProbesToTrust && !intoWindow_) {
        // The back buffer now holds what the frame texture holds: it takes its place.
        intoWindow_ = true;
        if (target_) SDL_DestroyTexture(target_);
        target_ = nullptr;
        Log::Info("frames drawn straight into the window: its back buffer keeps its pixels");
    }
}

bool SdlRenderDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (frames_ == 0) return false;
    if (inFrame_ && !immediate_) {
        DrawRecorded();
    } else if (!inFrame_ && undrawn_) {
        DrawRecorded();
        std::swap(frame_, shown_);
        targetValid_ = true;
        immediate_ = false;
        undrawn_ = false;
    }
    if (window_) {
        if (!HasFrame()) return false;
        BindFrame();
        width = targetSize_.x;
        height = targetSize_.y;
    } else {
        glm::ivec2 s = OutputSize();
        width = s.x;
        height = s.y;
    }
    rgba.resize(static_cast<size_t>(width) * height * 4);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4);
    if (window_ && !inFrame_) SDL_SetRenderTarget(renderer_, nullptr);
    if (rc != 0) {
        Log::Error("reading the frame failed: {}", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace pel
