/*
 * Decides per build whether the process may stop without cleanup, and flushes C streams first
 * since _Exit may not.
 */
#include "platform/core/process_end.h"

#include <cstdio>
#include <cstdlib>

namespace pel {

bool CanEndAtOnce() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || defined(__SANITIZE_ADDRESS__) || \
    defined(__SANITIZE_THREAD__)
    return false;
#else
    return true;
#endif
}

void EndAtOnce(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace pel
