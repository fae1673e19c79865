/*
 * Takes one reading of the process's memory from the kernel's status text and the allocator's own
 * counters, and hands the allocator's free memory back on request.
 */
#include "tools/process_memory.h"

#include "platform/core/memory_release.h"
#include "platform/core/worker_pool.h"

#include <cstdio>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Weak symbols have a null address when no sanitizer runtime is linked, so the tests below pick
// the allocator at run time.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

namespace pel {

ProcessMemory ReadProcessMemory() {
    ProcessMemory m;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            long long kb = 0;
            if (std::sscanf(line, "VmRSS: %lld kB", &kb) == 1) m.residentKb = kb;
            else if (std::sscanf(line, "VmHWM: %lld kB", &kb) == 1) m.peakKb = kb;
        }
        std::fclose(f);
    }
    if (__sanitizer_get_current_allocated_bytes) {
        m.heapBytes = static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
    } else {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
        // uordblks leaves out blocks served by mmap, so hblkhd is added to count large allocations
        // too.
        struct mallinfo2 mi = mallinfo2();
        m.heapBytes = static_cast<int64_t>(mi.uordblks + mi.hblkhd);
#endif
    }
    return m;
}

void ReleaseCachedMemory() {
    // Threads go first, so that what their caches held can be released by the two calls after it.
    WorkerPool::Shared().ReplaceThreads();
    if (__sanitizer_purge_allocator) __sanitizer_purge_allocator();
    ReturnFreeMemory();
}

}  // namespace pel
