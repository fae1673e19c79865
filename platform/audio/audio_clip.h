#pragma once
// A sound clip: signed 16-bit PCM, interleaved by channel. Sound effects are 44100 Hz stereo
// (left, right); music is kept at 22050 Hz in one channel, a quarter of the bytes, and the
// sound device brings it to its own format when it plays it. Clips are made in code (see
// synth.h and sound_library.h), never loaded from files, and shared between the sources that
// play them.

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
    // `samples` holds frames of `channels` interleaved values (1 or 2); a trailing partial
    // frame is dropped.
    AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate = kSampleRate, int channels = kChannels);

    const std::string& Name() const { return name_; }
    // Interleaved samples (left, right for stereo).
    const std::vector<int16_t>& Samples() const { return samples_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    // Number of frames (one sample per channel each).
    size_t FrameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
    // Length in seconds.
    float Length() const { return static_cast<float>(LengthSeconds()); }
    double LengthSeconds() const { return static_cast<double>(FrameCount()) / sampleRate_; }
    // Largest absolute sample value (32767 is full scale).
    int Peak() const;

private:
    std::string name_;
    std::vector<int16_t> samples_;
    int sampleRate_ = kSampleRate;
    int channels_ = kChannels;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace pel
