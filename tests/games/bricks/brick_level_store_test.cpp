// The stored level: read for play, raised on a win.
#include <gtest/gtest.h>

#include <limits>

#include "games/bricks/brick_level_data.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace pel::bricks {
namespace {

class BrickLevelStore : public ::testing::Test {
protected:
    // Capture has to run before a test reads the level, or the info line could not be found later.
    void SetUp() override {
        Log::SetStderr(false);
        Log::StartCapture();
        prefs.Open("");
    }
    // Log's state is static and outlives the fixture, so it is put back for the tests that follow.
    void TearDown() override {
        Log::StopCapture();
        Log::SetStderr(true);
    }
    Prefs prefs;  // in memory
};

TEST_F(BrickLevelStore, FreshStorePlaysLevelZeroAndAWinStoresOne) {
    EXPECT_EQ(ReadBrickLevel(prefs), 0);
    StoreNextBrickLevel(prefs);
    EXPECT_EQ(prefs.GetInt(kBrickLevelKey), 1);
    EXPECT_EQ(ReadBrickLevel(prefs), 1);
}

// The win counts from the level that was played, not from the stored number: -7 is played as 0 and
// becomes 1, not -6.
TEST_F(BrickLevelStore, NegativeLevelPlaysZeroWithAnInfoLineAndWinsToOne) {
    prefs.SetInt(kBrickLevelKey, -7);
    EXPECT_EQ(ReadBrickLevel(prefs), 0);
    EXPECT_TRUE(Log::CapturedContains("[info] BrickBreakerLevel -7 is below 0"));
    StoreNextBrickLevel(prefs);
    EXPECT_EQ(prefs.GetInt(kBrickLevelKey), 1);
}

// Adding 1 to 2147483647 would overflow a 32-bit int, so a win leaves the value as it is.
TEST_F(BrickLevelStore, LargestLevelDoesNotWrapOnAWin) {
    prefs.SetInt(kBrickLevelKey, std::numeric_limits<int32_t>::max());
    StoreNextBrickLevel(prefs);
    EXPECT_EQ(prefs.GetInt(kBrickLevelKey), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace pel::bricks
