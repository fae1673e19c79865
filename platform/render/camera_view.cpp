/*
 * Carries out the projection arithmetic on a plain snapshot, with no link back to the camera. Both
 * directions scale by the half extents of the visible area, which grow with depth only in
 * perspective.
 */
#include "platform/render/camera_view.h"

#include <algorithm>

namespace pel {

glm::vec2 CameraView::HalfExtents(float depth) const {
    float halfH = orthographic ? orthographicSize : std::max(depth, 0.f) * tanHalfFov;
    return {halfH * Aspect(), halfH};
}

glm::vec3 CameraView::WorldToViewport(glm::vec3 world) const {
    glm::vec3 v = ToView(world);
    // Uses the signed depth where HalfExtents clamps at 0, so x and y come out mirrored for points
    // behind a perspective camera.
    glm::vec2 half = orthographic ? HalfExtents(0.f) : glm::vec2(v.z * tanHalfFov * Aspect(), v.z * tanHalfFov);
    if (half.x == 0.f || half.y == 0.f) return {0.5f, 0.5f, v.z};
    return {0.5f + 0.5f * v.x / half.x, 0.5f + 0.5f * v.y / half.y, v.z};
}

glm::vec3 CameraView::ViewportToWorld(glm::vec3 vp) const {
    glm::vec2 half = HalfExtents(vp.z);
    glm::vec3 v{(vp.x * 2.f - 1.f) * half.x, (vp.y * 2.f - 1.f) * half.y, vp.z};
    return FromView(v);
}

bool CameraView::Project(glm::vec3 world, glm::vec2& pixel, float& depth) const {
    glm::vec3 v = ToView(world);
    depth = v.z;
    // Depth is already written when this fails; orthographic views have no near test here.
    if (!orthographic && v.z < nearClip) return false;
    glm::vec2 half = orthographic ? HalfExtents(0.f) : glm::vec2(v.z * tanHalfFov * Aspect(), v.z * tanHalfFov);
    if (half.x == 0.f || half.y == 0.f) return false;
    pixel = {(0.5f + 0.5f * v.x / half.x) * outputSize.x, (0.5f + 0.5f * v.y / half.y) * outputSize.y};
    return true;
}

float CameraView::PixelsPerUnit(float depth) const {
    float halfH = HalfExtents(depth).y;
    // A 1920 pixel height with half height 5 gives 960 / 5 = 192.
    return halfH > 0.f ? outputSize.y * 0.5f / halfH : 0.f;
}

}  // namespace pel
