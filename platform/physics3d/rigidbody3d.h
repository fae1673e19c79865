#pragma once
// A 3D rigid body. Dynamic bodies are moved by the simulation and write their position and
// rotation back to the entity after every physics step; kinematic bodies follow their entity
// (game code moves them) and push dynamic bodies and cloth without being pushed. Moving the
// entity of a dynamic body by hand teleports the body. The fields are read before every step,
// so `isKinematic`, `useGravity`, `drag` and the others may be switched at any time.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics3d/physics3d_link.h"

namespace pel {

enum class ForceMode3D {
    Force,          // newtons, over the next physics step
    Acceleration,   // like Force, ignoring the mass
    Impulse,        // newton-seconds, at once
    VelocityChange  // like Impulse, ignoring the mass
};

class Rigidbody3D : public Component {
public:
    float mass = 1.f;
    float drag = 0.f;            // linear damping per second
    float angularDrag = 0.05f;   // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 v);
    // Radians per second about each world axis.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 w);
    // Ignored by kinematic bodies.
    void AddForce(glm::vec3 force, ForceMode3D mode = ForceMode3D::Force);
    void AddTorque(glm::vec3 torque, ForceMode3D mode = ForceMode3D::Force);
    // A body at rest for a while sleeps until something touches or moves it.
    bool IsSleeping() const;
    void WakeUp();

    void OnCreate() override;
    void OnDestroy() override;
    void DumpFields(FieldSink& out) const override;

private:
    friend class Physics3DWorld;
    detail::PhysicsLink3D link_;
    // Kept while the body is not in a world (a template, an inactive entity).
    glm::vec3 velocity_{0.f};
    glm::vec3 angularVelocity_{0.f};
};

}  // namespace pel
