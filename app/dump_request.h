#pragma once
// A scene dump while the program runs: on a desktop, the signal SIGUSR1 asks for one, and the
// frame loop writes the `--dump-scene` file at the end of the frame it arrives in (then again at
// exit). Tests of the real window read the game's state this way while it plays.

#include <string>

namespace pel {

class Engine;

// Installs the signal handler (where the platform has the signal).
void WatchDumpRequests();
// True once for each request that arrived since the last call.
bool TakeDumpRequest();
// Writes the dump to `path` whole or not at all (a reader never sees half a file).
bool WriteSceneDumpWhole(Engine& engine, const std::string& path);

}  // namespace pel
