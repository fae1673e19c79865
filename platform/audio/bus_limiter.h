#pragma once
// The last stage of the mix, between the mixer and the speaker. The mixer adds every voice at
// half level (kHeadroom), so even several loud sounds at once stay inside 16 bits; this stage
// gives the level back (×2) and holds the peaks at kCeiling (-1.1 dBFS) with a gain that drops
// at once on a peak and recovers over kReleaseSeconds. A mix that never reaches the ceiling
// comes out as it went in.

#include <cstddef>
#include <cstdint>

namespace pel {

class BusLimiter {
public:
    static constexpr float kHeadroom = 0.5f;         // the mixer's voice volumes are scaled by this
    static constexpr float kCeiling = 0.88f;         // -1.1 dBFS of full scale
    static constexpr float kReleaseSeconds = 0.08f;

    explicit BusLimiter(int sampleRate = 44100);
    // Interleaved stereo in place.
    void Process(int16_t* samples, size_t frames);
    // The gain applied to the last frame (1 when nothing was held down).
    float Gain() const { return gain_; }

private:
    float release_;
    float gain_ = 1.f;
};

}  // namespace pel
