/*
 * Evaluates gradients and bakes them into RGBA pixels. Evaluate samples the colour keys and alpha
 * keys separately, so the two lists may differ in length and times. GradientPixels calls it for
 * each pixel, and MakeGradientSprite wraps the result.
 */
#include "platform/render/gradient.h"

#include <algorithm>

namespace pel {

Gradient Gradient::TwoColor(glm::vec4 from, glm::vec4 to) {
    return Gradient({{glm::vec3(from), 0.f}, {glm::vec3(to), 1.f}}, {{from.a, 0.f}, {to.a, 1.f}});
}

namespace {
// Linear blend over keys sorted or not: find the keys on each side of t.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    const Key* below = nullptr;
    const Key* above = nullptr;
    for (const Key& k : keys) {
        // Among keys at the same time, below takes the last and above the first. Two keys at 0.5
        // therefore make a hard step, and t = 0.5 itself gets the later one.
        if (k.time <= t && (!below || k.time >= below->time)) below = &k;
        if (k.time >= t && (!above || k.time < above->time)) above = &k;
    }
    if (!below) return get(*above);
    if (!above) return get(*below);
    // True when t lies exactly on a key; the division below would be by zero.
    if (above->time <= below->time) return get(*below);
    float f = (t - below->time) / (above->time - below->time);
    return get(*below) + (get(*above) - get(*below)) * f;
}
}  // namespace

glm::vec4 Gradient::Evaluate(float t) const {
    t = std::clamp(t, 0.f, 1.f);
    glm::vec3 c = Sample(colorKeys, t, glm::vec3(1.f), [](const GradientColorKey& k) { return k.color; });
    float a = Sample(alphaKeys, t, 1.f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {c, a};
}

std::vector<uint8_t> GradientPixels(const Gradient& g, int width, int height, GradientDirection direction) {
    width = std::max(1, width);
    height = std::max(1, height);
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    // Adding 0.5 rounds to nearest: 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Row 0 is the top, so vertical t is flipped: with 4 rows it runs 0.875, 0.625, 0.375,
            // 0.125.
            float t = direction == GradientDirection::Vertical
                          ? 1.f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height)
                          : (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            glm::vec4 c = g.Evaluate(t);
            uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = byte(c.a);
        }
    return px;
}

Sprite MakeGradientSprite(const Gradient& g, int width, int height, GradientDirection direction, float pixelsPerUnit) {
    // Clamped here as well, so the size given to the sprite matches the buffer GradientPixels
    // returns.
    width = std::max(1, width);
    height = std::max(1, height);
    return Sprite::FromPixels(width, height, GradientPixels(g, width, height, direction), pixelsPerUnit);
}

}  // namespace pel
