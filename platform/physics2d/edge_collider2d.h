#pragma once
// An edge collider: one straight segment from `start` to `end` (in the entity's local space,
// plus the offset, scaled with the entity), solid from both sides. A ground line, a wall, a
// ceiling; several edges on one entity make a polyline.

#include <glm/glm.hpp>

#include "platform/physics2d/collider2d.h"

namespace pel {

class EdgeCollider2D final : public Collider2D {
public:
    glm::vec2 Start() const { return start_; }
    glm::vec2 End() const { return end_; }
    void SetPoints(glm::vec2 start, glm::vec2 end);

    void DumpFields(FieldSink& out) const override;

protected:
    bool BuildShape(detail2d::ShapeBuild& build) const override;

private:
    glm::vec2 start_{-0.5f, 0.f};
    glm::vec2 end_{0.5f, 0.f};
};

}  // namespace pel
