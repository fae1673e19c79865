#pragma once
// The platform log: "[info] TEXT" and "[error] TEXT" lines to standard error and to
// pelmorix.log in the data directory. Tests capture the lines.

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace pel {

namespace Log {
void Info(std::string_view text);
void Error(std::string_view text);
template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) { Info(std::string_view(fmt::format(f, std::forward<A>(a)...))); }
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) { Error(std::string_view(fmt::format(f, std::forward<A>(a)...))); }

// Sends lines to `dataDir`/pelmorix.log as well (call again to move the file).
void OpenFile(const std::string& dataDir);
void CloseFile();
// Quiet standard error (tests) or not.
void SetStderr(bool on);

// Captured lines as "[info] TEXT" / "[error] TEXT", kept while capture is on.
void StartCapture();
void StopCapture();
const std::vector<std::string>& Captured();
bool CapturedContains(std::string_view fragment);
}  // namespace Log

}  // namespace pel
