#pragma once
// A pressable element. A press that starts on the button (its own raycast target or a child's)
// and is released over it again clicks it: the listeners run once, in the order they were
// added. A release elsewhere, an inactive entity or `interactable` false never clicks.
// While held with the pointer over it the button looks pressed (its target graphic darkens and
// the whole button shrinks a little); a non-interactable button looks greyed out.
//
// Cloning a button does not copy its listeners: they belong to whoever added them, usually a
// component of the source tree.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/uncopied.h"

namespace pel {

class Button : public Component {
public:
    using ListenerId = uint64_t;

    bool interactable = true;
    // The graphic that darkens while pressed; the Graphic on the button's entity when empty.
    Ref<Graphic> targetGraphic;
    glm::vec4 pressedTint{0.82f, 0.82f, 0.82f, 1.f};
    // A non-interactable button and everything on it are drawn washed out: colours move toward
    // grey by disabledSaturation (0 grey, 1 unchanged) and are multiplied by disabledTint.
    glm::vec4 disabledTint{1.f, 1.f, 1.f, 1.f};
    float disabledSaturation = 0.2f;
    float pressedScale = 0.95f;

    ListenerId AddListener(std::function<void()> listener);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners();
    size_t ListenerCount() const { return listeners_.value.size(); }

    // What a completed press does: runs the listeners in order, when the button is interactable
    // and active. Listeners added or removed meanwhile take effect from the next click.
    void Click();
    // What a press beginning on it does, before it is known whether the press clicks: a chance
    // to start work a click would need (one callback; cloning does not copy it).
    void SetPressListener(std::function<void()> listener) { pressListener_.value = std::move(listener); }
    // Held down by a pointer that is over it now.
    bool IsPressed() const { return pressedBy_.value > 0; }
    Graphic* TargetGraphic() const;

    void DumpFields(FieldSink& out) const override;

private:
    friend class UiSystem;
    struct Listener {
        ListenerId id;
        std::function<void()> fn;
    };
    detail::Uncopied<std::vector<Listener>> listeners_;
    detail::Uncopied<int> pressedBy_;
    detail::Uncopied<std::function<void()>> pressListener_;
    ListenerId nextId_ = 1;
};

}  // namespace pel
