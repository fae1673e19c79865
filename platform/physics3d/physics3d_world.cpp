/*
 * Simulates registered colliders, rigidbodies and cloths in one Bullet world. Registering a
 * component only makes a record linked to it; the Bullet objects are made or remade at the start
 * of the next PhysicsStep, when the component fields are compared with what the record was built
 * from. The step then runs Bullet, writes the poses of moving bodies back to their entities and
 * tests triggers against the result. New overlaps wait in `pending` until DeliverPhysicsEvents
 * passes them to the components. Bodies use shapes owned by the collider records, so a body has to
 * be torn down before the shape of one of its members is freed.
 */
#include "platform/physics3d/physics3d_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics3d/bullet_world.h"

namespace pel {

using detail::ClothEntry3D;
using detail::ColliderEntry3D;
using detail::Entry3D;
using detail::RigidEntry3D;

namespace {

// Velocity lost per second, as "v / (1 + drag * dt)" per step, in the form the solver damps by:
// v *= (1 - d) ^ dt.
btScalar DragToDamping(float drag) {
    if (drag <= 0.f) return 0.f;
    const float dt = 0.02f;
    // The conversion is exact for a step of 0.02 s. Drag 1 gives 1.02 ^ -50 = 0.37 of the velocity
    // left after a second, so a damping of 0.63; over one such step the solver then multiplies by
    // 0.37 ^ 0.02 = 1 / 1.02.
    float perSecond = std::pow(1.f + drag * dt, -1.f / dt);
    return std::clamp(1.f - perSecond, 0.f, 1.f);
}

std::unique_ptr<btCollisionShape> MakeShape(Collider3D::Shape kind, glm::vec3 dims) {
    // The floor of 1e-3 keeps a collider with zero size or zero scale from making a degenerate
    // shape.
    if (kind == Collider3D::Shape::Sphere) return std::make_unique<btSphereShape>(std::max(dims.x, 1e-3f));
    glm::vec3 half = glm::max(dims, glm::vec3(1e-3f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The margin lies inside the box; keep it well below the thinnest half extent.
    float smallest = std::min(half.x, std::min(half.y, half.z));
    // Half extents of 0.5 get the full 0.04; a plate with a half thickness of 0.05 gets 0.025.
    box->setMargin(std::min(0.04f, smallest * 0.5f));
    return box;
}

bool IsGhost(const Entry3D* e) {
    return e->kind == Entry3D::Kind::Collider && static_cast<const ColliderEntry3D*>(e)->ghost;
}
// Moves with a rigidbody (dynamic or kinematic).
bool Moving(const Entry3D* e) {
    // A collider record counts through its `rb`, which a trigger on a body has too, so a moving
    // trigger meets static colliders.
    return e->kind == Entry3D::Kind::Rigid ||
           (e->kind == Entry3D::Kind::Collider && static_cast<const ColliderEntry3D*>(e)->rb);
}

// An exact shape test behind the broad-phase pair: true when the shapes interpenetrate.
// For a compound body, the children that touch are collected in `children`.
struct PenetrationTest final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    bool any = false;
    uint64_t children = 0;
    void Reset(const btCollisionObject* s) {
        self = s;
        any = false;
        children = 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper*, int, int index1) override {
        // Bullet also reports points where the shapes are merely close, with a positive distance.
        // Those and exact touching do not count.
        if (cp.getDistance() >= 0.f) return 0.f;
        any = true;
        // Bullet may pass the two objects in either order, so the index is taken from whichever
        // side is not `self`.
        int other = w0->getCollisionObject() == self ? index1 : index0;
        // Child 3 sets bit 3, the value 8. An index outside 0 to 63 has no bit in the mask and
        // sets only `any`.
        if (other >= 0 && other < 64) children |= uint64_t{1} << other;
        return 0.f;
    }
};

}  // namespace

bool detail::PairFilter3D::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Each side's mask has to accept the other's group, as in Bullet's default filter, which this
    // callback replaces.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* e0 = o0 ? static_cast<const Entry3D*>(o0->getUserPointer()) : nullptr;
    auto* e1 = o1 ? static_cast<const Entry3D*>(o1->getUserPointer()) : nullptr;
    if (!e0 || !e1) return true;
    if (e0->kind == Entry3D::Kind::Cloth || e1->kind == Entry3D::Kind::Cloth) return false;
    // This lets a trigger pair with a static collider only if the trigger itself belongs to a
    // body. Two triggers need a body on at least one side.
    if (IsGhost(e0) || IsGhost(e1)) return Moving(e0) || Moving(e1);
    return true;
}

// The world ----------------------------------------------------------------------------------

Physics3DWorld::Impl::Impl(Engine& e) : engine(e) {
    // Bullet's default pools hold 4096 contact manifolds and collision algorithms (4.6 MB,
    // kept for the run); the scenes have a few dozen bodies. Past the pools Bullet allocates
    // from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config = std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btSoftRigidDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                       config.get());
    // Without this callback Bullet does not fill the pair lists of ghost objects, and
    // DetectOverlaps would find nothing in them.
    ghostCallback = std::make_unique<btGhostPairCallback>();
    broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(ghostCallback.get());
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Static objects get their box refreshed when they are moved, not every step.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBt(gravity));
    btSoftBodyWorldInfo& info = world->getWorldInfo();
    // Soft bodies read gravity from this info block and not from the world, so both places are set
    // here and in SetGravity.
    info.m_gravity = ToBt(gravity);
    info.m_sparsesdf.Initialize();
    info.air_density = 0.f;
    colliders.reserve(64);
    rigids.reserve(64);
    hits.reserve(32);
    overlapping.reserve(32);
    pending.reserve(16);
    delivering.reserve(16);
}

