#pragma once
// A convex polygon collider of 3 to 8 points in the entity's local space (plus the offset,
// scaled with the entity). The shape is the convex hull of the points; a set without area
// (fewer than three distinct points, or all on one line) is left out of the world with an
// error line, and so is one of more than 8 points.

#include <vector>

#include <glm/glm.hpp>

#include "platform/physics2d/collider2d.h"

namespace pel {

class PolygonCollider2D final : public Collider2D {
public:
    static constexpr int kMaxPoints = 8;

    const std::vector<glm::vec2>& Points() const { return points_; }
    void SetPoints(std::vector<glm::vec2> points);

    void DumpFields(FieldSink& out) const override;

protected:
    bool BuildShape(detail2d::ShapeBuild& build) const override;

private:
    std::vector<glm::vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace pel
