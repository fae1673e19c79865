#pragma once
// Every game listed in games/CMakeLists.txt, by its record (shell/game_record.h). The
// definition is generated at configure time (build dir, generated/game_records.cpp).

#include <vector>

#include "shell/game_record.h"

namespace pel {

// In scene-index order.
const std::vector<GameRecord>& GameRecords();

}  // namespace pel
