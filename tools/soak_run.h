#pragma once
// The reliability runs of the program (docs/reliability.md).
//   --soak SECONDS_OR_FRAMES: every scene of the build list, in seeded random order and
//       revisited while frames are left, played by the seeded random player (soak_player.h);
//       after every frame: no exception escaped, the frame finished (in time and counted), the
//       scene and time scale are sane, and the preference store still opens. One summary line;
//       any failure names the seed and frame and prints the command that replays it.
//   --thrash ROUNDS: every scene loaded in turn ROUNDS times; the resident memory after the
//       last round must be within --thrash-limit per cent of the first round's.

#include "app/app_options.h"

namespace pel {

int RunSoak(const AppOptions& options);
int RunThrash(const AppOptions& options);

}  // namespace pel
