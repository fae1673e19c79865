#pragma once
// The play area: the part of the screen a portrait game plays in.
//
// Portrait screens up to 3:4 (9:20, 9:16, 3:4 phones and tablets) play on the whole screen.
// A wider screen (a desktop window, a tablet or phone turned on its side) plays in a centred
// column of the full height and a 3:4 width; the world's backdrop fills the screen on either
// side, the game's interface stays in the column. The camera keeps its world height on every
// screen, so the column shows the game exactly as a 3:4 screen would, never cut or stretched.
// It follows the screen at once when the window is resized or the phone rotated.

#include <glm/glm.hpp>

namespace pel {

class Engine;

// Width / height beyond which the play area stops growing wider.
inline constexpr float kMaxPlayAspect = 0.75f;

// A rectangle in screen pixels from the bottom-left.
struct ScreenArea {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float Aspect() const { return height > 0.f ? width / height : 1.f; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

// The play area of a screen of `screen` pixels: whole pixels, centred.
ScreenArea PlayArea(glm::ivec2 screen);
// The play area of the engine's screen as it is now.
ScreenArea PlayArea(const Engine& engine);
// Whether the play area leaves room for backdrop beside it.
bool PlayAreaNarrowerThanScreen(glm::ivec2 screen);

}  // namespace pel
