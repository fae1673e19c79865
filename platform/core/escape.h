#pragma once
// Text from outside (arguments, script lines, file names) quoted in a message: control bytes
// are written as escapes, so a message stays one readable line and cannot drive the terminal.

#include <string>
#include <string_view>

namespace pel {

// "\n", "\r", "\t" and "\xNN" for the other control bytes and DEL; everything else as it is.
std::string EscapeControls(std::string_view text);

}  // namespace pel
