#pragma once
// Keeps the menu's grid of game tiles fitting its canvas: on every screen shape (a tall phone,
// a tablet, a landscape window) and after every resize or rotation it picks the number of
// columns that shows the tiles biggest, and scales the grid to fill the room between the
// title and the bottom row without ever growing the tiles past their design size. Room left
// over (a landscape screen, whose width limits the grid) goes first to the bottom row, which
// grows up to `maxMoreScale`, then is shared above and below the grid.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace pel {

class MenuTileFit : public Component {
public:
    // Reference units kept free above the grid (title) and below it (the bottom row), and at
    // each side.
    float top = 520.f;
    float bottom = 60.f;
    float side = 40.f;
    // Largest scale of the grid (1: the cells as the grid was built).
    float maxScale = 1.f;
    // The row of smaller tiles under the grid (anchored to the bottom, scaled about its bottom
    // centre), its width and height at scale 1 in reference units, and how far it may grow.
    Ref<Entity> moreRow;
    glm::vec2 moreSize{0.f};
    float maxMoreScale = 1.6f;

    void OnCreate() override { Fit(); }
    void LateTick() override { Fit(); }
    // Lays the grid out for its canvas now.
    void Fit();

    // Chosen columns and scale for `tiles` cells of `cell` with `spacing` in `room`.
    struct Choice {
        int columns = 1;
        float scale = 1.f;
    };
    static Choice Choose(int tiles, glm::vec2 cell, glm::vec2 spacing, glm::vec2 room, float maxScale);

    void DumpFields(FieldSink& out) const override;
};

}  // namespace pel
