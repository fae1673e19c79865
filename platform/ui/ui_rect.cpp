/*
 * Computes an interface element's rectangle from its anchors, pivot and size delta, and keeps the
 * entity's transform in step. Sizes are worked out on demand up the parent chain, while the
 * position lives in the transform and is only shifted by the anchor point's movement since the
 * last sync. Layout setters write anchors, pivot and size first, then call Place, which syncs
 * before it writes the position.
 */
#include "platform/ui/ui_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace pel {

void UiRect::Find(const Entity* e, Lookup& c, Canvas*& canvas, UiRect*& rect) {
    canvas = nullptr;
    rect = nullptr;
    if (!e) return;
    // hadCanvas and hadRect tell a reference that has emptied since the lookup from one that was
    // empty all along; only the first forces a new lookup.
    const bool fresh = c.entity.Get() == e && c.components == e->Components().size() &&
                       c.hadCanvas == static_cast<bool>(c.canvas) && c.hadRect == static_cast<bool>(c.rect);
    if (!fresh) {
        c.entity = const_cast<Entity*>(e);
        c.components = e->Components().size();
        c.canvas = e->Get<Canvas>();
        c.rect = e->Get<UiRect>();
        c.hadCanvas = static_cast<bool>(c.canvas);
        c.hadRect = static_cast<bool>(c.rect);
    }
    canvas = c.canvas.Get();
    rect = c.rect.Get();
}

Canvas* UiRect::OwnCanvas() const {
    Canvas* canvas;
    UiRect* rect;
    Find(&GetEntity(), self_.value, canvas, rect);
    return canvas;
}

UiRect::Frame UiRect::ParentFrame() const {
    Canvas* canvas;
    UiRect* rect;
    Find(GetEntity().Parent(), parent_.value, canvas, rect);
    // A canvas wins over a UiRect on the same parent. Only the direct parent is looked at; with
    // neither, the default canvas size stands in.
    if (canvas) return {canvas->Size(), {0.5f, 0.5f}};
    if (rect) return {rect->LocalSize(), rect->pivot};
    return {Canvas::DefaultSize(GetEngine()), {0.5f, 0.5f}};
}

glm::vec2 UiRect::ParentSize() const { return ParentFrame().size; }

glm::vec2 UiRect::LocalSize() const {
    if (Canvas* c = OwnCanvas()) return c->Size();
    // With anchors 0 to 1 on an 800 wide parent and a size delta of -40, the width is 760.
    return (anchorMax - anchorMin) * ParentSize() + sizeDelta;
}

UiBox UiRect::LocalRect() const {
    const glm::vec2 size = LocalSize();
    const glm::vec2 min = -pivot * size;
    return {min.x, min.y, size.x, size.y};
}

glm::vec2 UiRect::AnchorReference() const {
    const Frame f = ParentFrame();
    const glm::vec2 parentMin = -f.pivot * f.size;
    // For a parent 800 wide with pivot 0.5, anchors 0.5 to 1 and own pivot 0.5 give -400 + 800 *
    // 0.75 = 200.
    return parentMin + f.size * (anchorMin + (anchorMax - anchorMin) * pivot);
}

void UiRect::Sync() const {
    Canvas* canvas;
    UiRect* rect;
    Find(GetEntity().Parent(), parent_.value, canvas, rect);
    if (canvas) canvas->Apply();
    else if (rect) rect->Sync();
    SyncFromParent();
}

void UiRect::SyncFromParent() const {
    Entity& e = GetEntity();
    if (Canvas* c = OwnCanvas()) {
        c->Apply();
        synced_ = true;
        return;
    }
    const Entity* parent = e.Parent();
    const glm::vec2 ref = AnchorReference();
    pel::Transform& t = e.Transform();
    const glm::vec3 lp = t.LocalPosition();
    glm::vec2 local(lp);
    if (!synced_) {
        local = ref + local;  // a fresh element: its local position is its anchored position
        t.SetLocalPosition({local, lp.z});
    } else if ((parent == lastParent_ || local == lastLocal_) && ref != lastReference_) {
        // Same parent with a moved anchor point, or a new parent with an untouched local position:
        // the anchored position is kept. If both parent and local position changed, the
        // transform's place stands and the anchored position follows from it.
        local += ref - lastReference_;
        t.SetLocalPosition({local, lp.z});
    }
    lastParent_ = parent;
    lastReference_ = ref;
    lastLocal_ = local;
    synced_ = true;
}

glm::vec2 UiRect::AnchoredPosition() const {
    Sync();
    return glm::vec2(GetEntity().Transform().LocalPosition()) - lastReference_;
}

void UiRect::Place(glm::vec2 anchoredPosition) {
    // Syncing first brings lastReference_ in line with the anchors and pivot just written.
    Sync();
    pel::Transform& t = GetEntity().Transform();
    const glm::vec2 local = lastReference_ + anchoredPosition;
    t.SetLocalPosition({local, t.LocalPosition().z});
    lastLocal_ = local;
}

void UiRect::SetAnchoredPosition(glm::vec2 p) { Place(p); }

void UiRect::SetSize(glm::vec2 size) { sizeDelta = size - (anchorMax - anchorMin) * ParentSize(); }

void UiRect::SetStretch(float left, float bottom, float right, float top) {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    // With left 20 and right 60 on an 800 wide parent, the width is 720 and the centre sits at
    // -20, so the edges are at -380 and 340.
    Place({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

void UiRect::SetCentered(glm::vec2 size, glm::vec2 offset) {
    anchorMin = anchorMax = pivot = {0.5f, 0.5f};
    sizeDelta = size;
    Place(offset);
}

void UiRect::SetAnchored(glm::vec2 anchor, glm::vec2 newPivot, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = anchor;
    pivot = newPivot;
    sizeDelta = size;
    Place(position);
}

void UiRect::SetStretchWidth(float anchorY, float height, float y, float left, float right) {
    anchorMin = {0.f, anchorY};
    anchorMax = {1.f, anchorY};
    pivot = {0.5f, anchorY};
    sizeDelta = {-(left + right), height};
    Place({(left - right) * 0.5f, y});
}

UiBox UiRect::ScreenRect() const {
    Sync();
    const UiBox r = LocalRect();
    const glm::mat4 m = GetEntity().Transform().LocalToWorld();
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (glm::vec2 c : {r.Min(), r.Max(), glm::vec2(r.x, r.y + r.height), glm::vec2(r.x + r.width, r.y)}) {
        const glm::vec2 w(m * glm::vec4(c, 0.f, 1.f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool UiRect::Contains(glm::vec2 screenPoint) const {
    Sync();
    return ContainsAsPlaced(screenPoint);
}

bool UiRect::ContainsAsPlaced(glm::vec2 screenPoint) const {
    const glm::vec3 s = GetEntity().Transform().LossyScale();
    // A zero scale has no inverse matrix, so a collapsed element is never hit.
    if (s.x == 0.f || s.y == 0.f) return false;
    const glm::vec2 local(GetEntity().Transform().WorldToLocal() * glm::vec4(screenPoint, 0.f, 1.f));
    return LocalRect().Contains(local);
}

void UiRect::DumpFields(FieldSink& out) const {
    const UiBox r = ScreenRect();
    out.ScreenRect(r.x, r.y, r.width, r.height);
    out.Field("anchorMin", anchorMin);
    out.Field("anchorMax", anchorMax);
    out.Field("pivot", pivot);
    out.Field("sizeDelta", sizeDelta);
    out.Field("anchoredPosition", AnchoredPosition());
}

}  // namespace pel
