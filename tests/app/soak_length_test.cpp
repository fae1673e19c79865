// How --soak reads its length: frames, or a span of the virtual clock.
#include <gtest/gtest.h>

#include "app/soak_length.h"

namespace pel::test {
namespace {

// Checks how a soak length becomes a frame count: a bare number is taken as frames whatever the
// step, while a number with s, m or h is a time span that Frames divides by the step.
TEST(SoakLength, FramesOrSpansAtTheFixedStep) {
    struct Case {
        const char* text;
        double dt;
        int64_t frames;
    };
    for (const Case& c : {Case{"20000", 1.0 / 60, 20000}, Case{"1", 1.0 / 60, 1}, Case{"60s", 1.0 / 60, 3600},
                          Case{"60s", 0.0166667, 3600}, Case{"10m", 1.0 / 60, 36000}, Case{"1h", 1.0 / 60, 216000},
                          Case{"2.5m", 0.02, 7500}, Case{"0.01s", 1.0 / 60, 1}, Case{"90s", 0.5, 180}}) {
        auto length = ParseSoakLength(c.text);
        ASSERT_TRUE(length) << c.text;
        EXPECT_EQ(length->Frames(c.dt), c.frames) << c.text << " at " << c.dt;
    }
}

TEST(SoakLength, RejectsWhatIsNoLength) {
    for (const char* bad : {"", "0", "-5", "0s", "-1m", "+3s", "s", "12x", "1.5", "abc", "10 s", "nans", "infs",
                            "5000000000", "1e300h"})
        EXPECT_FALSE(ParseSoakLength(bad)) << bad;
}

}  // namespace
}  // namespace pel::test
