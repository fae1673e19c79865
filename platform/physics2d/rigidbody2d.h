#pragma once
// A 2D rigid body. Put it on an entity; the colliders on that entity and on its descendants
// (down to the next Rigidbody2D) become the body's shapes. The body follows the entity's
// world position and z rotation and the entity follows the body after every physics step;
// moving or turning the entity in code teleports the body (its velocity is kept).
//
// Settings may be changed before the entity comes to life (in a template, in `Add`'s
// initialiser) or at any time after; angles are in degrees, angular speeds in degrees per
// second. Units are metres, kilograms and seconds; the world steps 0.02 s at a time.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics2d/physics2d_types.h"

class b2Body;

namespace pel {

class Collider2D;
class Physics2DWorld;
namespace detail2d {
struct WorldImpl;
}

class Rigidbody2D final : public Component {
public:
    enum class BodyType {
        Dynamic,    // moved by forces, gravity and collisions
        Kinematic,  // moved only by its velocity or MovePosition; pushes dynamic bodies
        Static,     // never moves by itself
    };

    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D&) = default;

    BodyType Type() const { return settings_.type; }
    void SetType(BodyType type);
    bool IsKinematic() const { return settings_.type == BodyType::Kinematic; }
    // On: kinematic. Off: dynamic.
    void SetKinematic(bool kinematic) { SetType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }

    // Off takes the body out of the world entirely: it neither moves nor collides nor is found
    // by queries, and keeps its velocity for when it is switched back on.
    bool Simulated() const { return settings_.simulated; }
    void SetSimulated(bool simulated);

    float GravityScale() const { return settings_.gravityScale; }
    void SetGravityScale(float scale);
    // Mass in kilograms, whatever the colliders' sizes (default 1). With auto mass on, the mass
    // comes from the colliders' areas and densities instead.
    float Mass() const;
    void SetMass(float kilograms);
    bool UseAutoMass() const { return settings_.autoMass; }
    void SetUseAutoMass(bool on);
    // Velocity damping per second (0: none).
    float LinearDrag() const { return settings_.linearDrag; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return settings_.angularDrag; }
    void SetAngularDrag(float drag);
    bool FixedRotation() const { return settings_.fixedRotation; }
    void SetFixedRotation(bool fixed);
    // Continuous collision against other moving bodies (fast, small bodies).
    bool IsBullet() const { return settings_.bullet; }
    void SetBullet(bool bullet);
    bool SleepingAllowed() const { return settings_.sleepingAllowed; }
    void SetSleepingAllowed(bool allowed);
    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    glm::vec2 Velocity() const;
    void SetVelocity(glm::vec2 velocity);
    // Degrees per second, counter-clockwise positive.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(glm::vec2 force, glm::vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    // Newton metres (Force) or newton metre seconds (Impulse), counter-clockwise positive.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // The body's world position and z angle in degrees (the entity's, before it has a body).
    glm::vec2 Position() const;
    float Rotation() const;
    // Teleports body and entity at once.
    void SetPosition(glm::vec2 position);
    void SetRotation(float degrees);
    // Moves the body to this point during the next physics step, sweeping it there with the
    // velocity that takes it there in one step (kinematic bodies push what they meet); its own
    // velocity is unchanged afterwards.
    void MovePosition(glm::vec2 position);
    void MoveRotation(float degrees);

    // The colliders that belong to this body (inactive ones included).
    const std::vector<Collider2D*>& AttachedColliders() const { return rt_.colliders; }

    void OnCreate() override;
    void OnDestroy() override;
    void DumpFields(FieldSink& out) const override;

private:
    friend struct detail2d::WorldImpl;
    friend class Physics2DWorld;

    struct Settings {
        BodyType type = BodyType::Dynamic;
        bool simulated = true;
        float gravityScale = 1.f;
        float mass = 1.f;
        bool autoMass = false;
        float linearDrag = 0.f;
        float angularDrag = 0.05f;
        bool fixedRotation = false;
        bool bullet = false;
        bool sleepingAllowed = true;
        // Applied when the body is made (velocity set before the entity came to life).
        glm::vec2 velocity{0.f};
        float angularVelocity = 0.f;  // degrees per second
    };
    // Live state; a copy (a clone) starts without any.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) : Runtime() {}
        Runtime& operator=(const Runtime&) { return *this; }
        Physics2DWorld* world = nullptr;
        b2Body* body = nullptr;
        int index = -1;                  // in the world's body list
        glm::vec3 entityPosition{0.f};   // entity world pose as last synced
        float entityAngle = 0.f;         // radians
        glm::vec2 bodyPosition{0.f};     // body pose as last synced
        float bodyAngle = 0.f;
        bool hasMoveTarget = false;
        bool moving = false;             // a MovePosition / MoveRotation sweep is under way
        glm::vec2 savedVelocity{0.f};
        float savedAngularVelocity = 0.f;
        bool hasMoveRotation = false;
        glm::vec2 moveTarget{0.f};
        float moveRotation = 0.f;        // radians
        std::vector<Collider2D*> colliders;
    };

    Settings settings_;
    Runtime rt_;
};

}  // namespace pel
