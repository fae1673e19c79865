#pragma once
// The program's own files (SVG art, fonts) and reading files, through SDL's file functions:
// the same calls read a folder on the desktop, the assets inside an Android package and the
// packed file system of a browser build. No path of the build machine is compiled in.
//
// The asset folder is found once, from the program's own folder (SDL_GetBasePath): `assets/`
// beside the program (a build tree, where the configure step links it to the sources' assets),
// else `../share/pelmorix/assets/` (an installed program: PREFIX/bin and PREFIX/share, so a
// moved install folder still works). Where there is no program folder (Android) or neither
// holds the assets, asset paths are read as they are, relative: on Android that is the
// package's assets (pack the contents of assets/ there); elsewhere AssetFolderProblem() says
// where the assets were looked for (the program logs it at start). The file layer logs nothing
// itself: it sits below the engine's log.
//
//     std::string svg;
//     if (ReadFileBytes(ResolveAssetPath("lumberman/trunk.svg"), svg)) ...

#include <cstddef>
#include <string>
#include <string_view>

namespace pel {

// The folder asset paths are read from, ending in '/' (empty: paths are read as they are).
const std::string& AssetFolder();
// Empty when the asset folder was found (or there is no program folder to look in); else
// where it was looked for.
const std::string& AssetFolderProblem();
// The path to read asset `assetPath` ("lumberman/trunk.svg") from, or empty when it is not
// there. An absolute path is taken as it is (tests read files of their own).
std::string ResolveAssetPath(std::string_view assetPath);
// Reads a whole file (an asset path from ResolveAssetPath, or any other). False, with
// `bytes` empty, when it cannot be opened or read; `error` then says why.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* error = nullptr);

// A whole file's bytes, read-only, for as long as the object lives. On the desktop the file
// is mapped into memory: only the pages read are resident, and they are the system's file
// cache (a font of 0.7 MB costs the glyphs and tables used); elsewhere (a browser's packed
// files, an Android package) it is read like ReadFileBytes.
class FileBytes {
public:
    FileBytes() = default;
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // False, with the bytes empty, when the file cannot be opened or read; `error` says why.
    bool Open(const std::string& path, std::string* error = nullptr);
    const char* Data() const { return mapped_ ? static_cast<const char*>(mapped_) : read_.data(); }
    size_t Size() const { return mapped_ ? mappedSize_ : read_.size(); }
    bool Empty() const { return Size() == 0; }
    // Whether the bytes are a mapping of the file (not a copy).
    bool Mapped() const { return mapped_ != nullptr; }

private:
    void Close();
    void* mapped_ = nullptr;
    size_t mappedSize_ = 0;
    std::string read_;
};

}  // namespace pel
