/*
 * Reads a decimal number in two steps: a hand-written grammar check decides whether the whole text
 * is acceptable, then a stream in the classic locale converts it. The float overload goes through
 * the double one and adds its own range check.
 */
#include "platform/core/number_text.h"

#include <cctype>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>

namespace pel {

namespace {
bool Digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Index past the digits from `i`.
size_t Digits(std::string_view t, size_t i) {
    while (i < t.size() && Digit(t[i])) ++i;
    return i;
}

bool WellFormed(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    const size_t whole = Digits(t, i);
    // Digits on both sides of the point count together, so "5." and ".5" pass while "-." ends with
    // 0 and fails.
    size_t digits = whole - i;
    i = whole;
    if (i < t.size() && t[i] == '.') {
        const size_t fraction = Digits(t, i + 1);
        digits += fraction - (i + 1);
        i = fraction;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t e = i + 1;
        if (e < t.size() && (t[e] == '-' || t[e] == '+')) ++e;
        const size_t end = Digits(t, e);
        if (end == e) return false;
        i = end;
    }
    return i == t.size();
}
}  // namespace

bool ParseDecimal(std::string_view text, double& out) {
    if (!WellFormed(text)) return false;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double v = 0.0;
    in >> v;
    if (in.fail() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseDecimal(std::string_view text, float& out) {
    double v = 0.0;
    // The range is checked before the cast, since converting a double beyond the largest finite
    // float is undefined.
    if (!ParseDecimal(text, v) || std::fabs(v) > 3.4028234663852886e38) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace pel
