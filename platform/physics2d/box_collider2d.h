#pragma once
// A box collider: `size` (full width and height) centred on the offset, turned by `angle`
// degrees in the entity's space, scaled by the entity's lossy scale.

#include <glm/glm.hpp>

#include "platform/physics2d/collider2d.h"

namespace pel {

class BoxCollider2D final : public Collider2D {
public:
    glm::vec2 Size() const { return size_; }
    void SetSize(glm::vec2 size);
    float Angle() const { return angle_; }
    void SetAngle(float degrees);

    void DumpFields(FieldSink& out) const override;

protected:
    bool BuildShape(detail2d::ShapeBuild& build) const override;

private:
    glm::vec2 size_{1.f, 1.f};
    float angle_ = 0.f;
};

}  // namespace pel
