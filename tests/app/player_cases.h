#pragma once
// What a player meets with the mouse and the keys, as cases that run the same way on the engine
// in the test (tests/app/player_headless_test.cpp) and in the real window with real X events
// (tests/app/player_window_test.cpp): a press has one receiver, a press that loads a scene does
// nothing in it, and game clocks stand still under an advert.

#include <functional>
#include <string>
#include <vector>

#include "tests/support/player.h"

namespace pel::test {

struct PlayerCase {
    std::string name;
    std::vector<std::string> args;  // the program's options for the run
    std::function<void(Player&)> play;
};

const std::vector<PlayerCase>& PlayerCases();

void PrintTo(const PlayerCase& c, std::ostream* os);

}  // namespace pel::test
