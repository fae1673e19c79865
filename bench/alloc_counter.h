#pragma once
// Counts heap allocations in a benchmark binary: include once per binary (it replaces the
// global operator new) and read AllocCount() around the code under test.

#include <atomic>
#include <cstdlib>
#include <new>

namespace pel::bench {
inline std::atomic<uint64_t> allocations{0};
inline uint64_t AllocCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace pel::bench

// GCC cannot see that every operator new here takes its memory from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    pel::bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
