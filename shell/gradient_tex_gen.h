#pragma once
// Paints a horizontal colour gradient into a new texture: the left column has the gradient's
// colour at 0, the right column its colour at 1, and every row is the same. The texture is
// 32-bit colour with alpha, sampled smoothly (bilinear), without mipmaps.

#include <cstdint>

#include "platform/render/gradient.h"
#include "platform/render/sprite.h"

namespace pel::Utils {

class GradientTexGen {
public:
    // A width below 2 leaves no room for two ends: the texture is filled with the gradient's
    // start colour and an info line says so. A width or height of 0 gives an empty texture.
    static Sprite Create(const Gradient& grad, int32_t width, int32_t height);
};

}  // namespace pel::Utils
