/*
 * Registers the collider with the physics world on creation and unregisters it through its link,
 * which yields no rigidbody while unset.
 */
#include "platform/physics3d/collider3d.h"

#include "platform/core/engine.h"
#include "platform/physics3d/physics3d_world.h"

namespace pel {

void Collider3D::OnCreate() { GetEngine().System<Physics3DWorld>().Add(*this); }

void Collider3D::OnDestroy() {
    if (link_.world) link_.world->Remove(*this);
}

Rigidbody3D* Collider3D::AttachedRigidbody() const {
    return link_.world ? link_.world->AttachedRigidbody(*this) : nullptr;
}

}  // namespace pel
