#pragma once
// The base of the layout containers (HorizontalLayout, VerticalLayout, GridLayout): they place
// their active direct children that have a UiRect (and do not set `ignoreLayout`), by setting
// the children's anchors to the container's top-left corner, their size and their position.
//
// A container rebuilds by itself before the next pointer dispatch or drawing when it sees a
// change: a child added, removed, switched on or off or resized, its own size, or its settings.
// Code that reads the children's positions right after adding them calls RebuildImmediate().

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_align.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/uncopied.h"

namespace pel {

class LayoutGroup : public Component {
public:
    UiPadding padding;
    UiAlign childAlignment = UiAlign::UpperLeft;

    // Places the children now, then brings the whole subtree up to date (nested containers
    // included), so world positions read afterwards are final.
    void RebuildImmediate();
    // Rebuilds when something the layout depends on changed; true when it did.
    bool RebuildIfChanged();
    // The children the layout places, in order.
    std::vector<UiRect*> LayoutChildren() const;

    // Brings every UiRect of the tree under `root` up to date with its parent, parents first,
    // rebuilding containers that changed (or all of them with `force`).
    static void UpdateTree(Entity& root, bool force = false);

    void DumpFields(FieldSink& out) const override;

protected:
    // Offsets are from the container's top-left corner, x right and y down, in its local units.
    struct Cell {
        float x, y, width, height;
    };
    // The area inside the padding, as (x, y) offset from the top-left and size.
    struct Area {
        float x, y, width, height;
    };
    virtual void Arrange(const std::vector<UiRect*>& children, Area area, std::vector<Cell>& cells) = 0;
    virtual uint64_t SettingsHash() const = 0;
    static uint64_t Mix(uint64_t h, float v);
    static uint64_t Mix(uint64_t h, uint64_t v);

private:
    void Rebuild();
    uint64_t Signature() const;
    detail::Uncopied<uint64_t> signature_;
    detail::Uncopied<bool> built_;
};

}  // namespace pel