// Members are destroyed in reverse order, which would free the records and their Bullet objects
// while the world still listed them. So everything is taken out of the world first, bodies ahead
// of the collider shapes they use.
Physics3DWorld::Impl::~Impl() {
    for (auto& c : cloths) TearDownCloth(*c);
    for (auto& r : rigids) TearDownRigid(*r);
    for (auto& c : colliders) DestroyColliderObjects(*c);
    world.reset();
}

detail::ColliderEntry3D* Physics3DWorld::Impl::EntryOf(const Collider3D& c) const {
    // The cast holds because Add(Collider3D&) links a collider only to a ColliderEntry3D. An
    // unregistered collider gives null.
    return static_cast<ColliderEntry3D*>(c.link_.entry);
}
detail::RigidEntry3D* Physics3DWorld::Impl::EntryOf(const Rigidbody3D& r) const {
    return static_cast<RigidEntry3D*>(r.link_.entry);
}

// The soft-body distance cache identifies its cells by shape pointer. Cells of a freed shape have
// to go, or a new shape at the same address could be given the old distances.
void Physics3DWorld::Impl::ForgetShape(btCollisionShape* shape) {
    if (shape) world->getWorldInfo().m_sparsesdf.RemoveReferences(shape);
}

// Rigid contacts kept in a soft body point at the collision objects they were made with, so they
// are dropped whenever such an object is destroyed.
void Physics3DWorld::Impl::ClearSoftContacts() {
    btSoftBodyArray& softs = world->getSoftBodyArray();
    for (int i = 0; i < softs.size(); ++i) softs[i]->m_rcontacts.clear();
}

// Searches the collider's own entity first, then each ancestor. A rigidbody that is unregistered
// or inactive is passed over, so the collider can end up on one further up.
detail::RigidEntry3D* Physics3DWorld::Impl::Resolve(const ColliderEntry3D& c) const {
    for (const Entity* e = &c.comp->GetEntity(); e; e = e->Parent())
        for (auto& comp : e->Components()) {
            auto* rb = dynamic_cast<Rigidbody3D*>(comp.get());
            if (rb && rb->link_.entry && rb->IsActiveAndEnabled()) return EntryOf(*rb);
        }
    return nullptr;
}

// Takes the objects out of the world before freeing them, and frees the shape last because they
// point at it. If the shape is in use by a rigidbody, the caller must have torn that body down
// already. Calling it with nothing built does nothing.
void Physics3DWorld::Impl::DestroyColliderObjects(ColliderEntry3D& c) {
    if (c.ghost) {
        world->removeCollisionObject(c.ghost.get());
        c.ghost.reset();
        --ghostCount;
    }
    if (c.fixed) {
        world->removeRigidBody(c.fixed.get());
        c.fixed.reset();
        ClearSoftContacts();
    }
    if (c.shape) {
        ForgetShape(c.shape.get());
        c.shape.reset();
    }
}

