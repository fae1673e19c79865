/*
 * Finds the folder the assets lie in, turns asset paths into readable file paths, and loads whole
 * files into memory. The folder is searched for once, by probing for a marker file, and the
 * outcome (a folder, or a text saying where it looked) is shared by later lookups. File contents
 * are either mapped or copied into a buffer; where mapping is compiled in and fails, opening falls
 * back to the copy.
 */
#include "platform/files/asset_files.h"

#include <SDL.h>

#include <vector>

// Mapped files on the desktop; a browser's packed files and an Android package are read.
#if (defined(__linux__) || defined(__APPLE__)) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define PELMORIX_MAPS_FILES 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#define PELMORIX_MAPS_FILES 0
#endif

namespace pel {

namespace {
// Every build has it: where it is, the rest of the assets are.
constexpr const char* kMarker = "fonts/DejaVuSans.ttf";

bool Readable(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

bool IsAbsolute(std::string_view path) {
    // Backslashes and drive letters count on every platform. "C:/a" is absolute, while "C:a" is
    // not and gets joined to the asset folder; the size test guards path[2].
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
           (path.size() > 2 && path[1] == ':' && (path[2] == '/' || path[2] == '\\'));
}

struct Found {
    std::string folder, problem;
};

Found FindAssetFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};  // Android: relative paths are the package's assets
    const std::string dir = base;
    SDL_free(base);
    const std::vector<std::string> candidates{dir + "assets/", dir + "../share/pelmorix/assets/"};
    for (const std::string& c : candidates)
        if (Readable(c + kMarker)) return {c, {}};
    return {{}, "neither " + candidates[0] + " nor " + candidates[1] + " holds " + kMarker};
}

const Found& Search() {
    // Initialised on the first call, even with several threads calling, and never searched again,
    // so the references handed out below stay valid.
    static const Found found = FindAssetFolder();
    return found;
}
}  // namespace

const std::string& AssetFolder() { return Search().folder; }

const std::string& AssetFolderProblem() { return Search().problem; }

std::string ResolveAssetPath(std::string_view assetPath) {
    if (assetPath.empty()) return {};
    std::string path = IsAbsolute(assetPath) ? std::string(assetPath) : AssetFolder() + std::string(assetPath);
    // An empty result means the file could not be opened for reading, not only that the name was
    // empty.
    return Readable(path) ? path : std::string();
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* error) {
    bytes.clear();
    SDL_RWops* rw = path.empty() ? nullptr : SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        if (error) *error = path.empty() ? "no file named" : SDL_GetError();
        return false;
    }
    const Sint64 size = SDL_RWsize(rw);
    bool ok = true;
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        ok = SDL_RWread(rw, bytes.data(), 1, bytes.size()) == bytes.size();
    } else {
        // Size unknown (a stream): read until the end.
        char chunk[16384];
        while (size_t n = SDL_RWread(rw, chunk, 1, sizeof chunk)) bytes.append(chunk, n);
    }
    // Taken before the close, which may set an SDL error of its own.
    if (!ok && error) *error = SDL_GetError();
    SDL_RWclose(rw);
    if (!ok) bytes.clear();
    return ok;
}

FileBytes::~FileBytes() { Close(); }

void FileBytes::Close() {
#if PELMORIX_MAPS_FILES
    if (mapped_) munmap(mapped_, mappedSize_);
#endif
    mapped_ = nullptr;
    mappedSize_ = 0;
    read_.clear();
}

bool FileBytes::Open(const std::string& path, std::string* error) {
    // Releases the previous contents first, so pointers into them end here even if this open
    // fails.
    Close();
#if PELMORIX_MAPS_FILES
    if (!path.empty()) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st{};
        // mmap refuses a length of zero, so empty files go to the plain read, as do pipes and
        // devices.
        if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                mapped_ = p;
                mappedSize_ = static_cast<size_t>(st.st_size);
            }
        }
        if (fd >= 0) close(fd);  // the mapping stays
        if (mapped_) return true;
    }
#endif
    return ReadFileBytes(path, read_, error);
}

}  // namespace pel
