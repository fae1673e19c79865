/*
 * Gives components readable type names and passes their timing, routine and service calls on to
 * the engine of their entity. Those calls go through entity_, so they need a component that is
 * already attached to one; IsActiveAndEnabled checks for a null entity_ itself.
 */
#include "platform/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "platform/core/engine.h"

namespace pel {

const std::string& ComponentTypeName(const std::type_info& type) {
    static std::map<const std::type_info*, std::unique_ptr<std::string>> cache;
    auto it = cache.find(&type);
    if (it != cache.end()) return *it->second;
    int status = 0;
    char* dem = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = (status == 0 && dem) ? dem : type.name();
    std::free(dem);
    // Strip namespaces (but keep template arguments whole).
    size_t angle = full.find('<');
    // Looking for the last :: before the first < keeps template arguments intact:
    // pel::Foo<pel::Bar> becomes Foo<pel::Bar>.
    std::string head = full.substr(0, angle);
    size_t colon = head.rfind("::");
    std::string name = colon == std::string::npos ? full : full.substr(colon + 2);
    auto& slot = cache[&type];
    slot = std::make_unique<std::string>(std::move(name));
    return *slot;
}

// entity_ and the created, started and queued flags are not copied, so a clone begins its own
// lifecycle once Engine::CloneTree attaches it.
Component::Component(const Component& other)
    : Object(other), typeName_(other.typeName_), cloner_(other.cloner_), enabled_(other.enabled_) {}

Engine& Component::GetEngine() const { return entity_->GetEngine(); }

bool Component::IsActiveAndEnabled() const {
    return Alive() && enabled_ && entity_ && entity_->ActiveInHierarchy();
}

void Component::Invoke(std::function<void()> call, float seconds) {
    GetEngine().Invoke(*this, std::move(call), seconds);
}
void Component::CancelInvokes() { GetEngine().CancelInvokes(*this); }
void Component::StartRoutine(Routine routine) { GetEngine().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutines() { GetEngine().StopRoutines(*this); }

Time& Component::GetTime() const { return GetEngine().GetTime(); }
Input& Component::GetInput() const { return GetEngine().GetInput(); }
Random& Component::GetRandom() const { return GetEngine().GetRandom(); }
Prefs& Component::GetPrefs() const { return GetEngine().GetPrefs(); }

}  // namespace pel