// Works from the record's fields, not the component's flags, so SyncCollider has to store the new
// state before calling it. An inactive collider ends up with no objects at all.
void Physics3DWorld::Impl::RebuildCollider(ColliderEntry3D& c) {
    DestroyColliderObjects(c);
    if (!c.active) return;
    c.shape = MakeShape(c.comp->ShapeType(), c.dims);
    if (c.Member()) return;  // the body's rebuild takes the shape
    const Transform& t = c.comp->Transform();
    c.posedPos = t.TransformPoint(c.comp->center);
    c.posedRot = t.WorldRotation();
    if (c.trigger) {
        c.ghost = std::make_unique<btPairCachingGhostObject>();
        c.ghost->setCollisionShape(c.shape.get());
        c.ghost->setCollisionFlags(c.ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c.ghost->setWorldTransform(Pose(c.posedPos, c.posedRot));
        // The user pointer is set before the object joins the world, because the pair filter reads
        // it as soon as the broad phase makes pairs.
        c.ghost->setUserPointer(&c);
        world->addCollisionObject(c.ghost.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
        ++ghostCount;
    } else {
        // Mass 0 is what makes a Bullet body static.
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, c.shape.get());
        info.m_startWorldTransform = Pose(c.posedPos, c.posedRot);
        info.m_friction = 0.5f;
        c.fixed = std::make_unique<btRigidBody>(info);
        c.fixed->setUserPointer(&c);
        world->addRigidBody(c.fixed.get());
    }
}

// Compares the state the component asks for with the state the record was built from, and rebuilds
// on any difference. The bodies involved are only torn down and marked dirty here; Sync rebuilds
// them once all colliders are done.
void Physics3DWorld::Impl::SyncCollider(ColliderEntry3D& c) {
    Collider3D& k = *c.comp;
    // The walk up the hierarchy runs only while `structureDirty` is set; otherwise the last answer
    // stands.
    RigidEntry3D* want = structureDirty ? Resolve(c) : c.rb;
    const bool act = k.IsActiveAndEnabled();
    const bool trig = k.isTrigger;
    const Transform& t = k.Transform();
    const glm::vec3 dims = k.ScaledDimensions(glm::abs(t.LossyScale()));
    // For static colliders and triggers both values keep these defaults, so a mere move is no
    // change and causes no rebuild. PoseFixed moves their objects instead.
    glm::vec3 relPos{0.f};
    glm::quat relRot{1.f, 0.f, 0.f, 0.f};
    if (want && act && !trig) {
        // The pose in the body entity's frame, from the local transforms in between (so it
        // does not wobble with the body's own motion).
        const Entity& bodyEntity = want->comp->GetEntity();
        glm::mat4 chain(1.f);
        glm::quat rot{1.f, 0.f, 0.f, 0.f};
        // Stops below the body entity, whose own transform stays out of the chain. For a collider
        // on the body entity itself the loop does not run and the chain stays the identity.
        for (const Entity* e = &k.GetEntity(); e && e != &bodyEntity; e = e->Parent()) {
            chain = e->Transform().LocalMatrix() * chain;
            rot = e->Transform().LocalRotation() * rot;
        }
        // Bullet's body frame carries no scale, so the body entity's scale is multiplied in. With
        // center (1, 0, 0) on a child at (0, 1, 0) and a body scale of 2, the chain gives (1, 1,
        // 0) and the result is (2, 2, 0).
        relPos = bodyEntity.Transform().LossyScale() * glm::vec3(chain * glm::vec4(k.center, 1.f));
        relRot = rot;
    }
    const bool changed = c.needsRebuild || want != c.rb || act != c.active || trig != c.trigger ||
                         dims != c.dims || relPos != c.relPos || relRot != c.relRot;
    if (!changed) return;
    // Member() still answers for the old state here. The body being left must let go of the shape
    // before RebuildCollider frees it.
    if (c.Member()) {
        TearDownRigid(*c.rb);
        c.rb->dirty = true;
    }
    c.needsRebuild = false;
    c.rb = want;
    c.active = act;
    c.trigger = trig;
    c.dims = dims;
    c.relPos = relPos;
    c.relRot = relRot;
    RebuildCollider(c);
    // Now Member() answers for the new state. The body being joined may be another one, and it too
    // has to be remade with this collider in it.
    if (c.Member()) {
        TearDownRigid(*c.rb);
        c.rb->dirty = true;
    }
}

// Destroys the body but keeps the record, so RebuildRigid can give a new body the saved
// velocities. It does not set `dirty`: a caller that wants a new body must do that itself.
void Physics3DWorld::Impl::TearDownRigid(RigidEntry3D& r) {
    if (!r.body) return;
    if (!r.kinematic) {
        r.velocity = ToGlm(r.body->getLinearVelocity());
        r.angularVelocity = ToGlm(r.body->getAngularVelocity());
    }
    world->removeRigidBody(r.body.get());
    r.body.reset();
    if (r.compound) {
        ForgetShape(r.compound.get());
        r.compound.reset();
    }
    if (r.empty) {
        ForgetShape(r.empty.get());
        r.empty.reset();
    }
    r.members.clear();
    ClearSoftContacts();
}

// Needs the members' shapes, so it runs after every collider has been synced. An inactive
// rigidbody is left without a body, and its velocities stay in the record.
void Physics3DWorld::Impl::RebuildRigid(RigidEntry3D& r) {
    TearDownRigid(r);
    r.dirty = false;
    if (!r.active) return;
    // The order found here becomes the child order of the compound, which DetectOverlaps relies on
    // to turn a child index back into a collider.
    for (auto& c : colliders)
        if (c->rb == &r && c->Member() && c->shape) r.members.push_back(c.get());

    btCollisionShape* shape = nullptr;
    r.offset.setIdentity();
    if (r.members.size() == 1) {
        ColliderEntry3D& m = *r.members.front();
        shape = m.shape.get();
        // A single shape is used directly, with the body placed at the collider and `offset`
        // recording the difference. For a collider at (0, 1, 0) the body sits one unit above the
        // entity, and so does its centre of mass. A compound keeps the identity offset, with the
        // centre of mass at the entity's origin.
        r.offset = Pose(m.relPos, m.relRot);
    } else if (r.members.empty()) {
        r.empty = std::make_unique<btEmptyShape>();
        shape = r.empty.get();
    } else {
        r.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.members.size()));
        for (ColliderEntry3D* m : r.members) r.compound->addChildShape(Pose(m->relPos, m->relRot), m->shape.get());
        shape = r.compound.get();
    }

    Rigidbody3D& k = *r.comp;
    r.kinematic = k.isKinematic;
    // The value is stored unclamped because Sync compares it with the component's. A clamped one
    // would make a mass of 0 look changed at every step.
    r.mass = k.mass;
    // Bullet treats mass 0 as static, so a dynamic body gets at least 1e-4.
    const btScalar mass = r.kinematic ? 0.f : std::max(k.mass, 1e-4f);
    btVector3 inertia(0.f, 0.f, 0.f);
    if (!r.kinematic) {
        // Bullet's empty shape cannot work out an inertia, so one is supplied: for mass 3 it is
        // 0.5 about each axis.
        if (r.members.empty())
            inertia = btVector3(1.f, 1.f, 1.f) * (mass / 6.f);  // a unit cube's
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    const Transform& t = k.Transform();
    r.writtenPos = t.WorldPosition();
    r.writtenRot = t.WorldRotation();
    info.m_startWorldTransform = Pose(r.writtenPos, r.writtenRot) * r.offset;
    info.m_friction = 0.5f;
    r.body = std::make_unique<btRigidBody>(info);
    r.body->setUserPointer(&r);
    // Set before the body is added, since otherwise the world would give it the world's gravity.
    // ApplyGravity controls it per body instead.
    r.body->setFlags(r.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (r.kinematic) r.body->setCollisionFlags(r.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    world->addRigidBody(r.body.get());
    if (r.kinematic) {
        // TearDownRigid does not save a kinematic body's velocity either, so a body that turns
        // dynamic again starts from rest unless SetVelocity stored something in the meantime.
        r.velocity = glm::vec3(0.f);
        r.angularVelocity = glm::vec3(0.f);
    } else {
        r.body->setLinearVelocity(ToBt(r.velocity));
        r.body->setAngularVelocity(ToBt(r.angularVelocity));
        if (!r.members.empty()) {
            // Swept tests for fast bodies, so they do not pass through thin walls.
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 half = (hi - lo) * 0.5f;
            btScalar smallest = std::min(half.x(), std::min(half.y(), half.z()));
            // A ball of radius 0.1 is swept once it moves more than 0.1 in a step, using a sphere
            // of radius 0.08.
            r.body->setCcdMotionThreshold(smallest);
            r.body->setCcdSweptSphereRadius(smallest * 0.8f);
        }
        r.gravityOn = !k.useGravity;  // forces ApplyGravity to set it
        ApplyGravity(r);
    }
}

void Physics3DWorld::Impl::ApplyGravity(RigidEntry3D& r) {
    const bool on = r.comp->useGravity;
    r.body->setGravity(on ? ToBt(gravity) : btVector3(0.f, 0.f, 0.f));
    // Only a switch wakes the body. This runs for each dynamic body at each step, so waking it
    // every time would keep it from ever falling asleep.
    if (on != r.gravityOn) {
        r.gravityOn = on;
        r.body->activate(true);
    }
}

void Physics3DWorld::Impl::PoseRigid(RigidEntry3D& r, float dt) {
    Rigidbody3D& k = *r.comp;
    const Transform& t = k.Transform();
    const glm::vec3 p = t.WorldPosition();
    const glm::quat q = t.WorldRotation();
    btRigidBody& b = *r.body;
    if (r.kinematic) {
        // The step works out the body's velocity from this move. A kinematic body left alone
        // falls asleep like any other and costs nothing until it is moved again.
        if (p != r.writtenPos || q != r.writtenRot) {
            b.setWorldTransform(Pose(p, q) * r.offset);
            b.activate(true);
            r.writtenPos = p;
            r.writtenRot = q;
        }
        return;
    }
    // A pose other than the one left by the last write-back means that game code moved the entity.
    // The body jumps there and keeps its velocity.
    if (p != r.writtenPos || q != r.writtenRot) {
        const btTransform to = Pose(p, q) * r.offset;
        b.setWorldTransform(to);
        b.setInterpolationWorldTransform(to);
        b.activate(true);
        world->updateSingleAabb(&b);
        r.writtenPos = p;
        r.writtenRot = q;
    }
    ApplyGravity(r);
    b.setDamping(DragToDamping(k.drag), DragToDamping(k.angularDrag));
    const btScalar angular = k.freezeRotation ? 0.f : 1.f;
    // The factor is set to 0 or 1 on all axes together, so x stands for all three. It only holds
    // off new spin, which is why existing spin is cleared when rotation freezes.
    if (b.getAngularFactor().x() != angular) {
        b.setAngularFactor(angular);
        if (k.freezeRotation) b.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    }
    // Push collects forces in the record, also while there is no body. They are handed over once
    // and zeroed, so a lasting force has to be pushed again for each step. Applying a force does
    // not wake a Bullet body, hence the activate call.
    if (r.force != glm::vec3(0.f)) {
        b.applyCentralForce(ToBt(r.force));
        b.activate(true);
        r.force = glm::vec3(0.f);
    }
    if (r.torque != glm::vec3(0.f)) {
        b.applyTorque(ToBt(r.torque));
        b.activate(true);
        r.torque = glm::vec3(0.f);
    }
    if (r.angularAcceleration != glm::vec3(0.f)) {
        // An acceleration of 10 over a step of 0.02 s adds 0.2 to the angular velocity, whatever
        // the body's inertia.
        b.setAngularVelocity(b.getAngularVelocity() + ToBt(r.angularAcceleration * dt));
        b.activate(true);
        r.angularAcceleration = glm::vec3(0.f);
    }
}

// Serves both static bodies and triggers. An unchanged pose costs only the comparison; after a
// move the bounding box has to be refreshed here, as the world does not do it for static objects.
void Physics3DWorld::Impl::PoseFixed(ColliderEntry3D& c, btCollisionObject& obj) {
    const Transform& t = c.comp->Transform();
    const glm::vec3 p = t.TransformPoint(c.comp->center);
    const glm::quat q = t.WorldRotation();
    if (p == c.posedPos && q == c.posedRot) return;
    c.posedPos = p;
    c.posedRot = q;
    obj.setWorldTransform(Pose(p, q));
    world->updateSingleAabb(&obj);
}

// The order matters. Rigidbody activity comes first, because it decides which body each collider
// resolves to; syncing colliders then marks more bodies dirty; those are rebuilt before any pose
// or force is applied to them.
void Physics3DWorld::Impl::Sync(float dt) {
    for (auto& rp : rigids) {
        RigidEntry3D& r = *rp;
        const bool act = r.comp->IsActiveAndEnabled();
        if (act != r.active) {
            r.active = act;
            r.dirty = true;
            structureDirty = true;
        }
        // Both values are fixed into the body when it is made, so a change needs a new one. Mass
        // is ignored while kinematic, where Bullet is given 0.
        if (r.active && r.body && (r.comp->isKinematic != r.kinematic || (!r.kinematic && r.comp->mass != r.mass)))
            r.dirty = true;
    }
    for (auto& c : colliders) SyncCollider(*c);
    structureDirty = false;
    for (auto& r : rigids)
        if (r->dirty) RebuildRigid(*r);
    for (auto& r : rigids)
        if (r->body) PoseRigid(*r, dt);
    for (auto& c : colliders)
        if (c->fixed) PoseFixed(*c, *c->fixed);
    for (auto& c : cloths) SyncCloth(*c, dt);
}

void Physics3DWorld::Impl::WriteBack() {
    for (auto& rp : rigids) {
        RigidEntry3D& r = *rp;
        // A sleeping body has not moved, so its entity is left alone.
        if (!r.body || r.kinematic || !r.body->isActive()) continue;
        // The body was placed at entity pose times `offset`, so the inverse leads back to the
        // entity: a body at height 5 with an offset of 1 up puts an unrotated entity at height 4.
        const btTransform t = r.body->getWorldTransform() * r.offset.inverse();
        Transform& tr = r.comp->Transform();
        tr.SetWorldPosition(ToGlm(t.getOrigin()));
        tr.SetWorldRotation(glm::normalize(ToGlm(t.getRotation())));
        // The pose is read back rather than copied from the values just set. Conversion through
        // parent transforms can round it, and PoseRigid would take any difference for a move by
        // game code.
        r.writtenPos = tr.WorldPosition();
        r.writtenRot = tr.WorldRotation();
    }
}

// Finds the trigger pairs that overlap now and queues those that did not overlap after the
// previous step. The broad phase supplies candidates by bounding box, an exact test confirms them,
// and a compound body is split into the colliders that really touch.
void Physics3DWorld::Impl::DetectOverlaps() {
    hits.clear();
    if (ghostCount > 0) {
        for (auto& cp : colliders)
            if (cp->ghost) PoseFixed(*cp, *cp->ghost);
        // Boxes and pairs as they stand after the step.
        world->updateAabbs();
        world->computeOverlappingPairs();
        PenetrationTest test;
        for (auto& cp : colliders) {
            ColliderEntry3D& c = *cp;
            if (!c.ghost) continue;
            btAlignedObjectArray<btCollisionObject*>& objects = c.ghost->getOverlappingPairs();
            for (int i = 0; i < objects.size(); ++i) {
                btCollisionObject* obj = objects[i];
                auto* e = static_cast<Entry3D*>(obj->getUserPointer());
                if (!e || e->kind == Entry3D::Kind::Cloth) continue;
                ColliderEntry3D* other = nullptr;
                RigidEntry3D* body = nullptr;
                if (e->kind == Entry3D::Kind::Collider) {
                    other = static_cast<ColliderEntry3D*>(e);
                    // Two triggers appear in each other's lists, so the pair is handled only from
                    // the one with the lower id.
                    if (other->ghost && other->id < c.id) continue;  // the other trigger's turn
                    if (!c.rb && !other->rb) continue;
                    if (c.rb && c.rb == other->rb) continue;          // parts of one body
                } else {
                    body = static_cast<RigidEntry3D*>(e);
                    // Skips the trigger's own body, and bodies without solid colliders, which have
                    // nothing to report.
                    if (body == c.rb || body->members.empty()) continue;
                }
                test.Reset(c.ghost.get());
                world->contactPairTest(c.ghost.get(), obj, test);
                if (!test.any) continue;
                auto add = [&](ColliderEntry3D* o) {
                    // Putting the lower id first gives a pair the same key from either side: ids 7
                    // and 3 make (3 << 32) | 7.
                    uint64_t lo = std::min(c.id, o->id), hi = std::max(c.id, o->id);
                    hits.push_back({(lo << 32) | hi, &c, o});
                };
                if (other) {
                    add(other);
                } else if (body->members.size() == 1) {
                    add(body->members.front());
                } else {
                    for (size_t m = 0; m < body->members.size() && m < 64; ++m)
                        if (test.children & (uint64_t{1} << m)) add(body->members[m]);
                }
            }
        }
        // Sorting brings equal keys together for `unique` and also leaves `overlapping` in the
        // order that the binary search needs in the next step.
        std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.key < y.key; });
        hits.erase(std::unique(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.key == y.key; }),
                   hits.end());
        // A pair that stays in contact is found in `overlapping` and not queued again; one that
        // parts and meets again is. The queue holds Refs because a collider may be destroyed
        // before delivery.
        for (const Hit& h : hits)
            if (!std::binary_search(overlapping.begin(), overlapping.end(), h.key))
                pending.push_back({Ref<Collider3D>(*h.a->comp), Ref<Collider3D>(*h.b->comp)});
    }
    // With no triggers `hits` is empty, so this also forgets the old pairs.
    overlapping.clear();
    for (const Hit& h : hits) overlapping.push_back(h.key);
}

