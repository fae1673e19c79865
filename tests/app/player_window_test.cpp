// The player's cases (tests/app/player_cases.h) in the real 540 x 960 window: the program on
// an X server of its own, driven by real X mouse and key events (XTest through xdotool), its
// state read from the scene dumps it writes on request and at exit. Each case also ends with a
// clean quit and nothing from the sanitizers.
#include <gtest/gtest.h>

#include "tests/app/player_cases.h"
#include "tests/support/window_player.h"

namespace pel::test {
namespace {

class PlayerWindow : public ::testing::TestWithParam<PlayerCase> {};

TEST_P(PlayerWindow, Plays) {
    std::string why;
    if (!WindowTestsPossible(why)) GTEST_SKIP() << why;
    const PlayerCase& c = GetParam();
    WindowPlayer player;
    std::string error;
    ASSERT_TRUE(player.Start(c.args, error)) << error;
    c.play(player);
    EXPECT_EQ(player.Quit(), 0) << player.Stderr();
    const std::string err = player.Stderr();
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
    EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerWindow, ::testing::ValuesIn(PlayerCases()),
                         [](const ::testing::TestParamInfo<PlayerCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pel::test
