#pragma once
// The ten ball colours of Vado Vo, as a ball's `ballColor` stores them.

namespace pel {

enum class BallColor {
    Blue = 0,
    LightBlue = 1,
    Yellow = 2,
    Green = 3,
    Red = 4,
    Orange = 5,
    Purple = 6,
    Pink = 7,
    White = 8,
    Black = 9,
};

constexpr int kBallColorCount = 10;

// "Blue", "LightBlue", ...; "?" for a value outside the enumeration.
const char* BallColorName(BallColor c);

}  // namespace pel
