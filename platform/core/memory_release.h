#pragma once
// How freed memory goes back to the system. Pixel buffers (textures, rasterised art, frames)
// are large and come and go with scenes; with the C library's default policy they end up
// inside the heap once a few were freed, where a later free leaves the pages resident.

namespace pel {

// Large blocks (1 MB and up) get their own mappings, so freeing one returns it at once; and
// the threads share at most kMallocArenas heaps (by default the C library gives every thread
// that allocates a heap of its own, up to eight per core, each keeping its free pages).
// Called at the program's start, before the worker threads allocate, and when the drawing
// backend starts; a no-op where the C library has no such knobs.
void KeepLargeBlocksSeparate();
constexpr int kMallocArenas = 2;
// Hands the free pages inside the heap back to the system (after a scene's art was freed).
void ReturnFreeMemory();

}  // namespace pel
