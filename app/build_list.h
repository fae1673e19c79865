#pragma once
#include "platform/core/scene.h"

namespace pel {
// Every scene of the product: the build list (index, name, path, builder) and the unlisted
// scenes reachable with --scene only.
BuildList MakeBuildList();
}  // namespace pel
