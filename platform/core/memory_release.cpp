#include "platform/core/memory_release.h"

#include <cstdlib>  // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pel {

namespace {
constexpr int kSeparateBlockBytes = 1 << 20;
}

void KeepLargeBlocksSeparate() {
#if defined(__GLIBC__)
    // A fixed threshold also stops the library from raising it after each large free.
    mallopt(M_MMAP_THRESHOLD, kSeparateBlockBytes);
    mallopt(M_ARENA_MAX, kMallocArenas);
#endif
}

void ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace pel
