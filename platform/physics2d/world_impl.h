#pragma once
// Inside the 2D physics world: the Box2D world, the lists of bodies and colliders, the contact
// listener and the event queue. Only platform/physics2d/ includes this header.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/layers.h"
#include "platform/core/object.h"

namespace pel {

class Collider2D;
class Entity;
class Physics2DWorld;
class Rigidbody2D;

namespace detail2d {

inline b2Vec2 ToB2(glm::vec2 v) { return {v.x, v.y}; }
inline glm::vec2 ToGlm(const b2Vec2& v) { return {v.x, v.y}; }
// The z angle (radians) of a rotation: where it turns the x axis.
float AngleZ(const glm::quat& q);
inline glm::vec2 Rotate(glm::vec2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// What a collider needs to write its shape: points in the collider entity's local space
// (unscaled, offset included) map into the body's frame through Map().
struct ShapeBuild {
    glm::vec2 scale{1.f};    // lossy scale of the collider's entity
    glm::vec2 position{0.f}; // the collider entity's origin in the body's frame
    float angle = 0.f;       // the collider entity's rotation in the body's frame (radians)

    b2Vec2 Map(glm::vec2 local) const { return ToB2(position + Rotate(local * scale, angle)); }
    float MaxAbsScale() const { return std::max(std::abs(scale.x), std::abs(scale.y)); }

    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    b2Shape* shape = nullptr;
    std::string error;       // why there is no valid shape, when it is worth a log line
};

// Shared checks for point shapes: true when the hull of `points` has area enough for Box2D.
bool HasArea(const b2Vec2* points, int count);

struct PendingEvent {
    Ref<Collider2D> a, b;        // fixture A's and fixture B's colliders
    bool trigger = false;
    int pointCount = 0;
    std::array<glm::vec2, 2> points{};
    glm::vec2 normal{0.f};       // from A toward B
    glm::vec2 velocityA{0.f}, velocityB{0.f};
};

struct WorldImpl final : b2ContactListener, b2ContactFilter {
    explicit WorldImpl(Physics2DWorld& owner);
    ~WorldImpl() override;

    Physics2DWorld& owner;
    b2World world;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<PendingEvent> events;
    std::vector<PendingEvent> delivering;
    std::vector<b2Contact*> awaitingBegin;   // solid contacts touching but not yet enabled
    std::array<uint32_t, Layers::kCount> layerMasks;
    std::vector<b2Fixture*> scratchFixtures;
    std::vector<Collider2D*> scratchColliders;
    float stepDt = 0.02f;

    // Bodies.
    b2Body* NewBody(const b2BodyDef& def);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void ApplyMass(Rigidbody2D& rb);
    void ApplyEnabled(Rigidbody2D& rb);
    // Teleports the body to its entity when game code moved the entity.
    void SyncBodyPose(Rigidbody2D& rb);
    // Colliders.
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void Attach(Collider2D& c);
    void Detach(Collider2D& c);
    void BuildFixture(Collider2D& c);
    void DestroyFixture(Collider2D& c);
    void Rebuild(Collider2D& c);
    void SyncCollider(Collider2D& c);
    void ResetContactMaterials(Collider2D& c);
    static Rigidbody2D* FindBody(const Collider2D& c);
    static Collider2D* ColliderOf(const b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }

    // Before a step (forStep) or a query: removals, switches, teleports, shape changes.
    void Sync(bool forStep);
    // After a step: entities follow their bodies.
    void WriteBack();
    void Deliver();

    // Queries.
    bool Accept(const b2Fixture* f, uint32_t layerMask, bool hitTriggers) const;
    void QueryShape(const b2Shape& shape, const b2Transform& xf, uint32_t layerMask, bool hitTriggers,
                    std::vector<Collider2D*>& out, bool firstOnly);

    // Box2D callbacks (during the step only record, never act).
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    bool PassesThrough(b2Contact* contact, b2Fixture* platform, int platformChild, b2Fixture* other,
                       int otherChild) const;
};

}  // namespace detail2d
}  // namespace pel
