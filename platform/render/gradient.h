#pragma once
// Colour gradients: colour keys and alpha keys along 0..1, blended linearly between keys and
// held past the first and last. Textures of a gradient are pixel sprites.
//
//     Gradient sky = Gradient::TwoColor({0.45f, 0.75f, 1.f, 1.f}, {0.95f, 0.85f, 1.f, 1.f});
//     glm::vec4 mid = sky.Evaluate(0.5f);
//     Sprite back = MakeGradientSprite(sky, 4, 256, GradientDirection::Vertical);  // bottom to top

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/sprite.h"

namespace pel {

struct GradientColorKey {
    glm::vec3 color{1.f};
    float time = 0.f;
};

struct GradientAlphaKey {
    float alpha = 1.f;
    float time = 0.f;
};

class Gradient {
public:
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas)
        : colorKeys(std::move(colors)), alphaKeys(std::move(alphas)) {}
    static Gradient TwoColor(glm::vec4 from, glm::vec4 to);

    // The colour at t (clamped to 0..1). No colour keys: white; no alpha keys: opaque.
    glm::vec4 Evaluate(float t) const;
};

enum class GradientDirection {
    Vertical,    // t = 0 at the bottom row, 1 at the top
    Horizontal,  // t = 0 at the left column, 1 at the right
};

// RGBA8 pixels (rows from the top) of the gradient, sampled at pixel centres.
std::vector<uint8_t> GradientPixels(const Gradient& gradient, int width, int height, GradientDirection direction);
Sprite MakeGradientSprite(const Gradient& gradient, int width, int height, GradientDirection direction,
                          float pixelsPerUnit = 100.f);

}  // namespace pel
