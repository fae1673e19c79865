/*
 * Spreads a 32-bit seed over four words of state and takes every number from them through NextU32.
 * Integer ranges, floats, circle points and colours are built on that one draw, so the order of
 * calls matters: one draw more or less shifts all later results.
 */
#include "platform/core/random.h"

#include <cmath>

namespace pel {

namespace {
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint32_t SplitMix(uint32_t& state) {
    uint32_t z = (state += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}
}  // namespace

void Random::Seed(uint32_t seed) {
    uint32_t st = seed;
    for (auto& s : s_) s = SplitMix(st);
    // The step in NextU32 maps an all-zero state to itself, so it would return 0 forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextU32() {
    ++draws_;
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns before drawing, so the sequence and the draw count stay as they were.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, because a span such as INT_MIN to INT_MAX overflows int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps 32 random bits onto [0, span) without division.
    const uint64_t pick = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(pick));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps reaches both 0 and 1 exactly.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float v = Value();
    return minInclusive + (maxInclusive - minInclusive) * v;
}

glm::vec2 Random::InsideUnitCircle() {
    // Rejection sampling uses only multiplications and comparisons: exact everywhere.
    for (;;) {
        // Separate statements fix which draw is x; each rejected point costs two more draws.
        float x = Value() * 2.f - 1.f;
        float y = Value() * 2.f - 1.f;
        if (x * x + y * y <= 1.f) return {x, y};
    }
}

glm::vec3 HsvToRgb(float h, float s, float v) {
    // Hue wraps: 1.25 gives the same colour as 0.25.
    h = h - std::floor(h);
    float hh = h * 6.f;
    int i = static_cast<int>(hh);
    if (i >= 6) i = 0;
    float f = hh - static_cast<float>(i);
    float p = v * (1.f - s), q = v * (1.f - s * f), t = v * (1.f - s * (1.f - f));
    switch (i) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

glm::vec4 Random::ColorHSV(float hueMin, float hueMax, float satMin, float satMax, float valMin,
                           float valMax, float alphaMin, float alphaMax) {
    // Drawn one per statement, since the evaluation order of function arguments is unspecified.
    // Equal limits still use up a draw.
    float h = Range(hueMin, hueMax);
    float s = Range(satMin, satMax);
    float v = Range(valMin, valMax);
    float a = Range(alphaMin, alphaMax);
    return glm::vec4(HsvToRgb(h, s, v), a);
}

}  // namespace pel
