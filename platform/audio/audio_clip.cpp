/*
 * Normalises a clip's format on construction, so frame counts and lengths never divide by zero.
 */
#include "platform/audio/audio_clip.h"

#include <cstdlib>

namespace pel {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate > 0 ? sampleRate : kSampleRate),
      channels_(channels == 1 ? 1 : 2) {
    // Five stereo samples become four. Channel counts other than 1 were already taken as 2.
    const size_t c = static_cast<size_t>(channels_);
    if (samples_.size() % c != 0) samples_.resize(samples_.size() - samples_.size() % c);
}

int AudioClip::Peak() const {
    int peak = 0;
    for (int16_t s : samples_) {
        // Widened first: -32768 yields 32768, which 16 bits can't hold.
        int a = std::abs(static_cast<int>(s));
        if (a > peak) peak = a;
    }
    return peak;
}

}  // namespace pel
