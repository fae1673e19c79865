/*
 * Keeps a body's settings and passes changes on to its Box2D body when there is one. Without a
 * body, setters only record values, and getters fall back to them or to the entity's pose. Once
 * the body exists, velocities are read from and written to it alone. Changes to mass, simulation
 * state and pose go through WorldImpl. Angles are degrees at this interface and radians in Box2D.
 */
#include "platform/physics2d/rigidbody2d.h"

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/world_impl.h"

namespace pel {

using detail2d::AngleZ;
using detail2d::ToB2;
using detail2d::ToGlm;

namespace {
const char* BodyTypeName(Rigidbody2D::BodyType t) {
    switch (t) {
        case Rigidbody2D::BodyType::Kinematic: return "Kinematic";
        case Rigidbody2D::BodyType::Static: return "Static";
        case Rigidbody2D::BodyType::Dynamic: break;
    }
    return "Dynamic";
}
// Dynamic leaves the switch and shares the final return with any value outside the enum.
b2BodyType ToB2Type(Rigidbody2D::BodyType t) {
    switch (t) {
        case Rigidbody2D::BodyType::Kinematic: return b2_kinematicBody;
        case Rigidbody2D::BodyType::Static: return b2_staticBody;
        case Rigidbody2D::BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}
}  // namespace

void Rigidbody2D::OnCreate() {
    rt_.world = &GetEngine().System<Physics2DWorld>();
    rt_.world->impl_->AddBody(*this);
}

void Rigidbody2D::OnDestroy() {
    // Without a body there is nothing to remove from the world.
    if (rt_.world && rt_.body) rt_.world->impl_->RemoveBody(*this);
}

void Rigidbody2D::SetType(BodyType type) {
    if (settings_.type == type) return;
    settings_.type = type;
    if (!rt_.body) return;
    rt_.body->SetType(ToB2Type(type));
    // Box2D's SetType recomputes the mass from the fixtures, so the configured mass has to be
    // applied again afterwards.
    rt_.world->impl_->ApplyMass(*this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    settings_.simulated = simulated;
    if (rt_.body) rt_.world->impl_->ApplyEnabled(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    settings_.gravityScale = scale;
    if (rt_.body) {
        rt_.body->SetGravityScale(scale);
        // A sleeping body would not respond to the new scale.
        rt_.body->SetAwake(true);
    }
}

float Rigidbody2D::Mass() const {
    // Box2D keeps a mass of 0 for static and kinematic bodies, so those report the configured
    // value instead.
    if (rt_.body && rt_.body->GetType() == b2_dynamicBody) return rt_.body->GetMass();
    return settings_.mass;
}

void Rigidbody2D::SetMass(float kilograms) {
    // The lower limit keeps the mass above zero, since Box2D works with its inverse: SetMass(0)
    // stores 0.0001 kg.
    settings_.mass = std::max(kilograms, 1e-4f);
    if (rt_.body) rt_.world->impl_->ApplyMass(*this);
}

void Rigidbody2D::SetUseAutoMass(bool on) {
    settings_.autoMass = on;
    if (rt_.body) rt_.world->impl_->ApplyMass(*this);
}

void Rigidbody2D::SetLinearDrag(float drag) {
    settings_.linearDrag = std::max(drag, 0.f);
    if (rt_.body) rt_.body->SetLinearDamping(settings_.linearDrag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    settings_.angularDrag = std::max(drag, 0.f);
    if (rt_.body) rt_.body->SetAngularDamping(settings_.angularDrag);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    settings_.fixedRotation = fixed;
    if (!rt_.body) return;
    rt_.body->SetFixedRotation(fixed);
    // SetFixedRotation also makes Box2D recompute the mass from the fixtures, so ApplyMass must
    // follow it.
    rt_.world->impl_->ApplyMass(*this);
}

void Rigidbody2D::SetBullet(bool bullet) {
    settings_.bullet = bullet;
    if (rt_.body) rt_.body->SetBullet(bullet);
}

void Rigidbody2D::SetSleepingAllowed(bool allowed) {
    settings_.sleepingAllowed = allowed;
    if (rt_.body) rt_.body->SetSleepingAllowed(allowed);
}

bool Rigidbody2D::IsAwake() const { return rt_.body && rt_.body->IsAwake(); }
void Rigidbody2D::WakeUp() {
    if (rt_.body) rt_.body->SetAwake(true);
}
void Rigidbody2D::Sleep() {
    if (rt_.body) rt_.body->SetAwake(false);
}

glm::vec2 Rigidbody2D::Velocity() const {
    return rt_.body ? ToGlm(rt_.body->GetLinearVelocity()) : settings_.velocity;
}

// Box2D ignores this for a static body and wakes a sleeping one when the velocity isn't zero.
void Rigidbody2D::SetVelocity(glm::vec2 velocity) {
    if (rt_.body)
        rt_.body->SetLinearVelocity(ToB2(velocity));
    else
        settings_.velocity = velocity;
}

float Rigidbody2D::AngularVelocity() const {
    return rt_.body ? glm::degrees(rt_.body->GetAngularVelocity()) : settings_.angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (rt_.body)
        rt_.body->SetAngularVelocity(glm::radians(degreesPerSecond));
    else
        settings_.angularVelocity = degreesPerSecond;
}

// Without a body the force is dropped, not kept for later as a velocity is. Box2D applies it to
// dynamic bodies only, and `true` wakes a sleeping one. On 2 kg, a force of 10 adds 0.1 m/s over a
// 0.02 s step, while an impulse of 10 adds 5 m/s.
void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
    if (!rt_.body) return;
    if (mode == ForceMode2D::Impulse)
        rt_.body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        rt_.body->ApplyForceToCenter(ToB2(force), true);
}

// A point away from the centre of mass also changes the spin.
void Rigidbody2D::AddForceAtPosition(glm::vec2 force, glm::vec2 worldPoint, ForceMode2D mode) {
    if (!rt_.body) return;
    if (mode == ForceMode2D::Impulse)
        rt_.body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    else
        rt_.body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!rt_.body) return;
    if (mode == ForceMode2D::Impulse)
        rt_.body->ApplyAngularImpulse(torque, true);
    else
        rt_.body->ApplyTorque(torque, true);
}

glm::vec2 Rigidbody2D::Position() const {
    if (rt_.body) return ToGlm(rt_.body->GetPosition());
    glm::vec3 p = GetEntity().Transform().WorldPosition();
    return {p.x, p.y};
}

// Box2D's angle isn't wrapped, so a body that keeps turning can report more than 360 degrees.
float Rigidbody2D::Rotation() const {
    if (rt_.body) return glm::degrees(rt_.body->GetAngle());
    return glm::degrees(AngleZ(GetEntity().Transform().WorldRotation()));
}

void Rigidbody2D::SetPosition(glm::vec2 position) {
    pel::Transform& t = GetEntity().Transform();
    // The entity moves first, so that SyncBodyPose finds the new pose; z is kept, as the 2D
    // position has none.
    t.SetWorldPosition({position.x, position.y, t.WorldPosition().z});
    if (rt_.body) rt_.world->impl_->SyncBodyPose(*this);
}

void Rigidbody2D::SetRotation(float degrees) {
    GetEntity().Transform().SetWorldAngleZ(degrees);
    if (rt_.body) rt_.world->impl_->SyncBodyPose(*this);
}

// Only records the target for the next step, so a second call before then replaces the first.
// Without a body there is nothing to sweep, and the entity is placed at once.
void Rigidbody2D::MovePosition(glm::vec2 position) {
    if (!rt_.body) {
        SetPosition(position);
        return;
    }
    rt_.hasMoveTarget = true;
    rt_.moveTarget = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!rt_.body) {
        SetRotation(degrees);
        return;
    }
    rt_.hasMoveRotation = true;
    // Stored in radians, unlike the argument.
    rt_.moveRotation = glm::radians(degrees);
}

void Rigidbody2D::DumpFields(FieldSink& out) const {
    out.Field("bodyType", BodyTypeName(settings_.type));
    out.Field("simulated", settings_.simulated);
    out.Field("velocity", Velocity());
}

}  // namespace pel
