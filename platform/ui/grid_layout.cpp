/*
 * Computes how many columns and rows the children need, then gives each child a cell of fixed
 * size. GridFor makes the count for both Arrange and GridSize, so the dumped numbers follow the
 * same rule as the placement. Arrange sizes the block of used cells, aligns it in the area and
 * walks the children in order, mirroring the indices for corners on the right or at the bottom.
 */
#include "platform/ui/grid_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/dump.h"

namespace pel {

namespace {
// Rounds up, so a partly filled line counts as a line: 7 children in lines of 3 give 3. Needs a
// positive `b`.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }
}  // namespace

glm::ivec2 GridLayout::GridFor(int n, float width, float height) const {
    if (n <= 0) return {0, 0};
    int cols = 1, rows = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            cols = std::max(1, constraintCount);
            rows = CeilDiv(n, cols);
            break;
        case Constraint::FixedRowCount:
            rows = std::max(1, constraintCount);
            cols = CeilDiv(n, rows);
            break;
        case Constraint::Flexible:
            if (startAxis == Axis::Horizontal) {
                const float step = cellSize.x + spacing.x;
                // A row of k cells has only k - 1 gaps, so one spacing is added to the width
                // before dividing. Cells of 100 with spacing 10 in a width of 320 give 330 / 110 =
                // 3 columns; the small extra stops rounding error from losing an exact fit. A step
                // of zero or less puts all children in one row.
                cols = step > 0.f ? static_cast<int>(std::floor((width + spacing.x + 1e-3f) / step)) : n;
                // An area narrower than one cell still gets a column, which also keeps CeilDiv
                // from dividing by zero.
                cols = std::max(1, cols);
                rows = CeilDiv(n, cols);
            } else {
                const float step = cellSize.y + spacing.y;
                rows = step > 0.f ? static_cast<int>(std::floor((height + spacing.y + 1e-3f) / step)) : n;
                rows = std::max(1, rows);
                cols = CeilDiv(n, rows);
            }
            break;
    }
    // Only the cells in use count for the block's size.
    if (startAxis == Axis::Horizontal) {
        // This can shrink a fixed count too: 4 children with 3 fixed rows, filled horizontally,
        // get 2 columns and then only 2 rows.
        cols = std::min(cols, n);
        rows = CeilDiv(n, cols);
    } else {
        rows = std::min(rows, n);
        cols = CeilDiv(n, rows);
    }
    return {cols, rows};
}

glm::ivec2 GridLayout::GridSize() const {
    UiRect* own = GetEntity().Get<UiRect>();
    const glm::vec2 size = own ? own->LocalSize() : glm::vec2(0.f);
    return GridFor(static_cast<int>(LayoutChildren().size()), size.x - padding.left - padding.right,
                   size.y - padding.top - padding.bottom);
}

void GridLayout::Arrange(const std::vector<UiRect*>& children, Area area, std::vector<Cell>& cells) {
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const glm::ivec2 grid = GridFor(n, area.width, area.height);
    const float blockW = static_cast<float>(grid.x) * cellSize.x + static_cast<float>(grid.x - 1) * spacing.x;
    const float blockH = static_cast<float>(grid.y) * cellSize.y + static_cast<float>(grid.y - 1) * spacing.y;
    const glm::vec2 align = AlignFromTopLeft(childAlignment);
    // The alignment shares out the free space; if the block is larger than the area, that space is
    // negative and the block overflows.
    const float startX = area.x + (area.width - blockW) * align.x;
    const float startY = area.y + (area.height - blockH) * align.y;
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    // The last line along the start axis, when it is not full, may be centred in the block.
    const bool horizontal = startAxis == Axis::Horizontal;
    const int perLine = horizontal ? grid.x : grid.y;
    // With 7 children and 3 per line, the last line is index 2 and holds 1 child, so the shift is
    // (3 - 1) / 2 = 1 cell. A full last line gives a shift of 0.
    const int lastLine = (n - 1) / perLine;
    const int inLastLine = n - lastLine * perLine;
    const float shift = centerPartialRow ? static_cast<float>(perLine - inLastLine) * 0.5f : 0.f;
    cells.assign(static_cast<size_t>(n), Cell{});
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (horizontal) {
            x = i % grid.x;
            y = i / grid.x;
        } else {
            y = i % grid.y;
            x = i / grid.y;
        }
        const bool inPartial = (horizontal ? y : x) == lastLine;
        float fx = static_cast<float>(fromRight ? grid.x - 1 - x : x);
        float fy = static_cast<float>(fromBottom ? grid.y - 1 - y : y);
        // Mirrored indices run the other way, so moving toward the centre means subtracting.
        if (inPartial && horizontal) fx += fromRight ? -shift : shift;
        if (inPartial && !horizontal) fy += fromBottom ? -shift : shift;
        cells[static_cast<size_t>(i)] = {startX + fx * (cellSize.x + spacing.x), startY + fy * (cellSize.y + spacing.y),
                                         cellSize.x, cellSize.y};
    }
}

// Covers each setting this class declares; one added later must be mixed in here, or changing it
// leaves the hash the same.
uint64_t GridLayout::SettingsHash() const {
    uint64_t h = Mix(Mix(0ull, cellSize.x), cellSize.y);
    h = Mix(Mix(h, spacing.x), spacing.y);
    // Each enum gets its own bits, so different combinations cannot produce the same packed value.
    h = Mix(h, static_cast<uint64_t>(startCorner) | static_cast<uint64_t>(startAxis) << 4 |
                   static_cast<uint64_t>(constraint) << 8);
    h = Mix(h, static_cast<uint64_t>(centerPartialRow));
    return Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(constraintCount)));
}

void GridLayout::DumpFields(FieldSink& out) const {
    LayoutGroup::DumpFields(out);
    out.Field("cellSize", cellSize);
    out.Field("spacing", spacing);
    const glm::ivec2 g = GridSize();
    out.Field("columns", g.x);
    out.Field("rows", g.y);
}

}  // namespace pel
