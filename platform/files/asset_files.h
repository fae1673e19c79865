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

}  // namespace pel
