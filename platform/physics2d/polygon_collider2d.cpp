/*
 * Turns a list of local points into a convex Box2D polygon. SetPoints stores the list and reports
 * the change, while the checks wait until BuildShape runs.
 */
#include "platform/physics2d/polygon_collider2d.h"

#include "platform/core/dump.h"
#include "platform/physics2d/world_impl.h"

namespace pel {

void PolygonCollider2D::SetPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

bool PolygonCollider2D::BuildShape(detail2d::ShapeBuild& build) const {
    const int n = static_cast<int>(points_.size());
    // Must come before the loop, as `mapped` has room for kMaxPoints only.
    if (n < 3 || n > kMaxPoints) {
        build.error = "a polygon needs 3 to 8 points, not " + std::to_string(n);
        return false;
    }
    b2Vec2 mapped[kMaxPoints];
    // The offset is added before mapping, so it is scaled too.
    for (int i = 0; i < n; ++i) mapped[i] = build.Map(Offset() + points_[static_cast<size_t>(i)]);
    if (!detail2d::HasArea(mapped, n)) {
        // A zero scale flattens any polygon: that is no fault of the points.
        if (build.scale.x != 0.f && build.scale.y != 0.f) build.error = "the polygon's points enclose no area";
        return false;
    }
    // Set needs points that enclose an area, hence the check above.
    build.polygon.Set(mapped, n);
    build.shape = &build.polygon;
    return true;
}

void PolygonCollider2D::DumpFields(FieldSink& out) const {
    Collider2D::DumpFields(out);
    out.Field("pointCount", static_cast<int>(points_.size()));
}

}  // namespace pel
