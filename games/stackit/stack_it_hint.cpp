/*
 * Switches its entity off once a block is stacked, or when the game or its current block is gone.
 */
#include "games/stackit/stack_it_hint.h"

namespace pel {

void StackItHint::LateTick() {
    if (!game || game->_blocksStacked > 0 || !game->_currentBlock) GetEntity().SetActive(false);
}

}  // namespace pel
