#pragma once
// How freed memory goes back to the system. Pixel buffers (textures, rasterised art, frames)
// are large and come and go with scenes; with the C library's default policy they end up
// inside the heap once a few were freed, where a later free leaves the pages resident.

namespace pel {

// Large blocks (1 MB and up) get their own mappings, so freeing one returns it at once.
// Called once when the drawing backend starts; a no-op where the C library has no such knob.
void KeepLargeBlocksSeparate();
// Hands the free pages inside the heap back to the system (after a scene's art was freed).
void ReturnFreeMemory();

}  // namespace pel
