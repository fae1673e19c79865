#pragma once
// The base of the 3D colliders (BoxCollider3D, SphereCollider3D).
//
// A collider belongs to the nearest Rigidbody3D on its entity or an ancestor and moves with it;
// without one it is static (it still follows its entity when game code moves it). Its shape is
// scaled by the entity's lossy scale. A trigger collider takes part in no collision; it reports
// OverlapBegin to the components of both entities (and of the other side's rigidbody entity)
// once when another collider starts to overlap it, provided one of the two sides has a
// rigidbody (kinematic counts).

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics3d/bounds3d.h"
#include "platform/physics3d/physics3d_link.h"

namespace pel {

class Rigidbody3D;

class Collider3D : public Component {
public:
    enum class Shape { Box, Sphere };

    bool isTrigger = false;
    glm::vec3 center{0.f};  // in the entity's local space (scaled with it)

    virtual Shape ShapeType() const = 0;
    // Half extents (box) or radius in x (sphere), in world units for the given absolute scale.
    virtual glm::vec3 ScaledDimensions(glm::vec3 absScale) const = 0;
    // The world-space box around the collider, from the entity's current pose. Works for any
    // collider, also static ones and before the first physics step.
    virtual Bounds3D Bounds() const = 0;
    // The centre in world space.
    glm::vec3 WorldCenter() const { return Transform().TransformPoint(center); }
    // The rigidbody this collider moves with, or null for a static collider.
    Rigidbody3D* AttachedRigidbody() const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class Physics3DWorld;
    detail::PhysicsLink3D link_;
};

}  // namespace pel
