#pragma once
// Looking up entities in a `--dump-scene` file.

#include <string>

#include <nlohmann/json.hpp>

namespace pel::test {

// The first entity named `name` in `list` or below it, depth first.
inline const nlohmann::json* FindNamed(const nlohmann::json& list, const std::string& name) {
    for (auto& e : list) {
        if (e["name"] == name) return &e;
        if (e.contains("children"))
            if (auto* f = FindNamed(e["children"], name)) return f;
    }
    return nullptr;
}

}  // namespace pel::test
