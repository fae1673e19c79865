#pragma once
// The projection of a camera for one output size: world -> view space (x right, y up, z the
// depth along the camera's forward axis) -> viewport (0..1 from the bottom-left) -> pixels.
// The camera looks along its local +z; an unrotated camera at z = -10 sees the z = 0 plane.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pel {

struct CameraView {
    glm::vec3 position{0.f, 0.f, -10.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    bool orthographic = true;
    float orthographicSize = 5.f;   // half the visible height in world units
    float tanHalfFov = 0.57735f;    // tan(fieldOfView / 2), perspective only
    float nearClip = 0.3f, farClip = 1000.f;
    glm::vec2 outputSize{1080.f, 1920.f};

    float Aspect() const { return outputSize.y > 0.f ? outputSize.x / outputSize.y : 1.f; }
    glm::vec3 ToView(glm::vec3 world) const { return glm::conjugate(rotation) * (world - position); }
    glm::vec3 FromView(glm::vec3 view) const { return position + rotation * view; }
    // Viewport point (x, y in 0..1 from the bottom-left; z = depth) of a world point. For a
    // perspective camera a point behind the camera has z <= 0 and x, y are meaningless.
    glm::vec3 WorldToViewport(glm::vec3 world) const;
    glm::vec3 ViewportToWorld(glm::vec3 viewport) const;
    // Output pixels from the bottom-left, z = depth; false when the point is nearer than the
    // near plane (nothing sensible can be drawn there).
    bool Project(glm::vec3 world, glm::vec2& pixel, float& depth) const;
    // Output pixels per world unit for something at `depth` in front of the camera.
    float PixelsPerUnit(float depth) const;
    // Half extents of the visible area in world units at `depth`.
    glm::vec2 HalfExtents(float depth) const;
};

}  // namespace pel
