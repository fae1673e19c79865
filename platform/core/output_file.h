#pragma once
// Output files the program is asked for (a screenshot, a scene dump): written whole or not at
// all. The bytes go to a temporary name beside the file and are renamed over it only once every
// write and the close succeeded, so a full disk or a failing device never leaves a truncated
// file where a complete one was expected. A target that is there and is not a regular file (a
// device such as /dev/stdout, a pipe) is written in place, every write checked.

#include <string>
#include <string_view>

namespace pel {

// False with `error` (the system's reason) when the file could not be written whole.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace pel
