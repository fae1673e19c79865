#pragma once
// One gear of the gears scene. Its circle collider's radius times the gear's x scale is the
// gear's half size, which the layout uses to set gears edge to edge.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics2d/circle_collider2d.h"

namespace pel::gears {

class Gear : public Component {
public:
    // Set by the scene (the template's own collider).
    Ref<CircleCollider2D> Collider;

    // (r x sx) on every axis, r the collider's radius and sx the gear's x scale.
    glm::vec3 GetHalfSize() const;
    // Twice the half size. Nothing calls it.
    glm::vec3 GetSize() const;

    void DumpFields(FieldSink& out) const override;
};

}  // namespace pel::gears
