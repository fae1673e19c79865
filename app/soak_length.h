#pragma once
// The length of a soak run as given on the command line: a plain count of frames ("20000") or a
// span of the virtual clock with a unit ("90s", "10m", "1h"; decimals allowed, "2.5m"). A span
// becomes frames at the run's fixed frame step, rounded up.

#include <cstdint>
#include <optional>
#include <string_view>

namespace pel {

struct SoakLength {
    int64_t frames = 0;     // when given as frames
    double seconds = 0.0;   // when given as a span
    bool isSpan = false;

    int64_t Frames(double fixedDt) const;
};

// nullopt for anything else (empty, negative, zero, unknown unit, more than 10^9 frames).
std::optional<SoakLength> ParseSoakLength(std::string_view text);

}  // namespace pel