Physics3DWorld::Physics3DWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(engine)) {}

Physics3DWorld::~Physics3DWorld() {
    // Components still registered (the engine ends systems after entities, so normally none).
    for (auto& c : impl_->colliders) c->comp->link_.Reset();
    for (auto& r : impl_->rigids) r->comp->link_.Reset();
    for (auto& c : impl_->cloths) c->comp->link_.Reset();
}

glm::vec3 Physics3DWorld::Gravity() const { return impl_->gravity; }

void Physics3DWorld::SetGravity(glm::vec3 g) {
    impl_->gravity = g;
    impl_->world->setGravity(ToBt(g));
    impl_->world->getWorldInfo().m_gravity = ToBt(g);
    // Bodies are flagged to ignore the world's gravity, so each dynamic one has to be told
    // separately.
    for (auto& r : impl_->rigids)
        if (r->body && !r->kinematic) impl_->ApplyGravity(*r);
}

uint64_t Physics3DWorld::StepCount() const { return impl_->steps; }

int Physics3DWorld::ObjectCount() const { return impl_->world->getNumCollisionObjects(); }

bool Physics3DWorld::MovesWithGameTime() const { return !impl_->rigids.empty() || !impl_->cloths.empty(); }

void Physics3DWorld::PhysicsStep(float dt) {
    Impl& w = *impl_;
    // With nothing registered no step is run or counted, and the remembered overlaps are dropped.
    if (w.colliders.empty() && w.rigids.empty() && w.cloths.empty()) {
        w.overlapping.clear();
        return;
    }
    w.Sync(dt);
    // With 0 as the maximum number of substeps Bullet advances once by exactly `dt`, without
    // dividing or interpolating the time.
    w.world->stepSimulation(dt, 0);
    ++w.steps;
    w.WriteBack();
    for (auto& c : w.cloths)
        if (c->body) w.AfterClothStep(*c, dt);
    w.DetectOverlaps();
    // Clears out unused cells of the soft-body distance cache at every 256th step.
    if ((w.steps & 255) == 0) w.world->getWorldInfo().m_sparsesdf.GarbageCollect();
}

