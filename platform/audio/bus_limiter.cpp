#include "platform/audio/bus_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/sample_rounding.h"

namespace pel {

namespace {

// The recovery toward 1 stalls in floats about 1e-4 below it (the step falls under half a float
// step): that close, the gain is back at rest. It had taken a loud sample six steps of 32767
// down (-0.001 dB); at rest the mix is given back as it was.
constexpr float kAtRest = 2e-4f;
static_assert(BusLimiter::kHeadroom == 0.5f, "the level given back at rest is twice the mix");

}  // namespace

BusLimiter::BusLimiter(int sampleRate)
    : release_(1.f - std::exp(-1.f / (kReleaseSeconds * static_cast<float>(std::max(sampleRate, 1))))) {}

void BusLimiter::Process(int16_t* samples, size_t frames) {
    constexpr float kMakeUp = 1.f / kHeadroom;
    constexpr float kFull = 32767.f;
    const float ceiling = kCeiling * kFull;
    const size_t count = 2 * frames;
    if (gain_ == 1.f) {
        // At rest and no peak in the block reaches the ceiling: every sample comes back at twice
        // its level, as the loop below would give it, without a rounding per sample (this runs
        // on the mixer's thread for every buffer, music or silence).
        int peak = 0;
        for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        if (static_cast<float>(peak) * kMakeUp <= ceiling) {
            for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(samples[i] * 2);
            return;
        }
    }
    for (size_t i = 0; i < frames; ++i) {
        float l = samples[2 * i] * kMakeUp;
        float r = samples[2 * i + 1] * kMakeUp;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        gain_ += (1.f - gain_) * release_;
        if (peak * gain_ > ceiling) gain_ = ceiling / peak;
        l = std::clamp(l * gain_, -ceiling, ceiling);
        r = std::clamp(r * gain_, -ceiling, ceiling);
        samples[2 * i] = static_cast<int16_t>(RoundSample(l));
        samples[2 * i + 1] = static_cast<int16_t>(RoundSample(r));
    }
    if (gain_ > 1.f - kAtRest) gain_ = 1.f;
}

}  // namespace pel
