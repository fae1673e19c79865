/*
 * Copies the text byte by byte and turns control bytes into visible escapes; bytes from 0x80 up
 * pass unchanged, so UTF-8 stays intact.
 */
#include "platform/core/escape.h"

namespace pel {

std::string EscapeControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Where char is signed, bytes above 0x7f would otherwise compare as negative and be
        // escaped.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7f) {
            out += ch;
            continue;
        }
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
        }
    }
    return out;
}

}  // namespace pel
