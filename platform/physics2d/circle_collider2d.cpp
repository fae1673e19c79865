/*
 * Describes a circle to the physics world; the larger axis scale sizes it, so it stays round under
 * uneven scale.
 */
#include "platform/physics2d/circle_collider2d.h"

#include "platform/core/dump.h"
#include "platform/physics2d/world_impl.h"

namespace pel {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = std::max(radius, 0.f);
    ShapeChanged();
}

float CircleCollider2D::WorldRadius() const {
    glm::vec3 s = GetEntity().Transform().LossyScale();
    // Radius 0.5 with scale (2, -3) gives 1.5.
    return radius_ * std::max(std::abs(s.x), std::abs(s.y));
}

bool CircleCollider2D::BuildShape(detail2d::ShapeBuild& build) const {
    float r = radius_ * build.MaxAbsScale();
    // Written as a negated > so that a NaN radius is refused too.
    if (!(r > b2_linearSlop)) return false;  // too small to collide (a zero scale hides it)
    build.circle.m_p = build.Map(Offset());
    build.circle.m_radius = r;
    build.shape = &build.circle;
    return true;
}

void CircleCollider2D::DumpFields(FieldSink& out) const {
    Collider2D::DumpFields(out);
    out.Field("radius", radius_);
}

}  // namespace pel
