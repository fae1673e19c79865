// The player's cases (tests/app/player_cases.h) on the engine in the test, with mouse and key
// events as the desktop backend delivers them: fast and exact, next to the same cases in the
// real window.
#include <gtest/gtest.h>

#include "tests/app/player_cases.h"
#include "tests/support/headless_player.h"

namespace pel::test {
namespace {

class PlayerHeadless : public ::testing::TestWithParam<PlayerCase> {};

TEST_P(PlayerHeadless, Plays) {
    const PlayerCase& c = GetParam();
    HeadlessPlayer player(c.args);
    c.play(player);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerHeadless, ::testing::ValuesIn(PlayerCases()),
                         [](const ::testing::TestParamInfo<PlayerCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pel::test
