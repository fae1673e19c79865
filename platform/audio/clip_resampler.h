#pragma once
// A clip brought to another sample rate and to stereo by linear interpolation, `pitch` times
// faster, read a piece at a time: music is kept at its own rate in one channel (a quarter of
// the bytes) and the sound device reads it through this, a mixing block at a time, instead of
// holding a converted copy. The frames read in pieces are exactly the frames of the whole
// conversion (Whole), whatever the pieces' lengths. A looping clip interpolates across its end
// into its start, so the loop stays smooth, and reading runs on round the loop.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace pel {

class ClipResampler {
public:
    ClipResampler() = default;
    ClipResampler(const AudioClip& clip, double pitch, bool loop, int outRate);

    // Frames of the converted clip (one round of a loop); 0 for an empty clip.
    size_t Frames() const { return outFrames_; }
    // Writes `count` stereo frames from frame `first` on (first + count <= Frames()).
    void Read(size_t first, size_t count, int16_t* out) const;
    // Writes the next `count` stereo frames, round the loop (silence past the end of a clip
    // that does not loop).
    void Next(size_t count, int16_t* out);
    size_t Position() const { return next_; }
    // Moves on by `count` frames without writing them, as Next would (round the loop; to the
    // end of a clip that does not loop).
    void Skip(size_t count);

    // The whole converted clip, interleaved left and right.
    std::vector<int16_t> Whole() const;

private:
    const AudioClip* clip_ = nullptr;
    double step_ = 1.0;
    size_t outFrames_ = 0;
    size_t next_ = 0;
    bool loop_ = false;
};

}  // namespace pel
