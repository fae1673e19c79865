/*
 * Describes a turned box to the physics world as a four-corner polygon; both setters store the
 * value and ask for a new shape through ShapeChanged.
 */
#include "platform/physics2d/box_collider2d.h"

#include "platform/core/dump.h"
#include "platform/physics2d/world_impl.h"

namespace pel {

void BoxCollider2D::SetSize(glm::vec2 size) {
    // A negative size means the same box: (-2, 3) becomes (2, 3).
    size_ = glm::abs(size);
    ShapeChanged();
}

void BoxCollider2D::SetAngle(float degrees) {
    angle_ = degrees;
    ShapeChanged();
}

bool BoxCollider2D::BuildShape(detail2d::ShapeBuild& build) const {
    glm::vec2 half = size_ * 0.5f;
    float a = glm::radians(angle_);
    b2Vec2 corners[4];
    const glm::vec2 signs[4] = {{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}};
    // The turn is about the offset, not the entity's origin. Size (2, 1) with no angle or offset
    // gives (-1, -0.5), (1, -0.5), (1, 0.5) and (-1, 0.5) before Map.
    for (int i = 0; i < 4; ++i) corners[i] = build.Map(Offset() + detail2d::Rotate(half * signs[i], a));
    if (!detail2d::HasArea(corners, 4)) return false;  // zero size or scale: nothing to hit
    build.polygon.Set(corners, 4);
    build.shape = &build.polygon;
    return true;
}

void BoxCollider2D::DumpFields(FieldSink& out) const {
    Collider2D::DumpFields(out);
    out.Field("size", size_);
}

}  // namespace pel