namespace {
// Tells the components on the entity of `own`, then those on its rigidbody's entity if that is a
// different one. Handlers may destroy anything, so the colliders and the second entity are held by
// Ref and checked again as the loop goes on.
void Send(Collider3D& own, const Ref<Collider3D>& other) {
    Overlap o;
    o.otherEntity = Ref<Entity>(other->GetEntity());
    o.otherCollider = Ref<Component>(other.Get());
    o.otherBody = Ref<Component>(other->AttachedRigidbody());
    o.ownCollider = Ref<Component>(own);
    Ref<Collider3D> self(own);
    Entity* targets[2] = {&own.GetEntity(), nullptr};
    if (Rigidbody3D* rb = own.AttachedRigidbody(); rb && &rb->GetEntity() != targets[0]) targets[1] = &rb->GetEntity();
    Ref<Entity> second(targets[1]);
    for (int t = 0; t < 2; ++t) {
        Entity* e = t == 0 ? targets[0] : second.Get();
        if (!e || !e->Alive()) continue;
        const size_t n = e->Components().size();
        // The count is taken beforehand, so components added by a handler do not get this event.
        // The current size is checked as well, in case a handler removed some.
        for (size_t i = 0; i < n && i < e->Components().size(); ++i) {
            if (!self || !other || !e->Alive()) return;
            Component* c = e->Components()[i].get();
            if (c->Created() && c->IsActiveAndEnabled()) c->OverlapBegin(o);
        }
    }
}
}  // namespace

