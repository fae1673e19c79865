#pragma once
// Receives pointer-down events for its element: a press whose topmost raycast target is this
// entity or one of its children (unless a nearer parent of the target has a handler or a
// button). Cloning does not copy the callback; the clone's owner sets its own.

#include <functional>

#include "platform/core/component.h"
#include "platform/ui/pointer_event.h"

namespace pel {

class PointerDownHandler : public Component {
public:
    PointerDownHandler() = default;
    PointerDownHandler(const PointerDownHandler& other) : Component(other) {}

    std::function<void(const PointerEventData&)> onPointerDown;

    void Dispatch(const PointerEventData& data) {
        if (onPointerDown) {
            auto fn = onPointerDown;  // the callback may replace itself
            fn(data);
        }
    }
};

}  // namespace pel
