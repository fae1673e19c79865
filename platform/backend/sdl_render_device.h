#pragma once
// RenderDevice over SDL_Renderer. Windowed, the frame is drawn into a target texture that is
// copied to the window on Present, so the last frame can still be read back after it was
// shown; headless, the software renderer draws straight into a memory surface.
//
// Where the window's back buffer is seen to keep its pixels from one present to the next (the
// software rasteriser on X copies it to the window and keeps it), frames are drawn straight into
// it instead, which saves copying the whole frame at every present; a check at a present now and
// then (WindowKeepsBackBuffer) decides, and a failed one goes back to the target texture.
//
// A frame is recorded (a DrawList) and drawn at Present, and only when it differs from the
// frame last drawn: an idle screen costs no drawing at all. The window is shown again from the
// kept frame after it was exposed or regained focus, the frame is drawn again after a size
// change or a lost render target, and nothing is drawn while the window is hidden or minimised.
// On GPU renderers a frame that changed over a small part of the screen is drawn in that part
// only (DrawList::ChangedAreas).
// A texture changed or destroyed during a frame that already drew it, or reading the pixels
// in the middle of a frame, draws what was recorded so far at once and the rest as it comes.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/files/asset_files.h"
#include "platform/render/draw_list.h"
#include "platform/render/kept_layer.h"
#include "platform/render/quad_trim.h"
#include "platform/render/render_device.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace pel {

class SdlRenderDevice final : public RenderDevice {
public:
    // Draws through `renderer` (not owned). With a window, frames go through a target texture
    // and Present shows them; without one the renderer draws into a surface and Present only
    // ends the frame.
    SdlRenderDevice(SDL_Renderer* renderer, SDL_Window* window);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    glm::ivec2 OutputSize() const override;

    TextureHandle CreateTexture(int width, int height, const uint8_t* rgba) override;
    void UpdateTexture(TextureHandle texture, const uint8_t* rgba) override;
    TextureHandle LoadSvg(const std::string& path, int width, int height) override;
    bool RasterizeSvg(const std::string& path, int width, int height, std::vector<uint8_t>& rgba) override;
    // On GPU renderers; SDL's software renderer would make the full-size streaming texture of
    // every smooth picture before its probe decides (headless memory), so it probes first.
    bool ProbesSmoothArt() const override { return !software_; }
    TextureHandle LoadSvgUnlessSmooth(const std::string& path, glm::ivec2 size, glm::ivec2 probe, int maxStep) override;
    TextureHandle LoadSvgRegion(const std::string& path, glm::ivec2 full, glm::ivec4 region, glm::ivec2 probe,
                                int maxStep) override;
    TextureHandle RenderText(const std::string& utf8, int pixelHeight, bool bold, glm::ivec2& size) override;
    glm::ivec2 MeasureText(const std::string& utf8, int pixelHeight, bool bold) override;
    // Fonts open (one per size and weight text was measured or drawn at lately).
    size_t OpenFonts() const { return fonts_.size(); }
    glm::ivec2 TextureSize(TextureHandle texture) const override;
    void DestroyTexture(TextureHandle texture) override;
    void SetTextureWrap(TextureHandle texture, bool repeat) override;

