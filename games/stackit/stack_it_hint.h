#pragma once
// The "tap to drop" line under the tower: shown until the first block is placed.

#include "games/stackit/stack_it.h"
#include "platform/core/component.h"

namespace pel {

class StackItHint : public Component {
public:
    Ref<StackIt> game;  // set by the scene

    void LateTick() override;
};

}  // namespace pel
