#pragma once
// Lines in world space: a polyline through `points`, or, when `segments` is given, a mesh of
// lines (pairs of point indices), such as a net. Width in world units.
//
//     auto& net = entity.Add<LineRenderer>([](LineRenderer& l) { l.width = 0.04f; });
//     net.points = clothNodes;        // updated every frame by the cloth
//     net.segments = {0, 1, 1, 2, ...};

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/renderer.h"

namespace pel {

class LineRenderer : public Renderer {
public:
    std::vector<glm::vec3> points;
    std::vector<int> segments;    // index pairs; empty: a polyline through the points
    bool loop = false;            // closes the polyline
    bool useWorldSpace = true;    // false: points are in the entity's local space
    float width = 0.05f;
    glm::vec4 color{1.f};

    void SetSegments(std::vector<int> pairs) { segments = std::move(pairs); }

    void Draw(RenderContext& ctx) override;
    bool ScreenBounds(const CameraView& view, glm::vec2& lo, glm::vec2& hi) const override;
    void DumpFields(FieldSink& out) const override;

private:
    std::vector<glm::vec3> world_;  // reused
};

}  // namespace pel
