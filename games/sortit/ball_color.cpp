/*
 * Maps each ball colour to a fixed name, which the field dumps print and the scene builder appends
 * to "Ball" to name the templates, so a changed name shows in both.
 */
#include "games/sortit/ball_color.h"

namespace pel {

const char* BallColorName(BallColor c) {
    switch (c) {
        case BallColor::Blue: return "Blue";
        case BallColor::LightBlue: return "LightBlue";
        case BallColor::Yellow: return "Yellow";
        case BallColor::Green: return "Green";
        case BallColor::Red: return "Red";
        case BallColor::Orange: return "Orange";
        case BallColor::Purple: return "Purple";
        case BallColor::Pink: return "Pink";
        case BallColor::White: return "White";
        case BallColor::Black: return "Black";
    }
    return "?";
}

}  // namespace pel
