#pragma once
// Per-renderer colour overrides on named material colour properties ("_Color"). One object
// can be filled once and handed to many renderers: SetPropertyBlock copies its values.
//
//     ColorOverride block;
//     block.SetColor("_Color", {1, 0.4f, 0.2f, 1});
//     for (auto* r : renderers) r->SetPropertyBlock(block);

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace pel {

class ColorOverride {
public:
    static constexpr std::string_view kColor = "_Color";

    void SetColor(std::string_view property, glm::vec4 color);
    bool HasColor(std::string_view property) const;
    // The override, or `fallback` when the property is not set.
    glm::vec4 GetColor(std::string_view property, glm::vec4 fallback = glm::vec4(1.f)) const;
    void Clear() { colors_.clear(); }
    bool Empty() const { return colors_.empty(); }

private:
    std::vector<std::pair<std::string, glm::vec4>> colors_;
};

}  // namespace pel
