// Threads share a few malloc heaps instead of one each: sixteen threads allocating at once
// add no heaps past kMallocArenas (each heap keeps its own free pages resident).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/memory_release.h"

namespace pel::test {
namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// The heaps the C library has made so far (main heap included), from malloc_info's report.
int MallocHeaps() {
    char* text = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&text, &size);
    malloc_info(0, f);
    std::fclose(f);
    int heaps = 0;
    for (const char* p = text; (p = std::strstr(p, "<heap nr=")) != nullptr; ++p) ++heaps;
    std::free(text);
    return heaps;
}
#endif

TEST(MemoryRelease, ThreadsShareAFewMallocHeaps) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the C library's own allocator is not the one in use";
#else
    KeepLargeBlocksSeparate();
    const int before = MallocHeaps();
    constexpr int kThreads = 16;
    std::latch allocated(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            std::vector<std::string> held(64, std::string(200, 'x'));  // from this thread's heap
            allocated.arrive_and_wait();  // all alive at once: none can take over another's heap
        });
    for (std::thread& t : threads) t.join();
    EXPECT_LE(MallocHeaps(), std::max(before, kMallocArenas));
#endif
}

}  // namespace
}  // namespace pel::test
