#pragma once
// Measures of what was played: peaks and loudness in dBFS, and the shortest lag at which a
// piece of music repeats itself. (Reading a capture of SDL's disk driver: audio_capture.h.)

#include <cstdint>
#include <optional>
#include <vector>

namespace pel::test {

// Peak of 16-bit samples in dB of full scale (32767 = 0 dB); -inf for silence.
double PeakDbfs(const std::vector<int16_t>& samples);
// Root mean square in dBFS.
double RmsDbfs(const std::vector<int16_t>& samples);

// The first lag, a multiple of `stepSeconds` up to `maxSeconds`, at which the looping mono
// signal `x` (at `rate`) matches itself shifted by the lag: the energy of the difference
// below `tolerance` times the signal's own energy. None when it does not repeat that soon.
std::optional<double> ShortestRepeat(const std::vector<float>& x, int rate, double stepSeconds, double maxSeconds,
                                     double tolerance = 0.02);

}  // namespace pel::test