void Physics3DWorld::DeliverPhysicsEvents() {
    Impl& w = *impl_;
    if (w.pending.empty()) return;
    // Swapping leaves `pending` empty for pairs found later, and both vectors keep their memory.
    w.delivering.swap(w.pending);
    for (auto& ev : w.delivering) {
        if (!ev.a || !ev.b) continue;
        Send(*ev.a, ev.b);
        // Handlers on the first side may have destroyed either collider, so both are checked again
        // before the second side is told.
        if (!ev.a || !ev.b) continue;
        Send(*ev.b, ev.a);
    }
    w.delivering.clear();
}

// Drops overlaps not yet delivered and undoes any gravity set by the scene, so neither reaches the
// next one.
void Physics3DWorld::BeforeSceneUnload() {
    impl_->pending.clear();
    SetGravity(DefaultGravity());
    impl_->world->getWorldInfo().m_sparsesdf.Reset();
}

// Registration ---------------------------------------------------------------------------------

void Physics3DWorld::Add(Collider3D& c) {
    // A collider that is already registered is left as it is.
    if (c.link_) return;
    auto e = std::make_unique<ColliderEntry3D>();
    e->comp = &c;
    // A removed collider's key can remain in `overlapping` until the next step. As ids are not
    // given out twice, it cannot be mistaken for a new collider's.
    e->id = impl_->nextId++;
    c.link_.world = this;
    c.link_.entry = e.get();
    impl_->colliders.push_back(std::move(e));
    impl_->structureDirty = true;
}

