#pragma once
// What the program's tools (tools/: the soak, the thrash, the galleries) add to it, through
// hooks app/ owns: the unlisted tool scenes joined to the build list, and the reliability runs
// the runner hands --soak and --thrash to. tools/ fills them before main() (tools/tool_hooks.cpp,
// in every program and test that links the tools), so app/ never includes tools/.

#include <functional>
#include <vector>

#include "app/app_options.h"
#include "platform/core/scene.h"

namespace pel {

struct ToolHooks {
    std::vector<SceneInfo> scenes;  // unlisted scenes added after the games (the galleries)
    std::function<int(const AppOptions&)> soak;    // --soak
    std::function<int(const AppOptions&)> thrash;  // --thrash
};

// The hooks of this program.
ToolHooks& Tools();

}  // namespace pel
