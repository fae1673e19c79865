/*
 * Sizes the sphere for the world: WorldRadius and Bounds both go through ScaledDimensions, so they
 * agree under any scale.
 */
#include "platform/physics3d/sphere_collider3d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/dump.h"

namespace pel {

glm::vec3 SphereCollider3D::ScaledDimensions(glm::vec3 absScale) const {
    // Only x carries a value: radius 0.5 at scale (1, 3, 2) gives (1.5, 0, 0).
    return {std::abs(radius) * std::max(absScale.x, std::max(absScale.y, absScale.z)), 0.f, 0.f};
}

float SphereCollider3D::WorldRadius() const { return ScaledDimensions(glm::abs(Transform().LossyScale())).x; }

Bounds3D SphereCollider3D::Bounds() const { return {WorldCenter(), glm::vec3(2.f * WorldRadius())}; }

void SphereCollider3D::DumpFields(FieldSink& out) const {
    out.Field("isTrigger", isTrigger);
    out.Field("radius", radius);
    out.Field("center", center);
}

}  // namespace pel
