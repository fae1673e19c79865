#include "platform/audio/clip_resampler.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sample_rounding.h"

namespace pel {

ClipResampler::ClipResampler(const AudioClip& clip, double pitch, bool loop, int outRate)
    : clip_(&clip), step_(pitch * clip.SampleRate() / outRate), loop_(loop) {
    const size_t frames = clip.FrameCount();
    outFrames_ = frames == 0 ? 0 : std::max<size_t>(1, static_cast<size_t>(static_cast<double>(frames) / step_));
}

namespace {

// Half of a + b, halves away from zero: RoundSample(a * 0.5 + b * 0.5), which is exact in
// doubles, in integers.
inline int16_t HalfWay(int32_t a, int32_t b) {
    const int32_t sum = a + b;
    return static_cast<int16_t>(sum / 2 + sum % 2);
}

}  // namespace

void ClipResampler::Read(size_t first, size_t count, int16_t* out) const {
    const std::vector<int16_t>& in = clip_->Samples();
    const size_t channels = static_cast<size_t>(clip_->Channels());
    const size_t frames = clip_->FrameCount();
    if (step_ == 0.5 && channels == 1) {
        // Music kept at half the device's rate in one channel (the mixer's thread reads it every
        // buffer): an even frame is a sample of the clip, an odd one lies half way to the next,
        // the same values as the interpolation below gives them.
        for (size_t i = first; i < first + count; ++i, out += 2) {
            const size_t a = std::min(i / 2, frames - 1);
            if ((i & 1) == 0) {
                out[0] = out[1] = in[a];
                continue;
            }
            const size_t b = a + 1 < frames ? a + 1 : (loop_ ? 0 : frames - 1);
            out[0] = out[1] = HalfWay(in[a], in[b]);
        }
        return;
    }
    for (size_t i = first; i < first + count; ++i, out += 2) {
        const double pos = static_cast<double>(i) * step_;
        const size_t a = std::min(static_cast<size_t>(pos), frames - 1);
        const size_t b = a + 1 < frames ? a + 1 : (loop_ ? 0 : frames - 1);
        const double f = pos - static_cast<double>(a);
        if (channels == 1) {  // one value for both sides, worked out once
            out[0] = out[1] = static_cast<int16_t>(RoundSample(in[a] * (1.0 - f) + in[b] * f));
            continue;
        }
        for (size_t c = 0; c < 2; ++c) {
            const size_t from = std::min(c, channels - 1);
            const double v = in[channels * a + from] * (1.0 - f) + in[channels * b + from] * f;
            out[c] = static_cast<int16_t>(RoundSample(v));
        }
    }
}

void ClipResampler::Next(size_t count, int16_t* out) {
    while (count > 0) {
        if (next_ >= outFrames_) {
            if (!loop_ || outFrames_ == 0) {
                std::fill(out, out + 2 * count, int16_t{0});
                return;
            }
            next_ = 0;
        }
        const size_t n = std::min(count, outFrames_ - next_);
        Read(next_, n, out);
        next_ += n;
        out += 2 * n;
        count -= n;
    }
}

void ClipResampler::Skip(size_t count) {
    if (outFrames_ == 0) return;
    if (loop_) next_ = (next_ % outFrames_ + count % outFrames_) % outFrames_;
    else next_ = std::min(outFrames_, next_ + count);
}

std::vector<int16_t> ClipResampler::Whole() const {
    std::vector<int16_t> out(outFrames_ * 2);
    if (outFrames_ > 0) Read(0, outFrames_, out.data());
    return out;
}

}  // namespace pel
