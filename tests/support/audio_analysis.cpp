/*
 * Computes levels in dBFS from 16-bit samples and searches a looping signal for its shortest
 * repeat. The functions keep no state between calls. Silence has its own answer: minus infinity
 * for a level, none for a repeat.
 */
#include "tests/support/audio_analysis.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace pel::test {

double PeakDbfs(const std::vector<int16_t>& samples) {
    int peak = 0;
    // Widened to int because the magnitude of -32768 is 32768, which int16_t cannot hold; such a
    // sample reads slightly above 0 dB.
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak == 0 ? -std::numeric_limits<double>::infinity() : 20.0 * std::log10(peak / 32767.0);
}

double RmsDbfs(const std::vector<int16_t>& samples) {
    if (samples.empty()) return -std::numeric_limits<double>::infinity();
    double sum = 0.0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    double rms = std::sqrt(sum / static_cast<double>(samples.size()));
    return rms == 0.0 ? -std::numeric_limits<double>::infinity() : 20.0 * std::log10(rms / 32767.0);
}

std::optional<double> ShortestRepeat(const std::vector<float>& x, int rate, double stepSeconds, double maxSeconds,
                                     double tolerance) {
    const size_t n = x.size();
    if (n == 0) return std::nullopt;
    constexpr size_t kStride = 3;  // every third sample is plenty to tell music apart
    double energy = 0.0;
    for (size_t i = 0; i < n; i += kStride) energy += static_cast<double>(x[i]) * x[i];
    if (energy <= 0.0) return std::nullopt;
    for (int k = 1;; ++k) {
        const double lag = k * stepSeconds;
        // The margin keeps the last lag despite rounding: 3 * 0.1 comes out just above 0.3.
        if (lag > maxSeconds + 1e-9) break;
        const size_t shift = static_cast<size_t>(std::llround(lag * rate));
        if (shift >= n) break;
        double diff = 0.0;
        for (size_t i = 0; i < n; i += kStride) {
            // The index wraps because the signal loops, so its end is compared with its beginning.
            const double d = static_cast<double>(x[(i + shift) % n]) - x[i];
            diff += d * d;
            // The sum only grows, so this lag has already failed.
            if (diff > tolerance * energy) break;
        }
        if (diff <= tolerance * energy) return lag;
    }
    return std::nullopt;
}

}  // namespace pel::test
