#include "platform/files/data_folder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <pwd.h>
#include <unistd.h>
#define PELMORIX_DESKTOP_UNIX 1
#endif

namespace pel {

namespace {
constexpr const char* kApp = "Pelmorix";

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

// SDL's per-user folder of the app, or empty (with `why`).
std::string PrefPath(std::string& why) {
    // No organisation: on Linux the folder is $XDG_DATA_HOME/Pelmorix, as it always was.
    char* pref = SDL_GetPrefPath("", kApp);
    if (!pref) {
        why = SDL_GetError();
        return {};
    }
    std::string folder = WithoutTrailingSlash(pref);
    SDL_free(pref);
    return folder;
}

#ifdef PELMORIX_DESKTOP_UNIX
const char* NonEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// The user's home folder from the user database, or empty.
std::string HomeFromUserDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(static_cast<size_t>(size > 0 ? size : 16384), '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}
#endif

std::string TemporaryFolder(const std::string& why, std::string* warning) {
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    std::string folder = WithoutTrailingSlash((ec ? std::filesystem::path(".") : temp).string());
#ifdef PELMORIX_DESKTOP_UNIX
    folder += "/pelmorix-" + std::to_string(getuid());
#else
    folder += "/pelmorix";
#endif
    if (warning) *warning = "no per-user data folder (" + why + "); keeping data in " + folder +
                            ", which may not last: give --data-dir";
    return folder;
}
}  // namespace

std::string DataFolderInHome(const std::string& home) {
    return WithoutTrailingSlash(home) + "/.local/share/" + kApp;
}

std::string DefaultDataFolder(std::string* warning) {
    std::string why;
#ifdef PELMORIX_DESKTOP_UNIX
    // SDL would take an empty XDG_DATA_HOME or HOME for a folder (the root); as the XDG rules
    // say, an empty one counts as unset.
    const char* xdg = NonEmpty("XDG_DATA_HOME");
    const char* home = NonEmpty("HOME");
    if (xdg || (home && !std::getenv("XDG_DATA_HOME"))) {
        if (std::string folder = PrefPath(why); !folder.empty()) return folder;
    } else if (home) {
        return DataFolderInHome(home);
    } else {
        why = "neither XDG_DATA_HOME nor HOME is set";
    }
    if (std::string user = HomeFromUserDatabase(); !user.empty()) return DataFolderInHome(user);
#else
    if (std::string folder = PrefPath(why); !folder.empty()) return folder;
#endif
    return TemporaryFolder(why, warning);
}

}  // namespace pel
