#pragma once
// Reading a `--dump-scene` file: entities by path and where to tap them.

#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace pel::test {

// The entity at `path` ("A/B/C": a root's name, then its children's names).
inline const nlohmann::json* AtPath(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* list = &dump["entities"];
    const nlohmann::json* found = nullptr;
    size_t from = 0;
    while (from <= path.size()) {
        size_t slash = path.find('/', from);
        std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        found = nullptr;
        for (const nlohmann::json& e : *list)
            if (e["name"] == name) found = &e;
        if (!found || slash == std::string::npos) return found;
        if (!found->contains("children")) return nullptr;
        list = &(*found)["children"];
        from = slash + 1;
    }
    return found;
}

inline bool ActiveAt(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* e = AtPath(dump, path);
    return e && (*e)["activeInHierarchy"].get<bool>();
}

// "FRAME tap X Y" at the centre of an entity's screen rectangle; empty when it has none.
inline std::string TapLine(int frame, const nlohmann::json* e) {
    if (!e || !e->contains("screenRect")) return "";
    const nlohmann::json& r = (*e)["screenRect"];
    return fmt::format("{} tap {} {}\n", frame, r["x"].get<double>() + r["width"].get<double>() / 2,
                       r["y"].get<double>() + r["height"].get<double>() / 2);
}

}  // namespace pel::test
