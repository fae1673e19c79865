#pragma once
// A sphere collider: the radius is scaled by the largest component of the entity's scale.

#include "platform/physics3d/collider3d.h"

namespace pel {

class SphereCollider3D : public Collider3D {
public:
    float radius = 0.5f;

    Shape ShapeType() const override { return Shape::Sphere; }
    glm::vec3 ScaledDimensions(glm::vec3 absScale) const override;
    Bounds3D Bounds() const override;
    // The radius in world units.
    float WorldRadius() const;
    void DumpFields(FieldSink& out) const override;
};

}  // namespace pel
