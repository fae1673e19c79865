/*
 * Holds a box as centre plus full size and derives the corners on demand, so the tests need every
 * component of size to be zero or more.
 */
#pragma once
// An axis-aligned box in world space, as returned by a collider's Bounds().

#include <glm/glm.hpp>

namespace pel {

struct Bounds3D {
    glm::vec3 center{0.f};
    glm::vec3 size{0.f};

    glm::vec3 Extents() const { return size * 0.5f; }
    glm::vec3 Min() const { return center - size * 0.5f; }
    glm::vec3 Max() const { return center + size * 0.5f; }
    bool Contains(glm::vec3 p) const {
        glm::vec3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    bool Intersects(const Bounds3D& o) const {
        glm::vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
        // Touching counts: spans 0 to 1 and 1 to 2 overlap.
        return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
    }
};

}  // namespace pel
