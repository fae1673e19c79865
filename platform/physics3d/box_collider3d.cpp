/*
 * Turns the box's size, scale and rotation into the axis-aligned box around it.
 */
#include "platform/physics3d/box_collider3d.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/dump.h"

namespace pel {

glm::vec3 BoxCollider3D::ScaledDimensions(glm::vec3 absScale) const { return glm::abs(size) * absScale * 0.5f; }

Bounds3D BoxCollider3D::Bounds() const {
    const pel::Transform& t = Transform();
    const glm::vec3 half = ScaledDimensions(glm::abs(t.LossyScale()));
    const glm::mat3 r = glm::mat3_cast(t.WorldRotation());
    glm::vec3 extents;
    // Column j of r is the box's local axis j, and absolute values pick the farthest corner. A
    // unit cube turned 45 degrees about y reaches 0.5 * 0.707 * 2 = 0.707 in x.
    for (int i = 0; i < 3; ++i)
        extents[i] = std::abs(r[0][i]) * half.x + std::abs(r[1][i]) * half.y + std::abs(r[2][i]) * half.z;
    return {WorldCenter(), extents * 2.f};
}

void BoxCollider3D::DumpFields(FieldSink& out) const {
    out.Field("isTrigger", isTrigger);
    out.Field("size", size);
    out.Field("center", center);
}

}  // namespace pel
