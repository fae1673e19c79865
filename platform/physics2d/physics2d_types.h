#pragma once
// Small value types of the 2D physics world, shared by bodies, colliders and queries.

#include <glm/glm.hpp>

#include "platform/core/object.h"

namespace pel {

class Collider2D;
class Rigidbody2D;
class Entity;

// How Rigidbody2D::AddForce applies a force.
enum class ForceMode2D {
    Force,    // a continuous force in newtons, acting over the next physics step: dv = F / m x 0.02
    Impulse,  // an impulse in newton seconds, applied at once: dv = J / m
};

// The result of a ray cast; tests false when nothing was hit.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    Ref<Rigidbody2D> body;      // empty for a collider without a body
    Ref<Entity> entity;         // the collider's entity
    glm::vec2 point{0.f};       // world point where the ray meets the collider
    glm::vec2 normal{0.f};      // surface normal at that point, facing the ray
    float distance = 0.f;       // from the ray's origin to `point`
    float fraction = 0.f;       // distance / the ray's length

    explicit operator bool() const { return static_cast<bool>(collider); }
};

// World-space bounding box of a collider.
struct Bounds2D {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    glm::vec2 Size() const { return max - min; }
};

}  // namespace pel
