/*
 * Evaluates the gradient once per column into a single row of RGBA bytes, copies that row into
 * every line of the picture, and gives the pixels to a new sprite.
 */
#include "shell/gradient_tex_gen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/log.h"

namespace pel::Utils {

namespace {
// Clamps before scaling, so an out-of-range colour cannot wrap in the byte; 0.5 becomes 127.5 and
// rounds to 128.
uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
}  // namespace

Sprite GradientTexGen::Create(const Gradient& grad, int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    const bool narrow = width < 2;
    if (narrow)
        Log::Info("GradientTexGen: width {} leaves no room for a gradient; filled with its start colour", width);
    // Dividing by width - 1 puts the last column exactly at 1: a width of 5 samples 0, 0.25, 0.5,
    // 0.75 and 1.
    const float step = narrow ? 0.f : 1.f / static_cast<float>(width - 1);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4u);
    for (int32_t x = 0; x < width; ++x) {
        const glm::vec4 c = grad.Evaluate(step * static_cast<float>(x));
        uint8_t* p = &row[static_cast<size_t>(x) * 4u];
        p[0] = Channel(c.r);
        p[1] = Channel(c.g);
        p[2] = Channel(c.b);
        p[3] = Channel(c.a);
    }
    for (int32_t y = 0; y < height; ++y) std::copy(row.begin(), row.end(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
    Sprite sprite = Sprite::FromPixels(width, height, std::move(pixels));
    if (sprite.Data()) sprite.Data()->filter = true;  // bilinear
    return sprite;
}

}  // namespace pel::Utils
