#pragma once
// Named layers. An entity's layer (Entity::Layer, 0 to 31) is the category its colliders carry;
// physics queries and collision filters take a mask with one bit per layer. The names are the
// project's own table (layers.cpp); add a line there when a game needs a new named layer.
//
//     uint32_t mask = ~Layers::Mask({"Player"});   // every layer but "Player"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace pel {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr uint32_t kAll = 0xffffffffu;

    // The layer with this name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer ("" for an unnamed layer or one outside 0 to 31).
    static std::string_view LayerToName(int layer);
    // Bit of one layer (0 outside 0 to 31).
    static constexpr uint32_t Bit(int layer) {
        return layer >= 0 && layer < kCount ? (1u << layer) : 0u;
    }
    // Bits of the named layers; unknown names add nothing.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
};

}  // namespace pel
