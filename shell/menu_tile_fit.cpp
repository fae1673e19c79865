/*
 * Sizes, scales and places the menu's tile grid to suit its parent's size. Fit() counts the live,
 * active tiles, asks Choose() for a column count and scale, then writes them to the GridLayout,
 * the UiRect and the transform. Height left over goes first to the bottom row and then to centring
 * the grid. Fit() runs every late tick, so each setter is called only when its value has changed.
 */
#include "shell/menu_tile_fit.h"

#include <algorithm>

#include "platform/core/dump.h"
#include "platform/core/entity.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/ui_rect.h"

namespace pel {

MenuTileFit::Choice MenuTileFit::Choose(int tiles, glm::vec2 cell, glm::vec2 spacing, glm::vec2 room, float maxScale) {
    Choice best;
    if (tiles <= 0 || room.x <= 0.f || room.y <= 0.f) return best;
    // Below every real scale, so the first candidate, one column, is accepted.
    best.scale = -1.f;
    for (int columns = 1; columns <= tiles; ++columns) {
        // Rounds up, so a part-filled last row counts: 7 tiles in 3 columns give (7 + 2) / 3 = 3
        // rows.
        const int rows = (tiles + columns - 1) / columns;
        const float w = static_cast<float>(columns) * cell.x + static_cast<float>(columns - 1) * spacing.x;
        const float h = static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * spacing.y;
        // The tighter direction decides. Seven 300 x 300 cells without spacing in a 1000 x 1000
        // room give 0.83 for 2 columns, 1 for 3 (1.11 capped by a maxScale of 1) and 0.83 for 4,
        // so 3 wins.
        const float scale = std::min({room.x / w, room.y / h, maxScale});
        // Fewer columns win a tie (a fuller, rounder block).
        if (scale > best.scale + 1e-4f) best = {columns, scale};
    }
    return best;
}

void MenuTileFit::Fit() {
    auto* grid = GetEntity().Get<GridLayout>();
    auto* rect = GetEntity().Get<UiRect>();
    if (!grid || !rect) return;
    int tiles = 0;
    for (const Entity* child : GetEntity().Children())
        if (child->Alive() && child->ActiveSelf() && child->Get<UiRect>()) ++tiles;
    const glm::vec2 canvas = rect->ParentSize();
    const glm::vec2 room{canvas.x - 2.f * side, canvas.y - top - bottom};
    const Choice c = Choose(tiles, grid->cellSize, grid->spacing, room, maxScale);
    const int rows = tiles > 0 ? (tiles + c.columns - 1) / c.columns : 0;
    const glm::vec2 block{static_cast<float>(c.columns) * grid->cellSize.x + static_cast<float>(c.columns - 1) * grid->spacing.x,
                          static_cast<float>(rows) * grid->cellSize.y + static_cast<float>(std::max(rows - 1, 0)) * grid->spacing.y};
    if (grid->constraintCount != c.columns) grid->constraintCount = c.columns;
    if (rect->LocalSize() != block) rect->SetSize(block);
    const glm::vec3 scale{c.scale, c.scale, 1.f};
    if (Transform().LocalScale() != scale) Transform().SetLocalScale(scale);
    float spare = std::max(0.f, room.y - block.y * c.scale);
    // The bottom row takes up to half the spare room, as wide as the canvas allows.
    if (Entity* more = moreRow.Get(); more && moreSize.y > 0.f) {
        // With 200 spare and a row 200 high, s is 1.5; the row takes 100 and the grid drops by
        // half of the other 100.
        float s = std::clamp(1.f + spare * 0.5f / moreSize.y, 1.f, maxMoreScale);
        if (moreSize.x > 0.f) s = std::max(1.f, std::min(s, (canvas.x - 2.f * side) / moreSize.x));
        spare -= (s - 1.f) * moreSize.y;
        const glm::vec3 moreScale{s, s, 1.f};
        if (more->Transform().LocalScale() != moreScale) more->Transform().SetLocalScale(moreScale);
    }
    // Hung from the top of the room, lowered to its middle when the room is taller.
    const glm::vec2 at{0.f, -(top + spare * 0.5f)};
    if (rect->AnchoredPosition() != at) rect->SetAnchoredPosition(at);
}

void MenuTileFit::DumpFields(FieldSink& out) const {
    out.Field("top", top);
    out.Field("bottom", bottom);
    out.Field("maxScale", maxScale);
    if (moreRow) out.Field("moreScale", moreRow->Transform().LocalScale().x);
}

}  // namespace pel
