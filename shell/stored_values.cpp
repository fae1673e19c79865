/*
 * Reads an integer from Prefs and replaces an out-of-range one with the default instead of
 * clamping it: for the range 1 to 5, a stored 9 gives defaultValue.
 */
#include "shell/stored_values.h"

#include "platform/core/prefs.h"

namespace pel {

int32_t ReadStoredCount(const Prefs& prefs, std::string_view key, int32_t defaultValue) {
    int32_t v = prefs.GetInt(key, defaultValue);
    return v < 0 ? defaultValue : v;
}

int32_t ReadStoredInRange(const Prefs& prefs, std::string_view key, int32_t min, int32_t max, int32_t defaultValue) {
    int32_t v = prefs.GetInt(key, defaultValue);
    return v < min || v > max ? defaultValue : v;
}

}  // namespace pel
