#pragma once
// Keeps the menu's grid of game tiles fitting its canvas: on every screen shape (a tall phone,
// a tablet, a landscape window) and after every resize or rotation it picks the number of
// columns that shows the tiles biggest, and scales the grid to fill the room between the
// title and the bottom row without ever growing the tiles past their design size.

#include "platform/core/component.h"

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
