#pragma once
// The base of everything the world is drawn from (sprites, meshes, lines, particles): a
// sorting order, a base material colour with per-renderer overrides, and the draw hook the
// render system calls. A renderer draws while it is enabled and its entity is active.
//
// Drawing order of the world: renderers with a negative sortingOrder (backgrounds), then every
// 3D mesh face sorted back to front, then the other renderers; within each group by
// sortingOrder, then by creation order. On a screen wider than the play area the backgrounds
// draw over the whole screen (see SpriteRenderer for how a backdrop is carried on to the
// edges) and everything else only inside the play area. Subclasses that override OnCreate/OnDestroy call the
// base versions (they register the renderer with the render system).

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/camera_view.h"
#include "platform/render/color_override.h"
#include "platform/render/draw_batch.h"
#include "platform/render/sprite.h"

namespace pel {

class RenderAssets;

// What a renderer draws with during one frame.
struct RenderContext {
    RenderDevice& device;
    RenderAssets& assets;
    DrawBatch& batch;
    CameraView view;
    // On a screen wider than the play area, or with a camera that has a playfield
    // (orthographic cameras): the x ranges of the camera's view plane (from its axis) that the
    // play area (or the playfield) and the whole screen show. A backdrop sprite that spans the
    // play area is carried on to the edges.
    bool extendBackdrop = false;
    glm::vec2 playAreaX{0.f}, screenX{0.f};
    float perPixel = 0.f;  // view-plane units per output pixel
    // Draws `sprite` over the quad with world corners `world` (bottom-left, bottom-right,
    // top-right, top-left) and texture coordinates `uv`; nothing when off screen or behind
    // the camera.
    // `tiling`: how many copies of the image span the quad (repeating textures).
    void SpriteQuad(const Sprite& sprite, const glm::vec3 world[4], const glm::vec2 uv[4], glm::vec4 color,
                    bool repeat = false, glm::vec2 tiling = glm::vec2(1.f));
    // A flat-coloured quad.
    void FlatQuad(const glm::vec3 world[4], glm::vec4 color);
};

// Grows [lo, hi] by the projection of `world`; false when the point cannot be projected.
bool GrowScreenBounds(const CameraView& view, glm::vec3 world, glm::vec2& lo, glm::vec2& hi, float pad = 0.f);

class Renderer : public Component {
public:
    int sortingOrder = 0;
    glm::vec4 materialColor{1.f};
    // Draws beyond the play area too, over the whole screen, and is carried on to the edges
    // like a backdrop (a floor that should reach the screen's edges); backgrounds (negative
    // sortingOrder) always do.
    bool beyondPlayArea = false;
    // A backdrop layer as wide as the play area (or the playfield) is carried on to the screen's
    // edges in repeated or mirrored copies; false keeps a distinctive picture (a nebula, a
    // planet) to itself, so a wide screen never shows it twice.
    bool carryToEdges = true;

    // Copies the block's values (the block can be reused for other renderers).
    void SetPropertyBlock(const ColorOverride& block) { overrides_ = block; }
    void GetPropertyBlock(ColorOverride& out) const { out = overrides_; }
    // The "_Color" override if set, else materialColor.
    glm::vec4 MaterialColor() const { return overrides_.GetColor(ColorOverride::kColor, materialColor); }

    void OnCreate() override;
    void OnDestroy() override;

    // Render system side ---------------------------------------------------------------------
    virtual void Draw(RenderContext&) {}
    // The on-screen bounds of what it draws through `view` (pixels from the bottom-left), as
    // drawn (a backdrop's copies beyond its own quad not included); false when it draws nothing.
    virtual bool ScreenBounds(const CameraView& view, glm::vec2& lo, glm::vec2& hi) const;
    // Reports its on-screen rectangle through the main camera (`screenRect` in scene dumps)
    // while it is enabled and active; subclasses call this from their DumpFields.
    void DumpFields(FieldSink& out) const override;
    virtual bool IsMesh() const { return false; }
    uint64_t CreationOrder() const { return creationOrder_; }

private:
    friend class RenderSystem;
    ColorOverride overrides_;
    uint64_t creationOrder_ = 0;
};

}  // namespace pel
