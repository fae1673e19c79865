#pragma once
// Numbers read from text (input scripts, command-line spans) the same on every platform: a
// decimal number as std::from_chars reads it, without needing a C++ library that has the
// floating-point std::from_chars (Android's and the browser's do not all have it) and without
// the C library's locale.

#include <string_view>

namespace pel {

// The whole of `text` is an optional '-', digits with an optional '.' and fraction (at least
// one digit in all) and an optional exponent ("e-3"); nothing before or after, no '+', no
// "inf" or "nan". False (and `out` unchanged) otherwise or when it does not fit a double.
bool ParseDecimal(std::string_view text, double& out);
bool ParseDecimal(std::string_view text, float& out);

}  // namespace pel
