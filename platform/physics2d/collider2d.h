#pragma once
// The common part of the 2D colliders (circle, box, polygon, edge). A collider is a shape of
// the nearest Rigidbody2D on its entity or above it; without one it is a static body of its
// own that follows its entity. Its size follows the entity's lossy scale.
//
// Contacts: a solid collision that begins sends ContactBegin to every enabled component on the
// collider's entity (and on the body's entity when that is another one); when either collider
// is a trigger, both sides get OverlapBegin instead. Events are gathered during the physics
// step and delivered right after it, so handlers may destroy entities, create bodies or switch
// them on and off. A receiver destroyed before its turn gets nothing; when the other side was
// destroyed first, the event still comes, with the other's references empty.
//
// The collider's category is its entity's layer; two colliders meet when the layer collision
// matrix (Physics2DWorld::IgnoreLayerCollision) lets their layers meet and each one's own
// collision mask holds the other's layer. At least one of the two must belong to a dynamic
// body: kinematic and static bodies never meet each other (give a trigger that code moves a
// dynamic body with gravity scale 0).

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/physics2d/physics2d_types.h"

class b2Body;
class b2Fixture;

namespace pel {

class Physics2DWorld;
class Rigidbody2D;
namespace detail2d {
struct WorldImpl;
struct ShapeBuild;
}  // namespace detail2d

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D&) = default;

    // A trigger (sensor) reports OverlapBegin and pushes nothing; switchable at run time.
    bool IsTrigger() const { return settings_.isTrigger; }
    void SetTrigger(bool trigger);
    float Friction() const { return settings_.friction; }
    void SetFriction(float friction);
    // Restitution: 0 stops dead, 1 bounces back at full speed.
    float Bounciness() const { return settings_.bounciness; }
    void SetBounciness(float bounciness);
    // Kilograms per square metre; counts only for bodies with auto mass.
    float Density() const { return settings_.density; }
    void SetDensity(float density);
    // Offset of the shape in the entity's local space (scaled with it).
    glm::vec2 Offset() const { return settings_.offset; }
    void SetOffset(glm::vec2 offset);
    // One-way platform: bodies coming from below (or from the side, below the top surface)
    // pass through; bodies falling onto the top land on it. "Up" is the entity's local +y.
    bool OneWay() const { return settings_.oneWay; }
    void SetOneWay(bool oneWay);
    // Layers this collider meets, on top of the layer collision matrix (default: all).
    uint32_t CollisionMask() const { return settings_.collisionMask; }
    void SetCollisionMask(uint32_t mask);

    // The body this collider belongs to (nullptr for a collider that is its own static body).
    Rigidbody2D* AttachedBody() const { return rt_.body; }
    // True while the collider is a shape in the world (alive, active and not degenerate).
    bool InWorld() const { return rt_.fixture != nullptr; }
    // Is the world point inside the shape?
    bool OverlapPoint(glm::vec2 worldPoint) const;
    // World bounding box (zero-sized at the entity's position while not in the world).
    Bounds2D Bounds() const;

    void OnCreate() final;
    void OnDestroy() final;
    void DumpFields(FieldSink& out) const override;

protected:
    // Re-makes the shape after a change of its size or form.
    void ShapeChanged();
    // Writes the shape for the world (in detail2d::ShapeBuild's frame); false when degenerate.
    virtual bool BuildShape(detail2d::ShapeBuild& build) const = 0;

private:
    friend struct detail2d::WorldImpl;
    friend class Physics2DWorld;

    struct Settings {
        bool isTrigger = false;
        float friction = 0.4f;
        float bounciness = 0.f;
        float density = 1.f;
        glm::vec2 offset{0.f};
        bool oneWay = false;
        uint32_t collisionMask = Layers::kAll;
    };
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) : Runtime() {}
        Runtime& operator=(const Runtime&) { return *this; }
        Physics2DWorld* world = nullptr;
        int index = -1;                  // in the world's collider list
        Rigidbody2D* body = nullptr;     // the body it is a shape of
        b2Body* ownBody = nullptr;       // its own static body when there is no Rigidbody2D
        b2Fixture* fixture = nullptr;
        bool degenerate = false;         // the last build had no valid shape
        bool reportedDegenerate = false;
        int layer = 0;                   // as last synced
        glm::vec2 scale{1.f};            // lossy scale the shape was built with
        glm::vec2 relPosition{0.f};      // entity frame in the body's frame, as built
        float relAngle = 0.f;
        glm::vec3 entityPosition{0.f};   // own static body: entity pose as last synced
        float entityAngle = 0.f;         // radians
        glm::vec2 oneWayUp{0.f, 1.f};    // platform "up" in the body's frame
    };

    Settings settings_;
    Runtime rt_;
};

}  // namespace pel
