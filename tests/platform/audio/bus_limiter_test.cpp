// The last stage of the mix: the level given back, peaks held below -1 dBFS, quiet passages
// untouched.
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

}  // namespace
}  // namespace pel::test
