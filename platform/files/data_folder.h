#pragma once
// The per-user folder of prefs.db, consent.db, analytics.jsonl and pelmorix.log when the
// command line gives no --data-dir: SDL's per-user folder of the app (SDL_GetPrefPath). On
// Linux that is $XDG_DATA_HOME/Pelmorix, else ~/.local/share/Pelmorix (where the program has
// always kept its data); on Android the app's internal storage; in a browser build a folder of
// its stored file system. With neither HOME nor XDG_DATA_HOME set, the home folder comes from
// the user database; without one either, a folder in the temporary directory is used, and
// `warning` says that what is stored there may not last (the file layer logs nothing itself).

#include <string>

namespace pel {

// The folder, without a trailing '/'. SDL's folder is made when missing; the others are made
// by whoever writes there first.
std::string DefaultDataFolder(std::string* warning = nullptr);
// The folder below a home folder: HOME/.local/share/Pelmorix.
std::string DataFolderInHome(const std::string& home);

}  // namespace pel
