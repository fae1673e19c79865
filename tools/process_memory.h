#pragma once
// The process's own memory figures, for the reliability runs: resident set now and at its peak
// (Linux /proc/self/status VmRSS and VmHWM), and the bytes the allocator has handed out and not
// taken back (the sanitizer allocator's count in sanitizer builds, glibc's otherwise).

#include <cstdint>

namespace pel {

struct ProcessMemory {
    int64_t residentKb = 0;   // VmRSS; 0 where unknown
    int64_t peakKb = 0;       // VmHWM; 0 where unknown
    int64_t heapBytes = 0;    // in use by the program; 0 where unknown
};

ProcessMemory ReadProcessMemory();

// Hands memory the allocator holds free (caches of finished threads, trimmed heap tops) back to
// the system, so a reading of the resident set shows what the program keeps rather than how its
// allocator happened to spread the last frames over threads.
void ReleaseCachedMemory();

}  // namespace pel
