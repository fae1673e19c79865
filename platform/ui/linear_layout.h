#pragma once
// A row or column of children (the base of HorizontalLayout and VerticalLayout).
//
// Along the main axis the children follow each other `spacing` apart, as a block placed by
// `childAlignment`; with control of the main-axis size they share the length inside the padding
// equally. Across, each child is aligned by `childAlignment`, or stretched to the full height
// (row) or width (column) when that size is controlled.

#include "platform/ui/layout_group.h"

namespace pel {

class LinearLayout : public LayoutGroup {
public:
    float spacing = 0.f;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    // Last child first.
    bool reverseArrangement = false;

    bool Vertical() const { return vertical_; }
    void DumpFields(FieldSink& out) const override;

protected:
    explicit LinearLayout(bool vertical) : vertical_(vertical) {}
    void Arrange(const std::vector<UiRect*>& children, Area area, std::vector<Cell>& cells) override;
    uint64_t SettingsHash() const override;

private:
    bool vertical_;
};

}  // namespace pel
