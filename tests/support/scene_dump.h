#pragma once
// Reading a `--dump-scene` file: entities by path or by name, their fields, where they are on
// screen and where to tap them.

#include <functional>
#include <string>

#include <fmt/format.h>
#include <glm/glm.hpp>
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

using json = nlohmann::json;

// Every entity of a dump's entity list, children after their parent.
inline void VisitEntities(const json& entities, const std::function<void(const json&)>& visit) {
    for (const json& e : entities) {
        visit(e);
        if (e.contains("children")) VisitEntities(e["children"], visit);
    }
}

// The first entity with this name, in the whole dump or under an entity.
inline const json* FindEntityIn(const json& dumpOrEntity, const std::string& name) {
    const json& list = dumpOrEntity.contains("entities") ? dumpOrEntity["entities"] : dumpOrEntity["children"];
    const json* found = nullptr;
    if (!list.is_array()) return nullptr;
    VisitEntities(list, [&](const json& e) {
        if (!found && e["name"] == name) found = &e;
    });
    return found;
}

// The first entity with this name that is active in the hierarchy.
inline const json* FindActiveIn(const json& dump, const std::string& name) {
    const json* found = nullptr;
    VisitEntities(dump["entities"], [&](const json& e) {
        if (!found && e["name"] == name && e.value("activeInHierarchy", false)) found = &e;
    });
    return found;
}

// The middle of an entity's screen rectangle, in pixels from the bottom-left.
inline glm::vec2 ScreenCentre(const json& e) {
    const json& r = e["screenRect"];
    return {static_cast<float>(r["x"].get<double>() + r["width"].get<double>() / 2),
            static_cast<float>(r["y"].get<double>() + r["height"].get<double>() / 2)};
}

// "X Y" of that middle, as an input script takes it.
inline std::string ScriptPoint(const json& e) {
    const glm::vec2 c = ScreenCentre(e);
    return std::to_string(static_cast<int>(c.x)) + " " + std::to_string(static_cast<int>(c.y));
}

}  // namespace pel::test
