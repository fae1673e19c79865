#pragma once
// Alignment and padding shared by labels and layout containers.

#include <glm/glm.hpp>

namespace pel {

// Where content sits inside a rectangle: row (upper, middle, lower) then column.
enum class UiAlign {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// x: 0 left, 0.5 centre, 1 right. y: 0 top, 0.5 middle, 1 bottom (measured downward).
inline glm::vec2 AlignFromTopLeft(UiAlign a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

const char* UiAlignName(UiAlign a);

// Space kept free inside a container's rectangle, in reference units.
struct UiPadding {
    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
    static UiPadding All(float v) { return {v, v, v, v}; }
};

}  // namespace pel
