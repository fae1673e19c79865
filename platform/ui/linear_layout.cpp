/*
 * Computes the cells of a row or column with one routine, indexing vectors by main and cross axis
 * instead of branching. Sizes are settled first, because the block's total length decides where
 * the first child starts.
 */
#include "platform/ui/linear_layout.h"

#include <algorithm>

#include "platform/core/dump.h"

namespace pel {

void LinearLayout::Arrange(const std::vector<UiRect*>& children, Area area, std::vector<Cell>& cells) {
    const size_t n = children.size();
    // Also keeps n - 1 from wrapping round and the division below from dividing by zero.
    if (n == 0) return;
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    const glm::vec2 areaSize{area.width, area.height};
    const glm::vec2 align = AlignFromTopLeft(childAlignment);
    const bool controlMain = vertical_ ? controlChildHeight : controlChildWidth;
    const bool controlCross = vertical_ ? controlChildWidth : controlChildHeight;

    std::vector<glm::vec2> sizes(n);
    // A length of 320 with three children and spacing 10 gives each 100.
    const float shared = (areaSize[main] - spacing * static_cast<float>(n - 1)) / static_cast<float>(n);
    float total = spacing * static_cast<float>(n - 1);
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 s = children[i]->LocalSize();
        if (controlMain) s[main] = std::max(0.f, shared);
        if (controlCross) s[cross] = areaSize[cross];
        sizes[i] = s;
        total += s[main];
    }
    // Negative when the children overflow; centred ones then spill equally at both ends.
    float along = (areaSize[main] - total) * align[main];
    cells.assign(n, Cell{});
    for (size_t k = 0; k < n; ++k) {
        // Only the placing order flips: each cell stays at its child's index, as Rebuild expects.
        const size_t i = reverseArrangement ? n - 1 - k : k;
        const glm::vec2 s = sizes[i];
        glm::vec2 offset;
        offset[main] = along;
        offset[cross] = (areaSize[cross] - s[cross]) * align[cross];
        cells[i] = {area.x + offset.x, area.y + offset.y, s.x, s.y};
        along += s[main] + spacing;
    }
}

uint64_t LinearLayout::SettingsHash() const {
    uint64_t h = Mix(0ull, spacing);
    h = Mix(h, static_cast<uint64_t>(controlChildWidth) | static_cast<uint64_t>(controlChildHeight) << 1 |
                   static_cast<uint64_t>(reverseArrangement) << 2 | static_cast<uint64_t>(vertical_) << 3);
    return h;
}

void LinearLayout::DumpFields(FieldSink& out) const {
    LayoutGroup::DumpFields(out);
    out.Field("spacing", spacing);
}

}  // namespace pel
