// The last stage of the mix: the level given back, peaks held below -1 dBFS, quiet passages
// untouched.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/bus_limiter.h"
#include "tests/support/audio_analysis.h"

namespace pel::test {
namespace {

// Stereo frames of a sine at `level` of full scale, as the mixer hands them over.
std::vector<int16_t> Sine(float level, double seconds, double hz = 440.0) {
    const size_t frames = static_cast<size_t>(seconds * 44100);
    std::vector<int16_t> s(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(std::lround(level * 32767.0 * std::sin(2.0 * M_PI * hz * i / 44100.0)));
        s[2 * i] = v;
        s[2 * i + 1] = v;
    }
    return s;
}

TEST(BusLimiter, AQuietMixComesBackAtItsOwnLevel) {
    BusLimiter limiter;
    std::vector<int16_t> in = Sine(0.3f, 0.5), out = in;
    limiter.Process(out.data(), out.size() / 2);
    for (size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out[i], 2 * in[i], 1) << i;
    EXPECT_FLOAT_EQ(limiter.Gain(), 1.f);
}

TEST(BusLimiter, PeaksStayBelowMinusOneDbfsAndTheLevelRecoversAfterThem) {
    BusLimiter limiter;
    // Several loud sounds at once: the mixer's half-level sum near full scale, then a
    // clipped stretch, then a quiet tail.
    std::vector<int16_t> loud = Sine(0.9f, 0.3), clipped = Sine(1.f, 0.1, 97.0), quiet = Sine(0.2f, 0.6);
    for (int16_t& v : clipped) v = v > 0 ? 32767 : -32767;
    std::vector<int16_t> mix = loud;
    mix.insert(mix.end(), clipped.begin(), clipped.end());
    mix.insert(mix.end(), quiet.begin(), quiet.end());
    limiter.Process(mix.data(), mix.size() / 2);
    EXPECT_LT(PeakDbfs(mix), -1.0);
    EXPECT_GT(PeakDbfs(std::vector<int16_t>(mix.begin(), mix.begin() + static_cast<long>(loud.size()))), -1.3)
        << "held at the ceiling, not far below it";
    // 0.5 s after the loud part the quiet tail plays at its own level again.
    const size_t tailStart = mix.size() - static_cast<size_t>(0.1 * 44100) * 2;
    std::vector<int16_t> tail(mix.begin() + static_cast<long>(tailStart), mix.end());
    std::vector<int16_t> expected(quiet.end() - static_cast<long>(tail.size()), quiet.end());
    for (int16_t& v : expected) v = static_cast<int16_t>(2 * v);
    EXPECT_NEAR(PeakDbfs(tail), PeakDbfs(expected), 0.1);
}

// The limiter as a plain loop over every frame, its gain recovering in floats.
std::vector<int16_t> Reference(std::vector<int16_t> s) {
    const float release = 1.f - std::exp(-1.f / (BusLimiter::kReleaseSeconds * 44100.f));
    const float ceiling = BusLimiter::kCeiling * 32767.f;
    float gain = 1.f;
    for (size_t i = 0; i < s.size() / 2; ++i) {
        float l = s[2 * i] * 2.f, r = s[2 * i + 1] * 2.f;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        gain += (1.f - gain) * release;
        if (peak * gain > ceiling) gain = ceiling / peak;
        s[2 * i] = static_cast<int16_t>(std::lround(std::clamp(l * gain, -ceiling, ceiling)));
        s[2 * i + 1] = static_cast<int16_t>(std::lround(std::clamp(r * gain, -ceiling, ceiling)));
    }
    return s;
}

TEST(BusLimiter, AfterABurstTheGainComesBackToRestAndQuietBuffersAreGivenBackWhole) {
    // Quiet music, a loud burst and two quiet seconds, in the mixer's buffers of 1024 frames.
    const std::vector<int16_t> before = Sine(0.3f, 0.3), loud = Sine(1.f, 0.05, 97.0), tail = Sine(0.4f, 2.0, 330.0);
    std::vector<int16_t> mix = before;
    mix.insert(mix.end(), loud.begin(), loud.end());
    mix.insert(mix.end(), tail.begin(), tail.end());
    const std::vector<int16_t> reference = Reference(mix);
    BusLimiter limiter;
    std::vector<int16_t> out = mix;
    for (size_t at = 0; at < out.size(); at += 2048)
        limiter.Process(out.data() + at, std::min<size_t>(1024, (out.size() - at) / 2));
    EXPECT_EQ(limiter.Gain(), 1.f) << "back at rest, not just below it";
    for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(out[i], 2 * before[i]) << "before the burst, sample " << i;
    // The frame-by-frame gain stalls just under 1: a loud sample at most a few steps lower.
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], reference[i], 8) << "sample " << i;
    // The last second of the tail is given back exactly at twice its level.
    for (size_t i = out.size() - 44100 * 2; i < out.size(); ++i)
        ASSERT_EQ(out[i], 2 * mix[i]) << "sample " << i << " after the gain came to rest";
}

}  // namespace
}  // namespace pel::test
