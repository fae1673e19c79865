/*
 * Looks layers up by name or number in one fixed table and builds masks from that lookup.
 */
#include "platform/core/layers.h"

#include <array>

namespace pel {

namespace {
// The project's layer names by number.
constexpr std::array<std::string_view, Layers::kCount> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Player",
};
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Table slots past the last listed name are empty strings, so an empty name would otherwise
    // match one.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return kNames[static_cast<size_t>(layer)];
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // {"Water", "UI"} sets bits 4 and 5, giving 0x30.
    for (std::string_view n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

}  // namespace pel
