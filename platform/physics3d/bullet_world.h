#pragma once
// Private to platform/physics3d: the records the world keeps for each component and the Bullet
// objects made from them. Nothing outside this folder includes this header.

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics3d/cloth.h"
#include "platform/physics3d/collider3d.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody3d.h"

namespace pel {

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform Pose(glm::vec3 p, glm::quat q) { return btTransform(ToBt(q), ToBt(p)); }

namespace detail {

// Every Bullet object's user pointer is one of these.
struct Entry3D {
    enum class Kind : uint8_t { Collider, Rigid, Cloth };
    explicit Entry3D(Kind k) : kind(k) {}
    Kind kind;
};

struct RigidEntry3D;

struct ColliderEntry3D : Entry3D {
    ColliderEntry3D() : Entry3D(Kind::Collider) {}
    Collider3D* comp = nullptr;
    uint32_t id = 0;               // never reused: overlap pairs are keyed by it
    RigidEntry3D* rb = nullptr;    // the body it moves with, or null (static)
    // What the Bullet objects were made from.
    bool needsRebuild = true;
    bool active = false;
    bool trigger = false;
    glm::vec3 dims{0.f};
    glm::vec3 relPos{0.f};         // pose in the body entity's frame (body members)
    glm::quat relRot{1.f, 0.f, 0.f, 0.f};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btPairCachingGhostObject> ghost;  // a trigger
    std::unique_ptr<btRigidBody> fixed;               // a static solid collider
    glm::vec3 posedPos{0.f};       // world pose last given to `ghost` or `fixed`
    glm::quat posedRot{1.f, 0.f, 0.f, 0.f};
    // A sphere that cloth is kept out of: where it was and how fast it moved in the last step.
    uint64_t trackedStep = 0;
    btVector3 trackedCenter{0.f, 0.f, 0.f};
    btVector3 trackedVelocity{0.f, 0.f, 0.f};

    bool Member() const { return rb && active && !trigger; }
};

struct RigidEntry3D : Entry3D {
    RigidEntry3D() : Entry3D(Kind::Rigid) {}
    Rigidbody3D* comp = nullptr;
    bool dirty = true;
    bool active = false;
    bool kinematic = false;
    float mass = 0.f;
    bool gravityOn = false;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    btTransform offset = btTransform::getIdentity();  // body frame in the entity frame
    std::vector<ColliderEntry3D*> members;            // compound child order
    glm::vec3 writtenPos{0.f};     // entity pose after the last write-back or teleport
    glm::quat writtenRot{1.f, 0.f, 0.f, 0.f};
    // Kept while there is no body, and carried over when the body is rebuilt.
    glm::vec3 velocity{0.f};
    glm::vec3 angularVelocity{0.f};
    // Continuous forces and torques for the next step.
    glm::vec3 force{0.f};
    glm::vec3 torque{0.f};
    glm::vec3 angularAcceleration{0.f};
};

struct ClothEntry3D : Entry3D {
    ClothEntry3D() : Entry3D(Kind::Cloth) {}
    Cloth* comp = nullptr;
    std::unique_ptr<btSoftBody> body;
    struct SpherePair {
        ColliderEntry3D* a;
        ColliderEntry3D* b;
    };
    std::vector<SpherePair> spheres;      // kept out of after every step
    std::vector<int> pinned;
    std::vector<btVector3> targets;       // pinned node positions this step
    uint32_t layoutVersion = 0;           // of the layout the body was made from
};

// Pairs the broad phase may make: none with cloth (its spheres are handled after the step);
// triggers only where one side has a rigidbody.
struct PairFilter3D final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

}  // namespace detail

struct Physics3DWorld::Impl {
    explicit Impl(Engine& e);
    ~Impl();

    // Applying component changes, before a step.
    void Sync(float dt);
    detail::RigidEntry3D* Resolve(const detail::ColliderEntry3D& c) const;
    void SyncCollider(detail::ColliderEntry3D& c);
    void RebuildCollider(detail::ColliderEntry3D& c);
    void DestroyColliderObjects(detail::ColliderEntry3D& c);
    void RebuildRigid(detail::RigidEntry3D& r);
    void TearDownRigid(detail::RigidEntry3D& r);
    void PoseRigid(detail::RigidEntry3D& r, float dt);
    void PoseFixed(detail::ColliderEntry3D& c, btCollisionObject& obj);
    void ApplyGravity(detail::RigidEntry3D& r);
    void ForgetShape(btCollisionShape* shape);
    void ClearSoftContacts();
    // After a step.
    void WriteBack();
    void DetectOverlaps();
    // Cloth (physics3d_cloth.cpp).
    void SyncCloth(detail::ClothEntry3D& ce, float dt);
    void BuildCloth(detail::ClothEntry3D& ce);
    void TearDownCloth(detail::ClothEntry3D& ce);
    void AfterClothStep(detail::ClothEntry3D& ce, float dt);
    void TrackSphere(detail::ColliderEntry3D& c, float dt);

    detail::ColliderEntry3D* EntryOf(const Collider3D& c) const;
    detail::RigidEntry3D* EntryOf(const Rigidbody3D& r) const;

    Engine& engine;
    glm::vec3 gravity = Physics3DWorld::DefaultGravity();
    uint64_t steps = 0;
    uint32_t nextId = 1;
    bool structureDirty = true;
    int ghostCount = 0;

    std::unique_ptr<btSoftBodyRigidBodyCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btGhostPairCallback> ghostCallback;
    detail::PairFilter3D filter;
    std::unique_ptr<btSoftRigidDynamicsWorld> world;

    std::vector<std::unique_ptr<detail::ColliderEntry3D>> colliders;
    std::vector<std::unique_ptr<detail::RigidEntry3D>> rigids;
    std::vector<std::unique_ptr<detail::ClothEntry3D>> cloths;

    // Trigger pairs overlapping after the last step, as sorted keys (lower id << 32 | higher).
    struct Hit {
        uint64_t key;
        detail::ColliderEntry3D* a;
        detail::ColliderEntry3D* b;
    };
    std::vector<Hit> hits;
    std::vector<uint64_t> overlapping;
    struct PendingOverlap {
        Ref<Collider3D> a;
        Ref<Collider3D> b;
    };
    std::vector<PendingOverlap> pending;
    std::vector<PendingOverlap> delivering;
    std::vector<btVector3> scratchPoints;
    std::vector<btScalar> scratchMasses;
};

}  // namespace pel
