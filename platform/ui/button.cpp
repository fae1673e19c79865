/*
 * Keeps a button's click listeners under ids that are never reused and runs them when a click is
 * allowed.
 */
#include "platform/ui/button.h"

#include "platform/core/dump.h"

namespace pel {

Button::ListenerId Button::AddListener(std::function<void()> listener) {
    const ListenerId id = nextId_++;
    // An empty function is not stored but still uses up an id, so removing that id later does
    // nothing.
    if (listener) listeners_.value.push_back({id, std::move(listener)});
    return id;
}

void Button::RemoveListener(ListenerId id) {
    std::erase_if(listeners_.value, [id](const Listener& l) { return l.id == id; });
}

void Button::RemoveAllListeners() { listeners_.value.clear(); }

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled() || listeners_.value.empty()) return;
    // A snapshot: a listener may add or remove listeners, or destroy the button.
    std::vector<std::function<void()>> calls;
    calls.reserve(listeners_.value.size());
    // Copying the functions means the second loop touches only locals, and a listener removed
    // during the click still runs this time.
    for (auto& l : listeners_.value) calls.push_back(l.fn);
    for (auto& fn : calls) fn();
}

Graphic* Button::TargetGraphic() const {
    if (targetGraphic) return targetGraphic.Get();
    return GetEntity().Get<Graphic>();
}

void Button::DumpFields(FieldSink& out) const { out.Field("interactable", interactable); }

}  // namespace pel
