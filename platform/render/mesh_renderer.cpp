/*
 * Turns a mesh into flat-shaded, screen-space triangles that are appended to a list the caller
 * owns; nothing is drawn or sorted here. CollectFaces takes each triangle to world space, uses its
 * normal for both culling and Shade, then projects it and stores the depth to sort by.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/core/dump.h"

namespace pel {

float MeshRenderer::Shade(glm::vec3 n) const {
    if (!lit) return 1.f;
    static const glm::vec3 light = glm::normalize(kLightDirection);
    // With an ambient of 0.5, a face square to the light gets 1, one tilted 60 degrees gets 0.75,
    // and one turned away stays at 0.5.
    return kAmbient + (1.f - kAmbient) * std::max(0.f, glm::dot(n, light));
}

void MeshRenderer::CollectFaces(const CameraView& view, std::vector<MeshFace>& out) const {
    const glm::vec4 base = MaterialColor();
    if (base.a <= 0.f) return;
    const glm::mat4 m = Transform().LocalToWorld();
    const glm::vec3 forward = view.rotation * glm::vec3(0.f, 0.f, 1.f);
    const auto& v = mesh.vertices;
    const int vn = static_cast<int>(v.size());
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        int ia = mesh.triangles[t], ib = mesh.triangles[t + 1], ic = mesh.triangles[t + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= vn || ib >= vn || ic >= vn) continue;
        glm::vec3 a = glm::vec3(m * glm::vec4(v[ia], 1.f));
        glm::vec3 b = glm::vec3(m * glm::vec4(v[ib], 1.f));
        glm::vec3 c = glm::vec3(m * glm::vec4(v[ic], 1.f));
        glm::vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        // The length is twice the triangle's area; a degenerate one has no normal to divide out.
        if (len < 1e-12f) continue;
        n /= len;
        const glm::vec3 centre = (a + b + c) / 3.f;
        // Orthographic sight lines are parallel, so one direction serves every face; in
        // perspective it depends on where the face is.
        const glm::vec3 toViewer = view.orthographic ? -forward : view.position - centre;
        if (glm::dot(n, toViewer) <= 0.f) {
            if (mesh.closed) continue;  // its back: hidden behind the front faces
            // Shade must light the side being seen, so the normal is turned toward the viewer.
            n = -n;
        }
        MeshFace f;
        float depth;
        // One corner that fails to project drops the whole face; nothing is clipped.
        if (!view.Project(a, f.p[0], depth) || !view.Project(b, f.p[1], depth) || !view.Project(c, f.p[2], depth))
            continue;
        f.depth = sortDepth ? *sortDepth : view.ToView(centre).z;
        if (!view.orthographic && f.depth > view.farClip) continue;
        const float s = Shade(n);
        f.color = {base.r * s, base.g * s, base.b * s, base.a};
        f.order = static_cast<uint32_t>(out.size());
        out.push_back(f);
    }
}

bool MeshRenderer::ScreenBounds(const CameraView& view, glm::vec2& lo, glm::vec2& hi) const {
    if (mesh.vertices.empty()) return false;
    const glm::mat4 m = Transform().LocalToWorld();
    lo = glm::vec2(1e30f);
    hi = glm::vec2(-1e30f);
    for (const glm::vec3& v : mesh.vertices)
        if (!GrowScreenBounds(view, glm::vec3(m * glm::vec4(v, 1.f)), lo, hi)) return false;
    return true;
}

void MeshRenderer::DumpFields(FieldSink& out) const {
    Renderer::DumpFields(out);
    out.Color(MaterialColor());
}

}  // namespace pel
