/*
 * Stores a clip's samples as whole stereo frames and measures their loudest value.
 */
#include "platform/audio/audio_clip.h"

#include <cstdlib>

namespace pel {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
    if (samples_.size() % kChannels != 0) samples_.resize(samples_.size() - samples_.size() % kChannels);
}

int AudioClip::Peak() const {
    int peak = 0;
    for (int16_t s : samples_) {
        // In int, -32768 becomes 32768, which int16_t could not hold.
        int a = std::abs(static_cast<int>(s));
        if (a > peak) peak = a;
    }
    return peak;
}

}  // namespace pel