void Physics3DWorld::Remove(Collider3D& c) {
    Impl& w = *impl_;
    ColliderEntry3D* e = w.EntryOf(c);
    if (!e) return;
    // A body built with this shape must go before the shape does; being dirty, it is rebuilt from
    // the remaining members at the next step.
    if (e->Member()) {
        w.TearDownRigid(*e->rb);
        e->rb->dirty = true;
    }
    w.DestroyColliderObjects(*e);
    c.link_.Reset();
    std::erase_if(w.colliders, [e](const auto& p) { return p.get() == e; });
}

void Physics3DWorld::Add(Rigidbody3D& rb) {
    if (rb.link_) return;
    auto e = std::make_unique<RigidEntry3D>();
    e->comp = &rb;
    // Takes over velocities held by the component, such as those Remove put there, so they survive
    // leaving and rejoining the world.
    e->velocity = rb.velocity_;
    e->angularVelocity = rb.angularVelocity_;
    rb.link_.world = this;
    rb.link_.entry = e.get();
    impl_->rigids.push_back(std::move(e));
    impl_->structureDirty = true;
}

void Physics3DWorld::Remove(Rigidbody3D& rb) {
    Impl& w = *impl_;
    RigidEntry3D* e = w.EntryOf(rb);
    if (!e) return;
    // This saves a dynamic body's current velocities in the record, so it has to come before they
    // are copied to the component.
    w.TearDownRigid(*e);
    rb.velocity_ = e->velocity;
    rb.angularVelocity_ = e->angularVelocity;
    for (auto& c : w.colliders)
        if (c->rb == e) {
            // The record is about to be freed, so no collider may keep pointing at it. With `rb`
            // already null, a collider that becomes static would look unchanged to SyncCollider,
            // hence the explicit rebuild flag.
            c->rb = nullptr;
            c->needsRebuild = true;
        }
    rb.link_.Reset();
    std::erase_if(w.rigids, [e](const auto& p) { return p.get() == e; });
    w.structureDirty = true;
}

