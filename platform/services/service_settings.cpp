/*
 * Translates ad network modes to and from their command-line words through one shared table, so a
 * new mode needs a single new row for both directions.
 */
#include "platform/services/service_settings.h"

namespace pel {

namespace {
struct ModeText {
    AdNetworkMode mode;
    const char* text;
};
constexpr ModeText kModes[] = {
    {AdNetworkMode::Fill, "fill"},         {AdNetworkMode::NoFill, "nofill"},
    {AdNetworkMode::FailInit, "fail-init"}, {AdNetworkMode::FailLoad, "fail-load"},
    {AdNetworkMode::FailShow, "fail-show"},
};
}  // namespace

// The match is exact and case-sensitive; on unknown text `out` keeps its old value.
bool ParseAdNetworkMode(std::string_view text, AdNetworkMode& out) {
    for (const auto& m : kModes)
        if (text == m.text) {
            out = m.mode;
            return true;
        }
    return false;
}

const char* ModeName(AdNetworkMode mode) {
    for (const auto& m : kModes)
        if (m.mode == mode) return m.text;
    return "fill";
}

}  // namespace pel
