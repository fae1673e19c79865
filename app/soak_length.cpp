/*
 * Turns a soak length from text into frames in two steps: parsing keeps either a frame count or
 * seconds, and Frames() converts seconds once the frame step is known.
 */
#include "app/soak_length.h"

#include <charconv>
#include <cmath>

#include "platform/core/number_text.h"

namespace pel {

namespace {
constexpr int64_t kMaxFrames = 1'000'000'000;
}

int64_t SoakLength::Frames(double fixedDt) const {
    if (!isSpan) return frames;
    if (fixedDt <= 0.0) return 0;
    // A hair below whole steps counts as whole: 60 s at 1/60 s is 3600 frames, not 3601.
    double n = std::ceil(seconds / fixedDt - 1e-6);
    // Compared as double before the cast, since a tiny step can give a value int64_t cannot hold.
    return n > static_cast<double>(kMaxFrames) ? kMaxFrames : static_cast<int64_t>(n);
}

std::optional<SoakLength> ParseSoakLength(std::string_view text) {
    if (text.empty()) return std::nullopt;
    SoakLength out;
    const char last = text.back();
    double unit = 0.0;
    switch (last) {
        case 's': unit = 1.0; break;
        case 'm': unit = 60.0; break;
        case 'h': unit = 3600.0; break;
        default: break;
    }
    // Without a unit letter the whole text must be an integer: 20x fails because parsing stops
    // early.
    if (unit == 0.0) {
        int64_t n = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), n);
        if (r.ec != std::errc() || r.ptr != text.data() + text.size() || n <= 0 || n > kMaxFrames)
            return std::nullopt;
        out.frames = n;
        return out;
    }
    std::string_view number = text.substr(0, text.size() - 1);
    if (number.empty() || number.front() == '-' || number.front() == '+') return std::nullopt;
    double v = 0.0;
    if (!ParseDecimal(number, v) || v <= 0.0) return std::nullopt;
    out.isSpan = true;
    // For 2.5m this is 2.5 * 60 = 150 s, or 9000 frames at 1/60 s.
    out.seconds = v * unit;
    if (out.seconds > 1e8) return std::nullopt;
    return out;
}

}  // namespace pel