// Component services ----------------------------------------------------------------------------

Rigidbody3D* Physics3DWorld::AttachedRigidbody(const Collider3D& c) const {
    ColliderEntry3D* e = impl_->EntryOf(c);
    if (!e) return nullptr;
    // While the structure is dirty `e->rb` may be out of date until the next Sync, so the body is
    // looked up afresh.
    RigidEntry3D* r = impl_->structureDirty ? impl_->Resolve(*e) : e->rb;
    return r ? r->comp : nullptr;
}

// Reads from the live body if there is one, else from the record, else from the component's own
// fields.
glm::vec3 Physics3DWorld::GetVelocity(const Rigidbody3D& rb, bool angular) const {
    RigidEntry3D* e = impl_->EntryOf(rb);
    if (!e) return angular ? rb.angularVelocity_ : rb.velocity_;
    if (e->body) return ToGlm(angular ? e->body->getAngularVelocity() : e->body->getLinearVelocity());
    return angular ? e->angularVelocity : e->velocity;
}

void Physics3DWorld::SetVelocity(Rigidbody3D& rb, glm::vec3 v, bool angular) {
    RigidEntry3D* e = impl_->EntryOf(rb);
    if (!e) return;
    (angular ? e->angularVelocity : e->velocity) = v;
    // The record has the value already, for a body built later. A kinematic body is left alone,
    // since Bullet derives its velocity from its moves.
    if (e->body && !e->kinematic) {
        if (angular)
            e->body->setAngularVelocity(ToBt(v));
        else
            e->body->setLinearVelocity(ToBt(v));
        e->body->activate(true);
    }
}

// Force and Acceleration are collected for the next step, while Impulse and VelocityChange alter
// the velocity at once. Kinematic bodies ignore all of them.
void Physics3DWorld::Push(Rigidbody3D& rb, glm::vec3 amount, ForceMode3D mode, bool torque) {
    RigidEntry3D* e = impl_->EntryOf(rb);
    if (!e || rb.isKinematic || (e->body && e->kinematic)) return;
    const float mass = std::max(rb.mass, 1e-4f);
    btRigidBody* b = e->body.get();
    if (!torque) {
        switch (mode) {
            case ForceMode3D::Force: e->force += amount; return;
            // Scaled by mass because the solver divides by it again: an acceleration of 3 on mass
            // 2 is stored as a force of 6.
            case ForceMode3D::Acceleration: e->force += amount * mass; return;
            // Becomes a change of velocity and shares the code below: an impulse of 10 on mass 2
            // adds 5.
            case ForceMode3D::Impulse: amount /= mass; break;
            case ForceMode3D::VelocityChange: break;
        }
        if (b) {
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(amount));
            b->activate(true);
        } else {
            e->velocity += amount;
        }
        return;
    }
    switch (mode) {
        case ForceMode3D::Force: e->torque += amount; return;
        case ForceMode3D::Acceleration: e->angularAcceleration += amount; return;
        case ForceMode3D::Impulse:
            // The effect depends on the body's inertia, so nothing is recorded when there is no
            // body.
            if (b) {
                b->applyTorqueImpulse(ToBt(amount));
                b->activate(true);
            }
            return;
        case ForceMode3D::VelocityChange:
            if (b) {
                b->setAngularVelocity(b->getAngularVelocity() + ToBt(amount));
                b->activate(true);
            } else {
                e->angularVelocity += amount;
            }
            return;
    }
}

bool Physics3DWorld::IsSleeping(const Rigidbody3D& rb) const {
    RigidEntry3D* e = impl_->EntryOf(rb);
    // False for kinematic bodies, even when Bullet has put them to sleep, and for rigidbodies
    // without a body.
    return e && e->body && !e->kinematic && !e->body->isActive();
}

void Physics3DWorld::WakeUp(Rigidbody3D& rb) {
    RigidEntry3D* e = impl_->EntryOf(rb);
    if (e && e->body) e->body->activate(true);
}

}  // namespace pel
