#pragma once
// Children in a grid of equal cells. Cells are filled from `startCorner` along `startAxis`;
// the number of columns is fixed (FixedColumnCount), follows from a fixed number of rows
// (FixedRowCount), or is as many as fit in the width inside the padding (Flexible: the row
// wraps). The block of used cells is placed by `childAlignment` (MiddleCenter centres it).
// Every child gets the cell size. With `centerPartialRow` a last row (or, filling vertically, a
// last column) that is not full is centred in the block instead of starting at its corner.

#include "platform/ui/layout_group.h"

namespace pel {

class GridLayout : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.f, 100.f};
    glm::vec2 spacing{0.f, 0.f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    bool centerPartialRow = false;

    // Columns and rows the current children use.
    glm::ivec2 GridSize() const;
    void DumpFields(FieldSink& out) const override;

protected:
    void Arrange(const std::vector<UiRect*>& children, Area area, std::vector<Cell>& cells) override;
    uint64_t SettingsHash() const override;

private:
    glm::ivec2 GridFor(int n, float width, float height) const;
};

}  // namespace pel
