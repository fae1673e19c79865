/*
 * Describes one segment to the physics world as a two-sided Box2D edge.
 */
#include "platform/physics2d/edge_collider2d.h"

#include "platform/core/dump.h"
#include "platform/physics2d/world_impl.h"

namespace pel {

void EdgeCollider2D::SetPoints(glm::vec2 start, glm::vec2 end) {
    start_ = start;
    end_ = end;
    ShapeChanged();
}

bool EdgeCollider2D::BuildShape(detail2d::ShapeBuild& build) const {
    b2Vec2 a = build.Map(Offset() + start_);
    b2Vec2 b = build.Map(Offset() + end_);
    // Measured after Map, so a long segment flattened by a zero scale is refused as well; both
    // sides are squared to spare a square root.
    if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) return false;  // a point: nothing to hit
    build.edge.SetTwoSided(a, b);
    build.shape = &build.edge;
    return true;
}

void EdgeCollider2D::DumpFields(FieldSink& out) const {
    Collider2D::DumpFields(out);
    out.Field("start", start_);
    out.Field("end", end_);
}

}  // namespace pel
