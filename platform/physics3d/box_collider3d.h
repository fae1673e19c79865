#pragma once
// A box collider: `size` is the full edge length along each local axis before scaling.

#include "platform/physics3d/collider3d.h"

namespace pel {

class BoxCollider3D : public Collider3D {
public:
    glm::vec3 size{1.f};

    Shape ShapeType() const override { return Shape::Box; }
    glm::vec3 ScaledDimensions(glm::vec3 absScale) const override;
    Bounds3D Bounds() const override;
    void DumpFields(FieldSink& out) const override;
};

}  // namespace pel
