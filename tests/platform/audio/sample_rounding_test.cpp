// The mixer's inline rounding gives what std::lround gives, halves away from zero, for every
// sample value the mix can hold, in floats and in doubles.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/audio/sample_rounding.h"

namespace pel::test {
namespace {

TEST(SampleRounding, EverySampleTimesAGainRoundsAsTheLibraryRoundsIt) {
    const double gains[] = {0.0, 0.45, 0.5, 1.0 / 3.0, 0.999895, 1.0, 0.0045, 0.123456789};
    for (const double g : gains)
        for (int v = -32768; v <= 32767; ++v) {
            const float f = static_cast<float>(v) * static_cast<float>(g);
            ASSERT_EQ(RoundSample(f), std::lround(f)) << v << " x " << g << " in floats";
            const double d = v * g;
            ASSERT_EQ(RoundSample(d), std::lround(d)) << v << " x " << g << " in doubles";
        }
}

TEST(SampleRounding, HalvesGoAwayFromZeroAndTheNearestBelowThemDoNot) {
    for (const double x : {0.5, -0.5, 2.5, -2.5, 32766.5, -32767.5}) {
        EXPECT_EQ(RoundSample(x), std::lround(x)) << x;
        EXPECT_EQ(RoundSample(static_cast<float>(x)), std::lround(static_cast<float>(x))) << x;
        const double below = std::nextafter(x, 0.0);
        EXPECT_EQ(RoundSample(below), std::lround(below)) << below;
        const float belowF = std::nextafter(static_cast<float>(x), 0.f);
        EXPECT_EQ(RoundSample(belowF), std::lround(belowF)) << belowF;
    }
}

}  // namespace
}  // namespace pel::test
