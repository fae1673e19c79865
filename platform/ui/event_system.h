#pragma once
// The scene's answer to "is this finger over an interface element". One per scene that asks
// (games add one next to their canvas); `Current(engine)` is the first active one. Buttons and
// pointer-down handlers work whether or not a scene has one.

#include "platform/core/component.h"
#include "platform/ui/pointer_event.h"

namespace pel {

class EventSystem : public Component {
public:
    // The first active event system of the engine, or nullptr.
    static EventSystem* Current(Engine& engine);

    // True when the pointer with this id (a touch's finger id; a mouse button is a touch) was
    // over an active raycast-target element of an active canvas when this frame's input was
    // dispatched.
    bool IsPointerOverElement(int pointerId) const;

    // The game's "press over the interface" test: false with no touch at all, else whether the
    // first touch in the touch list is over an element by the current event system (false when
    // there is none). A mouse button held down is a touch, so a click answers as a tap does.
    static bool IsFirstTouchOverElement(Engine& engine);

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace pel
