#pragma once
// One undo step of Vado Vo: every tube's balls, bottom first, as they were before a move.
// `balls[i]` belongs to the controller's `tubes[i]`; the references are the very ball entities
// the tubes hold, so restoring a snapshot only hands the lists back and re-seats the balls.

#include <vector>

#include "platform/core/object.h"

namespace pel {

class SortItBall;

struct SortItUndo {
    std::vector<std::vector<Ref<SortItBall>>> balls;
};

}  // namespace pel
