/*
 * Passes scene builders' requests on to the engine and looks scenes up in the build list. Lookups
 * return pointers into the list's own vector, so a later Add may invalidate them.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace pel {

Entity& SceneBuilder::Create(std::string name, Entity* parent) {
    return engine_.CreateEntity(std::move(name), parent);
}

Entity& SceneBuilder::Template(std::string name, Entity* parent) {
    return engine_.CreateTemplate(std::move(name), parent);
}

// With duplicate indices the first one added wins.
const SceneInfo* BuildList::ByIndex(int index) const {
    for (auto& s : scenes_)
        if (s.index == index) return &s;
    return nullptr;
}

const SceneInfo* BuildList::ByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<const SceneInfo*> BuildList::Listed() const {
    std::vector<const SceneInfo*> out;
    for (auto& s : scenes_)
        if (s.listed) out.push_back(&s);
    // Sorts the pointers only; scenes_ keeps the order of adding.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->index < b->index; });
    return out;
}

}  // namespace pel
