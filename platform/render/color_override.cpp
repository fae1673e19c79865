/*
 * Keeps name and colour pairs in a plain vector searched from the front. SetColor replaces an
 * existing entry before it appends, so a name occurs at most once and the first match is the
 * answer.
 */
#include "platform/render/color_override.h"

namespace pel {

void ColorOverride::SetColor(std::string_view property, glm::vec4 color) {
    for (auto& [name, c] : colors_)
        if (name == property) {
            c = color;
            return;
        }
    colors_.emplace_back(std::string(property), color);
}

bool ColorOverride::HasColor(std::string_view property) const {
    for (auto& [name, c] : colors_)
        if (name == property) return true;
    return false;
}

glm::vec4 ColorOverride::GetColor(std::string_view property, glm::vec4 fallback) const {
    for (auto& [name, c] : colors_)
        if (name == property) return c;
    return fallback;
}

}  // namespace pel
