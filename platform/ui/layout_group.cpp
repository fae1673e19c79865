/*
 * Places an entity's child rectangles in the cells a derived class computes, and detects when that
 * must be done again. UpdateTree walks from parents to children, syncing each rectangle before its
 * containers run. RebuildIfChanged compares a hash of settings and children with the one stored by
 * the last Rebuild, which asks Arrange for the cells and applies them.
 */
#include "platform/ui/layout_group.h"

#include <cstring>

#include "platform/core/dump.h"
#include "platform/core/engine.h"

namespace pel {

uint64_t LayoutGroup::Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t LayoutGroup::Mix(uint64_t h, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Mix(h, static_cast<uint64_t>(bits));
}

std::vector<UiRect*> LayoutGroup::LayoutChildren() const {
    std::vector<UiRect*> out;
    for (Entity* c : GetEntity().Children()) {
        if (!c->Alive() || !c->ActiveSelf()) continue;
        if (auto* r = c->Get<UiRect>(); r && !r->ignoreLayout) out.push_back(r);
    }
    return out;
}

// Mixing depends on order, so reordering children changes the result. Inactive children are hashed
// too, which makes switching one on or off show up.
uint64_t LayoutGroup::Signature() const {
    uint64_t h = SettingsHash();
    h = Mix(h, padding.left);
    h = Mix(h, padding.right);
    h = Mix(h, padding.top);
    h = Mix(h, padding.bottom);
    h = Mix(h, static_cast<uint64_t>(childAlignment));
    if (auto* r = GetEntity().Get<UiRect>()) {
        const glm::vec2 s = r->LocalSize();
        h = Mix(Mix(h, s.x), s.y);
        h = Mix(Mix(h, r->pivot.x), r->pivot.y);
    }
    for (Entity* c : GetEntity().Children()) {
        if (!c->Alive()) continue;
        h = Mix(h, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(c)));
        h = Mix(h, static_cast<uint64_t>(c->ActiveSelf()));
        if (auto* r = c->Get<UiRect>()) {
            const glm::vec2 s = r->LocalSize();
            h = Mix(Mix(h, s.x), s.y);
            h = Mix(Mix(h, r->pivot.x), r->pivot.y);
            h = Mix(h, static_cast<uint64_t>(r->ignoreLayout));
            const glm::vec3 p = c->Transform().LocalPosition();  // moved by someone else
            h = Mix(Mix(h, p.x), p.y);
            h = Mix(Mix(h, r->anchorMin.x), r->anchorMin.y);
            h = Mix(Mix(h, r->anchorMax.x), r->anchorMax.y);
        }
    }
    return h;
}

void LayoutGroup::Rebuild() {
    UiRect* own = GetEntity().Get<UiRect>();
    if (!own) return;
    const UiBox box = own->LocalRect();
    const Area area{padding.left, padding.top, box.width - padding.left - padding.right,
                    box.height - padding.top - padding.bottom};
    const std::vector<UiRect*> children = LayoutChildren();
    std::vector<Cell> cells;
    cells.reserve(children.size());
    Arrange(children, area, cells);
    // Cells pair with children by index; a child without a cell keeps its place.
    for (size_t i = 0; i < children.size() && i < cells.size(); ++i) {
        UiRect& c = *children[i];
        const Cell& cell = cells[i];
        c.anchorMin = c.anchorMax = {0.f, 1.f};
        c.sizeDelta = {cell.width, cell.height};
        // Cells measure y downwards and positions upwards, hence the minus. A 100 by 40 cell at
        // (10, 20) with a centred pivot gives (60, -40).
        c.SetAnchoredPosition({cell.x + c.pivot.x * cell.width, -(cell.y + (1.f - c.pivot.y) * cell.height)});
    }
    // Taken after placing, because it covers the children's positions, sizes and anchors; an
    // earlier hash would make the container's own moves look like a change.
    signature_.value = Signature();
    built_.value = true;
}

bool LayoutGroup::RebuildIfChanged() {
    if (built_.value && Signature() == signature_.value) return false;
    Rebuild();
    return true;
}

void LayoutGroup::RebuildImmediate() {
    if (auto* r = GetEntity().Get<UiRect>()) r->Sync();
    Rebuild();
    for (Entity* c : GetEntity().Children())
        if (c->Alive()) UpdateTree(*c, true);
}

// The order matters: containers read their own size, so the rectangle is synced first, and
// children follow once they have been placed. Without force, inactive subtrees are skipped.
void LayoutGroup::UpdateTree(Entity& root, bool force) {
    if (auto* r = root.Get<UiRect>()) r->SyncFromParent();
    for (auto& comp : root.Components())
        if (auto* g = dynamic_cast<LayoutGroup*>(comp.get()); g && g->Alive()) {
            if (force) g->Rebuild();
            else g->RebuildIfChanged();
        }
    for (Entity* c : root.Children())
        if (c->Alive() && (force || c->ActiveSelf())) UpdateTree(*c, force);
}

void LayoutGroup::DumpFields(FieldSink& out) const {
    out.Field("childAlignment", UiAlignName(childAlignment));
}

}  // namespace pel
