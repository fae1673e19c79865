/*
 * Keeps one shared ToolHooks, built on first call, even before main().
 */
#include "app/tool_hooks.h"

namespace pel {

ToolHooks& Tools() {
    static ToolHooks hooks;
    return hooks;
}

}  // namespace pel
