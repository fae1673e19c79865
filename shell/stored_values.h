#pragma once
// Reading stored values that a damaged or tampered store might hold out of range: a value
// outside the range a game can ever write reads as the default.

#include <cstdint>
#include <string_view>

namespace pel {

class Prefs;

// A best score, a level or a count: negative values read as `defaultValue`.
int32_t ReadStoredCount(const Prefs& prefs, std::string_view key, int32_t defaultValue = 0);
// A value that must lie in [min, max]; anything else reads as `defaultValue`.
int32_t ReadStoredInRange(const Prefs& prefs, std::string_view key, int32_t min, int32_t max, int32_t defaultValue);

}  // namespace pel
