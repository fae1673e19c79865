#pragma once
// A sound clip: 44100 Hz stereo signed 16-bit PCM, interleaved (left, right). Clips are made
// in code (see synth.h and sound_library.h), never loaded from files, and shared between the
// sources that play them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pel {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    AudioClip() = default;
    // `samples` holds frames of kChannels interleaved values; a trailing odd value is dropped.
    AudioClip(std::string name, std::vector<int16_t> samples);

    const std::string& Name() const { return name_; }
    // Interleaved left/right samples.
    const std::vector<int16_t>& Samples() const { return samples_; }
    // Number of stereo frames.
    size_t FrameCount() const { return samples_.size() / kChannels; }
    // Length in seconds.
    float Length() const { return static_cast<float>(LengthSeconds()); }
    double LengthSeconds() const { return static_cast<double>(FrameCount()) / kSampleRate; }
    // Largest absolute sample value (32767 is full scale).
    int Peak() const;

private:
    std::string name_;
    std::vector<int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace pel
