#pragma once
// UTC date-times with tick precision (100 ns), counted from 0001-01-01 00:00:00.

#include <cstdint>
#include <string>

namespace pel {

struct UtcTime {
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    int64_t ticks = 0;  // the smallest date-time (year 1, midnight) is 0

    static UtcTime MinValue() { return UtcTime{0}; }
    // The machine's current UTC time.
    static UtcTime SystemNow();
    static UtcTime FromUnixSeconds(double seconds);
    double ToUnixSeconds() const;
    UtcTime AddSeconds(double s) const { return UtcTime{ticks + static_cast<int64_t>(s * kTicksPerSecond)}; }
    // Fractional seconds from `earlier` to this time.
    double SecondsSince(UtcTime earlier) const {
        return static_cast<double>(ticks - earlier.ticks) / kTicksPerSecond;
    }
    // ISO-8601 with milliseconds, e.g. 2026-12-22T10:00:00.123Z.
    std::string Iso8601() const;
    bool operator==(const UtcTime&) const = default;
};

}  // namespace pel
