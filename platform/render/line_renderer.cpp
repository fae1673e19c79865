/*
 * Turns a list of points into flat screen-space quads, one per line piece, and reports the pixel
 * area they take up. Draw puts the points in world space, then projects both ends of each piece
 * and widens it in pixels. ScreenBounds repeats the transform by itself, so it does not depend on
 * Draw having run.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/core/dump.h"

namespace pel {

void LineRenderer::Draw(RenderContext& ctx) {
    const glm::vec4 c = color * MaterialColor();
    if (points.size() < 2 || c.a <= 0.f || width <= 0.f) return;
    world_.resize(points.size());
    if (useWorldSpace) {
        std::copy(points.begin(), points.end(), world_.begin());
    } else {
        const glm::mat4 m = Transform().LocalToWorld();
        for (size_t i = 0; i < points.size(); ++i) world_[i] = glm::vec3(m * glm::vec4(points[i], 1.f));
    }
    const int n = static_cast<int>(world_.size());
    auto segment = [&](int ia, int ib) {
        // Indices come straight from the caller's `segments`, so a pair that points outside
        // `world_` is skipped.
        if (ia < 0 || ib < 0 || ia >= n || ib >= n) return;
        glm::vec2 a, b;
        float da, db;
        if (!ctx.view.Project(world_[ia], a, da) || !ctx.view.Project(world_[ib], b, db)) return;
        glm::vec2 d = b - a;
        float len = glm::length(d);
        if (len < 1e-4f) return;
        d /= len;
        // Half the width in pixels at the mean depth of both ends: width 0.05 at 100 pixels per
        // unit gives 2.5. The floor of 0.5 keeps distant lines one pixel wide.
        float half = std::max(0.5f, width * ctx.view.PixelsPerUnit((da + db) * 0.5f) * 0.5f);
        glm::vec2 nrm{-d.y * half, d.x * half};
        a -= d * half;  // square ends close the joints of a polyline
        b += d * half;
        const glm::vec2 corners[4] = {a + nrm, b + nrm, b - nrm, a - nrm};
        static const glm::vec2 zero[4] = {};
        ctx.batch.Quad(0, corners, zero, c);
    };
    if (!segments.empty()) {
        // A leftover odd index at the end is ignored.
        for (size_t i = 0; i + 1 < segments.size(); i += 2) segment(segments[i], segments[i + 1]);
    } else {
        for (int i = 0; i + 1 < n; ++i) segment(i, i + 1);
        // With two points the closing piece would only retrace the first.
        if (loop && n > 2) segment(n - 1, 0);
    }
}

bool LineRenderer::ScreenBounds(const CameraView& view, glm::vec2& lo, glm::vec2& hi) const {
    if (points.size() < 2) return false;
    const glm::mat4 m = Transform().LocalToWorld();
    lo = glm::vec2(1e30f);
    hi = glm::vec2(-1e30f);
    for (const glm::vec3& p : points) {
        const glm::vec3 w = useWorldSpace ? p : glm::vec3(m * glm::vec4(p, 1.f));
        float depth = 0.f;
        glm::vec2 px;
        if (!view.Project(w, px, depth)) return false;
        if (!GrowScreenBounds(view, w, lo, hi, std::max(0.5f, width * view.PixelsPerUnit(depth) * 0.5f))) return false;
    }
    return true;
}

void LineRenderer::DumpFields(FieldSink& out) const {
    Renderer::DumpFields(out);
    out.Color(color);
    out.Field("points", static_cast<int>(points.size()));
}

}  // namespace pel
