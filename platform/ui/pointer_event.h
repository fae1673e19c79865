#pragma once
// What an interface element learns about the pointer that pressed it.

#include <glm/glm.hpp>

#include "platform/core/object.h"

namespace pel {

class Entity;

struct PointerEventData {
    // Touch finger id (a mouse button is finger 0 when no finger is down).
    int pointerId = 0;
    // Screen pixels from the bottom-left.
    glm::vec2 position{0.f};
    // The topmost raycast target under the pointer (the handler may sit on one of its parents).
    Ref<Entity> hitEntity;
};

}  // namespace pel
