#pragma once
// SDL_image and SDL_mixer are not linked into the program: they and the many codec libraries
// they pull in (a good part of a start-up's library loading) are opened at run time, on a
// worker thread started at the top of the program, so the loading goes on while the window
// opens. The few functions of theirs the backend calls are defined in sdl_addon_libs.cpp and
// forward to the opened library, waiting for it at their first call; when a library cannot
// be opened they fail the way the library reports errors (SDL_GetError tells why).

namespace pel {

// Starts opening SDL_image, and SDL_mixer too when `audio`, on a worker thread. Calls after
// the first, or after a library was needed already, do nothing.
void StartLoadingSdlAddOns(bool audio);

}  // namespace pel
