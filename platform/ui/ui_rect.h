#pragma once
// The on-screen rectangle of an interface element.
//
// A UiRect sits under a Canvas (directly or under other UiRects, by entity parent). Its
// rectangle is placed in the parent's rectangle by anchors (0..1 of the parent's width and
// height), a pivot (0..1 of its own size), an anchored position (pivot offset from the anchor
// point) and a size delta (its size minus the span of its anchors), all in reference units.
//
// The entity's transform is the truth for where the element is: its local position is the pivot
// relative to the parent's pivot, and its world position is the pivot in screen pixels (so code
// may move elements with SetWorldPosition, re-parent them keeping their place, or clone them at a
// position). Anchors make an element follow its parent: when the parent's rectangle changes size
// (a resize, a stretched parent, a layout), the element keeps its anchored position. The
// entity's scale scales the element (and its children) about its pivot.
//
// Re-parenting: SetParent(p, keepWorld = true) and Clone(source, position) keep the element where
// the transform puts it; SetParent(p, false) and Clone(source, parent) keep its anchored position
// in the new parent. Before an element is first placed (a fresh UiRect that no setter or read has
// touched), its transform's local position counts as its anchored position.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/uncopied.h"

namespace pel {

// x, y: bottom-left corner; width, height. Screen pixels unless said otherwise.
struct UiBox {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class Canvas;

class UiRect : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.f, 100.f};
    // Layout containers skip this element.
    bool ignoreLayout = false;

    // The pivot's offset from the anchor reference point, in reference units.
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 p);
    void SetSizeDelta(glm::vec2 d) { sizeDelta = d; }
    // Sets the size delta so that the rectangle gets this size with the current anchors.
    void SetSize(glm::vec2 size);

    // Common layouts (they set anchors, pivot, size and position together):
    // fill the parent with margins (left, bottom, right, top);
    void SetStretch(float left = 0.f, float bottom = 0.f, float right = 0.f, float top = 0.f);
    // a fixed size, centred on the parent's centre plus `offset`;
    void SetCentered(glm::vec2 size, glm::vec2 offset = {0.f, 0.f});
    // a fixed size with its pivot at `position` from the anchor point `anchor` (0..1 of the
    // parent): SetAnchored({0.5f, 1.f}, {0.5f, 1.f}, {0, -40}, {600, 120}) hangs it from the top.
    void SetAnchored(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
    // Stretched across the parent's width at a fixed height, pivot on its own vertical anchor.
    void SetStretchWidth(float anchorY, float height, float y = 0.f, float left = 0.f, float right = 0.f);

    // Size in reference units (before the transform's scale).
    glm::vec2 LocalSize() const;
    // The rectangle in the entity's local units, relative to its pivot.
    UiBox LocalRect() const;
    // Where the rectangle is on the screen, in pixels from the bottom-left, with every scale
    // up the hierarchy applied (the bounding box if something is rotated).
    UiBox ScreenRect() const;
    // Whether a screen point (pixels) is inside the rectangle as drawn.
    bool Contains(glm::vec2 screenPoint) const;
    // The same without bringing the transform up to date first (the layout pass just did).
    bool ContainsAsPlaced(glm::vec2 screenPoint) const;
    // Brings the transform up to date with the parent's current rectangle (parents first).
    // Reads above call it; the interface system runs it for every element once a pass.
    void Sync() const;
    // The same for this element alone, its parent being up to date (the layout pass).
    void SyncFromParent() const;

    // Size of the rectangle the anchors refer to, in this element's local units.
    glm::vec2 ParentSize() const;

    void OnCreate() override { Sync(); }
    void DumpFields(FieldSink& out) const override;

private:
    // The Canvas and UiRect of an entity, looked up again only when its components change.
    struct Lookup {
        Ref<Entity> entity;
        size_t components = 0;
        Ref<Canvas> canvas;
        Ref<UiRect> rect;
        bool hadCanvas = false, hadRect = false;
    };
    static void Find(const Entity* e, Lookup& cache, Canvas*& canvas, UiRect*& rect);
    Canvas* OwnCanvas() const;
    struct Frame {
        glm::vec2 size;
        glm::vec2 pivot;
    };
    Frame ParentFrame() const;
    glm::vec2 AnchorReference() const;
    void Place(glm::vec2 anchoredPosition);
    // What the local position was last adjusted for: the parent (only compared, never
    // followed), the anchor reference point and the local position written then.
    mutable const Entity* lastParent_ = nullptr;
    mutable glm::vec2 lastReference_{0.f};
    mutable glm::vec2 lastLocal_{0.f};
    mutable bool synced_ = false;
    mutable detail::Uncopied<Lookup> self_, parent_;
};

}  // namespace pel
