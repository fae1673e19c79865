#pragma once
// A circle collider: `radius` around the offset, scaled by the larger of the entity's x and y
// lossy scales.

#include "platform/physics2d/collider2d.h"

namespace pel {

class CircleCollider2D final : public Collider2D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // Radius in world units (radius x the larger absolute lossy scale).
    float WorldRadius() const;

    void DumpFields(FieldSink& out) const override;

protected:
    bool BuildShape(detail2d::ShapeBuild& build) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace pel
