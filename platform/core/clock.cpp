/*
 * Converts between 100 ns tick counts from year 1, Unix seconds and ISO text. kUnixEpochTicks is
 * the bridge: Unix time is what remains after subtracting it.
 */
#include "platform/core/clock.h"

#include <chrono>
#include <cstdio>

namespace pel {

namespace {
// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    // Days are shifted to count from 0000-03-01, so that a leap day falls at the end of the
    // computed year. For 1970-01-01, z = 0 becomes 719468, giving era 4, yoe 369 and doy 306; that
    // is March-based month 10, so January, and the year 1969 is bumped to 1970.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += (m <= 2);
}
}  // namespace

UtcTime UtcTime::SystemNow() {
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return UtcTime{kUnixEpochTicks + ns / 100};
}

UtcTime UtcTime::FromUnixSeconds(double seconds) {
    return UtcTime{kUnixEpochTicks + static_cast<int64_t>(seconds * kTicksPerSecond)};
}

double UtcTime::ToUnixSeconds() const {
    return static_cast<double>(ticks - kUnixEpochTicks) / kTicksPerSecond;
}

std::string UtcTime::Iso8601() const {
    int64_t t = ticks - kUnixEpochTicks;
    // Floor division, since plain division would round times before 1970 up: t = -1 gives secs =
    // -1 and rem = 9999999, printed as 1969-12-31T23:59:59.999Z.
    int64_t secs = t >= 0 ? t / kTicksPerSecond : (t - kTicksPerSecond + 1) / kTicksPerSecond;
    int64_t rem = t - secs * kTicksPerSecond;
    int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
    int64_t sod = secs - days * 86400;
    int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ",
                  static_cast<long long>(y), m, d, static_cast<long long>(sod / 3600),
                  static_cast<long long>(sod / 60 % 60), static_cast<long long>(sod % 60),
                  static_cast<long long>(rem / 10000));
    return buf;
}

}  // namespace pel
