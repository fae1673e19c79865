/*
 * Forwards a rigidbody's calls to the physics world it registers with in OnCreate. While it has no
 * link, velocities are read from and stored in the component's own fields, and the world takes
 * them over on registration.
 */
#include "platform/physics3d/rigidbody3d.h"

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/physics3d/physics3d_world.h"

namespace pel {

void Rigidbody3D::OnCreate() { GetEngine().System<Physics3DWorld>().Add(*this); }

// Remove copies the last velocities back into the component and clears the link, so later reads
// still give them.
void Rigidbody3D::OnDestroy() {
    if (link_.world) link_.world->Remove(*this);
}

glm::vec3 Rigidbody3D::Velocity() const { return link_.world ? link_.world->GetVelocity(*this, false) : velocity_; }

void Rigidbody3D::SetVelocity(glm::vec3 v) {
    if (link_.world)
        link_.world->SetVelocity(*this, v, false);
    else
        velocity_ = v;
}

glm::vec3 Rigidbody3D::AngularVelocity() const {
    return link_.world ? link_.world->GetVelocity(*this, true) : angularVelocity_;
}

void Rigidbody3D::SetAngularVelocity(glm::vec3 w) {
    if (link_.world)
        link_.world->SetVelocity(*this, w, true);
    else
        angularVelocity_ = w;
}

void Rigidbody3D::AddForce(glm::vec3 force, ForceMode3D mode) {
    // Without a world there is no step to act in, so the push is dropped rather than stored.
    if (link_.world) link_.world->Push(*this, force, mode, false);
}

void Rigidbody3D::AddTorque(glm::vec3 torque, ForceMode3D mode) {
    if (link_.world) link_.world->Push(*this, torque, mode, true);
}

bool Rigidbody3D::IsSleeping() const { return link_.world && link_.world->IsSleeping(*this); }

void Rigidbody3D::WakeUp() {
    if (link_.world) link_.world->WakeUp(*this);
}

void Rigidbody3D::DumpFields(FieldSink& out) const {
    out.Field("mass", mass);
    out.Field("isKinematic", isKinematic);
    out.Field("useGravity", useGravity);
    out.Field("velocity", Velocity());
}

}  // namespace pel
