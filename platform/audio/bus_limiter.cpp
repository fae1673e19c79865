#include "platform/audio/bus_limiter.h"

#include <algorithm>
#include <cmath>

namespace pel {

BusLimiter::BusLimiter(int sampleRate)
    : release_(1.f - std::exp(-1.f / (kReleaseSeconds * static_cast<float>(std::max(sampleRate, 1))))) {}

void BusLimiter::Process(int16_t* samples, size_t frames) {
    constexpr float kMakeUp = 1.f / kHeadroom;
    constexpr float kFull = 32767.f;
    const float ceiling = kCeiling * kFull;
    for (size_t i = 0; i < frames; ++i) {
        float l = samples[2 * i] * kMakeUp;
        float r = samples[2 * i + 1] * kMakeUp;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        gain_ += (1.f - gain_) * release_;
        if (peak * gain_ > ceiling) gain_ = ceiling / peak;
        l = std::clamp(l * gain_, -ceiling, ceiling);
        r = std::clamp(r * gain_, -ceiling, ceiling);
        samples[2 * i] = static_cast<int16_t>(std::lround(l));
        samples[2 * i + 1] = static_cast<int16_t>(std::lround(r));
    }
}

}  // namespace pel
