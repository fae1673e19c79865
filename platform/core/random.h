#pragma once
// The one global random generator: xoshiro128** with our own mappings to ranges, so a seed
// deals the same game on every compiler and platform.

#include <cstdint>

#include <glm/glm.hpp>

namespace pel {

class Random {
public:
    Random() { Seed(0x5EED); }
    explicit Random(uint32_t seed) { Seed(seed); }

    void Seed(uint32_t seed);
    uint32_t NextU32();
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [min, max], both ends included.
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float Value();
    // A point inside the unit circle.
    glm::vec2 InsideUnitCircle();
    // Colour from hue, saturation and value ranges (each in [0, 1]), alpha range too.
    glm::vec4 ColorHSV(float hueMin, float hueMax, float satMin, float satMax, float valMin,
                       float valMax, float alphaMin = 1.f, float alphaMax = 1.f);

    // Numbers drawn so far (a still screen's frame loop asks whether a tick drew any).
    uint64_t Draws() const { return draws_; }

private:
    uint32_t s_[4];
    uint64_t draws_ = 0;
};

// HSV (each in [0, 1]) to RGB.
glm::vec3 HsvToRgb(float h, float s, float v);

}  // namespace pel