    void BeginFrame(glm::vec4 clearColor) override;
    void DrawTriangles(TextureHandle texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void DrawLines(const glm::vec2* points, int count, glm::vec4 color, float width) override;
    void SetClip(std::optional<ClipRect> clip) override;
    void Present() override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    uint64_t TexturesCreated() const override { return texturesCreated_; }
    // Windowed, FramesShown(); headless, every frame drawn into the surface.
    uint64_t FramesPresented() const override { return presented_; }

    // Name of the SDL render driver in use ("software", "opengl", ...).
    std::string DriverName() const;
    // Frames begun (BeginFrame calls).
    uint64_t FramesDrawn() const { return frames_; }
    // Frames actually rasterised, and presents that drew nothing (the frame equalled the one
    // drawn last, or the window was hidden).
    uint64_t FramesRendered() const { return rendered_; }
    uint64_t FramesSkipped() const { return skipped_; }
    // Frames drawn only where they differ from the frame before (a part of FramesRendered).
    uint64_t PartialRedraws() const { return partial_; }
    // Frames put on the window (drawn ones, and kept ones shown again).
    uint64_t FramesShown() const { return shows_; }

    // Whether quads leave out their picture's clear border on GPU renderers (on by default;
    // the same pixels either way).
    void TrimClearBorders(bool on) { trimBorders_ = on; }
    // Whether frames on GPU renderers copy their settled commands from a kept layer
    // (kept_layer.h; on by default, the same pixels either way).
    void KeepLayers(bool on) { keepLayers_ = on; }
    // Whether what an opaque part of a later picture covers is left undrawn on GPU renderers
    // (on by default; the same pixels either way).
    void SkipHidden(bool on) { skipHidden_ = on; }
    // Times commands were drawn only round what a later opaque picture covers.
    uint64_t CoveredSkips() const { return covered_; }
    // Whether frames may be drawn straight into the window's back buffer once it is seen to
    // keep its pixels between presents (on by default; the same pixels either way), and whether
    // they are now.
    void DrawIntoWindow(bool on);
    bool DrawsIntoWindow() const { return intoWindow_; }

    // The window lost what it showed (exposed, shown again, focus back): the next Present
    // shows the kept frame again even when it is unchanged.
    void WindowDamaged() { windowValid_ = false; }
    // The kept frame is gone or no longer fits (size change, render targets reset): the next
    // Present draws its frame whatever it holds.
    void FrameLost() { targetValid_ = false; windowValid_ = false; kept_.Lost(); }
    // Times the kept layer (kept_layer.h) was drawn into its texture, and frames drawn from it.
    uint64_t KeptLayerDraws() const { return keptDraws_; }
    uint64_t FramesFromKeptLayer() const { return keptFrames_; }
    // Whether settled commands over moving ones are drawn from an upper layer (kept_layer.h; on
    // by default; the same pixels to a level of rounding), and the times it was blended over a
    // frame or a changed area.
    void KeepUpperLayers(bool on) { kept_.KeepUpper(on); }
    uint64_t UpperLayerBlends() const { return upperBlends_; }

private:
    // An SVG picture being rasterised on worker threads: its texture is made when it is first
    // needed (drawn, changed or freed), so the frame's other work goes on meanwhile.
    struct PendingSvg;
    struct Slot {
        SDL_Texture* texture = nullptr;
        std::shared_ptr<PendingSvg> pending;  // the picture still being made (texture null)
        bool failed = false;                  // a picture that could not be made: draws nothing
        int width = 0, height = 0;
        bool repeat = false;
        bool opaque = false;   // every texel has alpha 255: drawn without blending when untinted
        bool blending = true;  // the blend mode last set on the texture
        TexelBox visible;      // the texels with any alpha (all of them until known)
        TexelBox solid;        // opaque texels round the middle (large pictures on GPU renderers)
        uint64_t version = 0;  // unique per texture content: new on creation, update, wrap change
        // A part of a larger picture (LoadSvgRegion): that picture's size and where the part
        // starts in it. Its quads come with texture coordinates of the whole picture.
        glm::ivec2 whole{0};
        glm::ivec2 partAt{0};
    };
    TextureHandle Adopt(SDL_Texture* texture, int width, int height);
    // LoadSvg, with a smoothness probe at `probe` pixels when it is not zero; of the part
    // `region` of the picture at `full` pixels when `full` is not zero (width and height are
    // the region's then).
    TextureHandle MakeSvg(const std::string& path, int width, int height, glm::ivec2 probe, int maxStep,
                          glm::ivec2 full = glm::ivec2(0), glm::ivec2 regionAt = glm::ivec2(0));
    TextureHandle NewSlot(Slot slot);
    // Waits for a pending picture and makes its texture (none when it could not be made).
    void Resolve(Slot& slot);
    // Bytes of the pictures still being made, and how many may be in the making at once.
    size_t PendingBytes() const;
    static constexpr size_t kMaxPendingBytes = size_t{16} << 20;
    TextureHandle FromSurface(SDL_Surface* surface);
    const Slot* Find(TextureHandle t) const;
    Slot* Find(TextureHandle t) { return const_cast<Slot*>(std::as_const(*this).Find(t)); }
    TTF_Font* Font(int pixelHeight, bool bold);
    void EnsureTarget();
    // Drawing now, into the frame target.
    void ClearNow(glm::vec4 color);
    // Clears the target now bound (no clip, no blending), the draw colour's blending back on.
    void ClearBound(glm::vec4 color);
    void TrianglesNow(Slot* slot, const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    void LinesNow(const glm::vec2* points, int count, glm::vec4 color, float width);
    void ClipNow(std::optional<ClipRect> clip);
    // Draws the recorded frame so far; what follows in this frame is drawn as it comes.
    void DrawRecorded();
    // Draws the recorded frame only where it differs from the kept one; false when it cannot.
    bool DrawChangedArea();
    // Draws a list's commands (those of the frame not in the kept layer, when skipKept).
    void Replay(const DrawList& list, bool skipKept);
    // Draws commands [0, end) inside `area`: where an upright picture drawn later covers pixels
    // with opaque texels, what comes before it is drawn only round them (`depth` times over).
    void ReplayUncovered(const DrawList& list, bool skipKept, size_t end, ClipRect area, int depth);
    // Commands [first, end), inside `area` when there is one (else as the clip in force says).
    void ReplayRange(const DrawList& list, bool skipKept, size_t first, size_t end, std::optional<ClipRect> area);
    // The solid texels of a picture about to become a texture (large ones only).
    TexelBox SolidOf(const uint8_t* rgba, int width, int height, int pitch, bool opaque) const;
    // At Present, on GPU renderers: whether this frame draws from the kept layer, the layer
    // drawn into its texture first when it changed.
    void PrepareKept();
    void CopyKept();
    // The upper layer's texture at the frame's size (false when the renderer cannot blend it),
    // and its blend over what was drawn of the frame (or of the area being drawn).
    bool EnsureUpper();
    void BlendUpper();
    // Makes the textures of the pictures the recorded frame draws that are still being made:
    // drawing then never overlaps their rasterising (SDL's software renderer makes a
    // full-size scratch surface for a stretched copy, which would come on top of the bands in
    // flight).
    void FinishPictures();
    // Copies the frame to the window and shows it (ends the frame headless).
    void Show();
    // Binds what frames are drawn into: the frame texture, or the window's back buffer.
    void BindFrame();
    // Whether the window has something frames are drawn into (the texture, or the window).
    bool HasFrame() const { return intoWindow_ || target_; }
    // Around a present, now and then: one pixel of the back buffer is altered by a level just
    // before it, and read again just after it. The window keeps its back buffer when the read
    // finds the altered value (the pixel is then put back); three such presents in a row start
    // drawing into the window, a failed one ends it for good.
    bool ProbeBeforePresent();
    void ProbeAfterPresent();
    // A texture is about to change or go: a recorded frame that draws it is drawn first.
    void BeforeTextureChange(TextureHandle texture);
    void Submit(Slot* slot, const Vertex* v, int n, const int* indices, int ni);
    // Cuts textured triangles that SDL's software filler cannot draw into smaller ones; true
    // when it did (the geometry is then sdlVertices_ with splitIndices_).
    bool SplitLargeTriangles(const Slot& slot, const int* indices, int ni);
    static bool Opaque(SDL_Surface* surface);

    SDL_Renderer* renderer_;
    SDL_Window* window_;
    int frameHeight_ = 0;
    bool drawBlending_ = true;  // blend mode of untextured drawing
    bool inFrame_ = false;
    SDL_Texture* target_ = nullptr;
    glm::ivec2 targetSize_{0};
    bool fontsReady_ = false;
    std::vector<Slot> slots_;               // handle - 1
    std::vector<TextureHandle> freeSlots_;
    struct OpenFont {
        TTF_Font* font = nullptr;  // null when it could not be opened
        uint64_t lastUse = 0;
        uint64_t lastFrame = 0;  // frames_ when last used
    };
    // Closes the fonts no text has used for kFontIdleFrames frames (each holds its face and
    // its glyph cache): a scene left behind takes the sizes only it used with it.
    void CloseIdleFonts();
    std::map<std::pair<int, bool>, OpenFont> fonts_;
    // The font files' bytes (regular, bold), mapped (or read) once from the assets: every
    // size opens from them, so no file stays open and a package's assets are read once.
    FileBytes fontBytes_[2];
    bool fontRead_[2] = {false, false};
    uint64_t fontClock_ = 0;
    std::unordered_map<std::string, glm::ivec2> measured_;  // text sizes by size, weight and text
    std::string measureKey_;
    bool fontErrorShown_ = false;
    std::vector<SDL_Vertex> sdlVertices_;   // reused every draw
    std::vector<int> sdlIndices_;
    std::vector<char> exactQuads_;          // per quad of sdlIndices_: copied as a rectangle
    std::vector<char> partCopied_;          // per vertex: of a quad copied as a rectangle (parts)
    std::vector<int> splitIndices_;         // triangles cut to a size SDL fills correctly
    std::vector<Vertex> split_;             // repeat-texture pieces, reused
    std::vector<Vertex> tileVertices_;
    std::vector<int> tileIndices_;
    std::vector<Vertex> trimmed_;           // quads cut to their picture's visible texels
    std::vector<Vertex> drawTrimmed_;       // the same, when drawn
    // Whether a texture's quads are cut to its visible texels.
    bool Trims(const Slot* s) const;
    bool trimBorders_ = true;
    std::vector<Vertex> lineQuads_;
    std::vector<int> lineIndices_;
    uint64_t texturesCreated_ = 0;
    uint64_t frames_ = 0;
    uint64_t rendered_ = 0;
    uint64_t skipped_ = 0;
    uint64_t shows_ = 0;
    uint64_t presented_ = 0;
    uint64_t partial_ = 0;
    // Whether drawing inside a clip gives the same pixels there as drawing everything: true for
    // GPU renderers; SDL's software renderer copies clipped rectangles its own way.
    bool partialExact_ = false;
    bool software_ = false;  // SDL's software renderer: textures are plain memory
    void* glFinish_ = nullptr;  // a GL renderer's glFinish, to draw a held picture to the end
    std::optional<ClipRect> region_;
    std::vector<ClipRect> areas_;     // the changed areas of the frame being drawn
    bool clipEmpty_ = false;  // the clip in force covers no pixel  // while drawing a changed area: every clip stays inside it
    uint64_t versionClock_ = 0;

    bool intoWindowAllowed_ = true;
    bool intoWindow_ = false;    // frames are drawn into the window's back buffer
    bool probeFailed_ = false;   // the back buffer did not keep its pixels once: never again
    int probesPassed_ = 0;
    uint64_t nextProbe_ = 0;     // shows_ at the next check
    uint8_t probeWas_[4] = {};   // the pixel before it was altered, and what it was set to
    uint8_t probeSet_[4] = {};

    KeptLayer kept_;
    SDL_Texture* keptTexture_ = nullptr;
    glm::ivec2 keptSize_{0};
    SDL_Texture* upperTexture_ = nullptr;
    glm::ivec2 upperSize_{0};
    uint64_t upperBlends_ = 0;
    bool keepLayers_ = true;
    bool skipHidden_ = true;
    uint64_t covered_ = 0;
    std::vector<char> unclipped_;  // per command of the list being drawn: no clip in force
    bool useKept_ = false;      // the frame being drawn copies the kept layer and skips its commands
    uint64_t keptDraws_ = 0;
    uint64_t keptFrames_ = 0;
    DrawList frame_;            // the frame being recorded (or, after a skipped Present, the latest)
    DrawList shown_;            // the frame the target holds
    bool immediate_ = false;    // this frame draws as it comes (its start is already drawn)
    bool targetValid_ = false;  // the frame target holds shown_
    bool windowValid_ = false;  // the window shows the frame target
    bool undrawn_ = false;      // frame_ was presented while hidden and never drawn
};

}  // namespace pel
