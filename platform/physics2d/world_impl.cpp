/*
 * Keeps a Box2D world and the entity components in agreement. Each rigid body component owns one
 * b2Body; a collider adds a fixture to the nearest such body at or above it, or gets a static body
 * of its own. Sync pushes entity poses, switches, scales and layers into Box2D, the step then runs
 * and its callbacks only record, WriteBack copies body poses to the entities, and Deliver calls
 * the game's handlers last. Both directions compare with the poses stored at the last sync, so a
 * change made by physics isn't mistaken for one made by game code.
 */
#include "platform/physics2d/world_impl.h"

#include <limits>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/rigidbody2d.h"

namespace pel::detail2d {

namespace {

// One-way platforms: a body counts as on top when its lowest point is at most this far below
// the platform's top surface (resting contacts sink in by about a centimetre), and as rising
// when it moves up relative to the platform faster than this.
constexpr float kOneWayTolerance = 0.05f;
constexpr float kOneWayRiseSpeed = 0.05f;

b2BodyType ToB2(Rigidbody2D::BodyType t) {
    switch (t) {
        case Rigidbody2D::BodyType::Kinematic: return b2_kinematicBody;
        case Rigidbody2D::BodyType::Static: return b2_staticBody;
        case Rigidbody2D::BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

// A layer outside the valid range counts as layer 0, because the result indexes layerMasks and is
// turned into a mask bit in ShouldCollide.
int LayerOf(const Entity& e) {
    int l = e.Layer();
    return l >= 0 && l < Layers::kCount ? l : 0;
}

glm::vec2 LossyXY(const Entity& e) {
    glm::vec3 s = e.Transform().LossyScale();
    return {s.x, s.y};
}

// SetTransform doesn't wake neighbours, so a sleeping body that rested on a moved one would stay
// hanging in the air. The contact list still holds the contacts of the old place until the next
// step, which is why this also works after the move.
void WakeTouching(b2Body* b) {
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
}

// Farthest extent of a fixture's shape (child) along `dir`, in world space, skin included.
float Support(const b2Fixture* f, int child, b2Vec2 dir) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    const b2Shape* s = f->GetShape();
    switch (s->GetType()) {
        case b2Shape::e_circle: {
            auto* c = static_cast<const b2CircleShape*>(s);
            return b2Dot(b2Mul(xf, c->m_p), dir) + c->m_radius;
        }
        case b2Shape::e_polygon: {
            auto* p = static_cast<const b2PolygonShape*>(s);
            // Starts at the lowest float, not at 0, because all projections on `dir` can be
            // negative.
            float best = -std::numeric_limits<float>::max();
            for (int i = 0; i < p->m_count; ++i) best = std::max(best, b2Dot(b2Mul(xf, p->m_vertices[i]), dir));
            return best + p->m_radius;
        }
        case b2Shape::e_edge: {
            auto* e = static_cast<const b2EdgeShape*>(s);
            return std::max(b2Dot(b2Mul(xf, e->m_vertex1), dir), b2Dot(b2Mul(xf, e->m_vertex2), dir)) + e->m_radius;
        }
        case b2Shape::e_chain: {
            // A chain is one fixture with many edges. Only the edge in contact is measured; a
            // higher part elsewhere in the chain must not decide for it.
            b2EdgeShape edge;
            static_cast<const b2ChainShape*>(s)->GetChildEdge(&edge, child);
            return std::max(b2Dot(b2Mul(xf, edge.m_vertex1), dir), b2Dot(b2Mul(xf, edge.m_vertex2), dir)) +
                   edge.m_radius;
        }
        case b2Shape::e_typeCount: break;
    }
    return 0.f;
}

}  // namespace

// x and y are the first two entries of the rotated x axis. For 90 degrees about z, w = z = 0.7071,
// so x = 0, y = 1 and the result is pi/2. The result stays within -pi to pi, unlike a b2Body's
// angle, which keeps counting over full turns.
float AngleZ(const glm::quat& q) {
    float x = 1.f - 2.f * (q.y * q.y + q.z * q.z);
    float y = 2.f * (q.x * q.y + q.w * q.z);
    return std::atan2(y, x);
}

bool HasArea(const b2Vec2* points, int count) {
    // Twice the largest triangle area over the points: zero for coincident or collinear sets.
    float best = 0.f;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            for (int k = j + 1; k < count; ++k)
                best = std::max(best, std::abs(b2Cross(points[j] - points[i], points[k] - points[i])));
    // The cross product is twice a triangle's area, so with a linearSlop of 0.005 the limit is
    // 0.0001: legs of 0.02 by 0.02 give 0.0004 and pass. With fewer than three points the loops
    // never reach a triangle, best stays 0 and the answer is false.
    return best > 4.f * b2_linearSlop * b2_linearSlop;
}

WorldImpl::WorldImpl(Physics2DWorld& o) : owner(o), world(ToB2(Physics2DWorld::kDefaultGravity)) {
    // Until a mask is changed, each layer collides with all layers.
    layerMasks.fill(Layers::kAll);
    world.SetContactListener(this);
    world.SetContactFilter(this);
    bodies.reserve(256);
    colliders.reserve(256);
    events.reserve(256);
    delivering.reserve(256);
    awaitingBegin.reserve(64);
    scratchFixtures.reserve(64);
    scratchColliders.reserve(64);
}

// The b2World member is destroyed after this body has run and frees the Box2D bodies and fixtures
// itself, so only the components' pointers are cleared here. An index of -1 and a null body turn a
// later RemoveCollider or RemoveBody on them into a no-op.
WorldImpl::~WorldImpl() {
    world.SetContactListener(nullptr);
    world.SetContactFilter(nullptr);
    // Components that outlive the world (they should not) must not point into it.
    for (Rigidbody2D* rb : bodies) {
        rb->rt_.body = nullptr;
        rb->rt_.world = nullptr;
        rb->rt_.index = -1;
    }
    for (Collider2D* c : colliders) {
        c->rt_.world = nullptr;
        c->rt_.index = -1;
        c->rt_.body = nullptr;
        c->rt_.ownBody = nullptr;
        c->rt_.fixture = nullptr;
    }
}

// Bodies -----------------------------------------------------------------------------------

Rigidbody2D* WorldImpl::FindBody(const Collider2D& c) {
    // The nearest Rigidbody2D on the collider's entity or above; it counts once it has a body.
    for (const Entity* e = &c.GetEntity(); e; e = e->Parent())
        if (Rigidbody2D* rb = e->Get<Rigidbody2D>()) return rb->rt_.body ? rb : nullptr;
    return nullptr;
}

void WorldImpl::AddBody(Rigidbody2D& rb) {
    if (rb.rt_.body) return;
    Entity& e = rb.GetEntity();
    const auto& s = rb.settings_;
    glm::vec3 pos = e.Transform().WorldPosition();
    float angle = AngleZ(e.Transform().WorldRotation());
    b2BodyDef def;
    def.type = ToB2(s.type);
    def.position.Set(pos.x, pos.y);
    def.angle = angle;
    def.linearVelocity = ToB2(s.velocity);
    def.angularVelocity = glm::radians(s.angularVelocity);
    def.linearDamping = s.linearDrag;
    def.angularDamping = s.angularDrag;
    def.allowSleep = s.sleepingAllowed;
    def.fixedRotation = s.fixedRotation;
    def.bullet = s.bullet;
    def.enabled = s.simulated && rb.IsActiveAndEnabled();
    def.gravityScale = s.gravityScale;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    // Must be set before the loop over the colliders below: FindBody accepts a Rigidbody2D only
    // once it has a b2Body.
    rb.rt_.body = NewBody(def);
    rb.rt_.index = static_cast<int>(bodies.size());
    bodies.push_back(&rb);
    // Recording the starting pose on both sides keeps the next SyncBodyPose from teleporting the
    // body and WriteBack from writing to the entity before anything has moved.
    rb.rt_.entityPosition = pos;
    rb.rt_.entityAngle = angle;
    rb.rt_.bodyPosition = {pos.x, pos.y};
    rb.rt_.bodyAngle = angle;
    ApplyMass(rb);
    // Colliders below that so far were static bodies of their own (or shapes of a body higher
    // up) become this body's shapes.
    std::vector<Collider2D*> below;
    e.GetAllInChildren<Collider2D>(below, true);
    for (Collider2D* c : below) {
        // A collider that isn't listed yet is skipped; its own AddCollider will attach it and find
        // this body then.
        if (c->rt_.world == nullptr || c->rt_.index < 0 || !c->Alive()) continue;
        // The second test leaves out colliders that sit under a nearer Rigidbody2D.
        if (c->rt_.body == &rb || FindBody(*c) != &rb) continue;
        Detach(*c);
        Attach(*c);
    }
}

// The collider list is swapped out first, so the loops run over a private copy while Attach may
// fill other bodies' lists. Fixtures are destroyed directly instead of through DestroyFixture,
// which would work out the mass again after each one.
void WorldImpl::RemoveBody(Rigidbody2D& rb) {
    if (!rb.rt_.body) return;
    std::vector<Collider2D*> shapes;
    shapes.swap(rb.rt_.colliders);
    for (Collider2D* c : shapes) {
        if (c->rt_.fixture) {
            rb.rt_.body->DestroyFixture(c->rt_.fixture);
            c->rt_.fixture = nullptr;
        }
        c->rt_.body = nullptr;
    }
    world.DestroyBody(rb.rt_.body);
    // Cleared before the colliders are attached again. If FindBody still meets this component, the
    // null body makes it return null and the collider gets a static body of its own.
    rb.rt_.body = nullptr;
    int i = rb.rt_.index;
    if (i >= 0 && i < static_cast<int>(bodies.size()) && bodies[static_cast<size_t>(i)] == &rb) {
        bodies[static_cast<size_t>(i)] = bodies.back();
        bodies[static_cast<size_t>(i)]->rt_.index = i;
        bodies.pop_back();
    }
    // Comes after the swap: when this body was the last in the list, the swap has just written i
    // back into its own index.
    rb.rt_.index = -1;
    // Colliders that live on (only the body component went) find a new home.
    for (Collider2D* c : shapes)
        if (c->Alive() && c->rt_.index >= 0) Attach(*c);
}

// Box2D works the mass out from the densities again whenever a fixture with density is added or
// one is removed, so this has to run after each such change to restore the set mass.
void WorldImpl::ApplyMass(Rigidbody2D& rb) {
    b2Body* b = rb.rt_.body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    if (rb.settings_.autoMass) return;
    b2MassData md;
    b->GetMassData(&md);
    // The lower bound keeps a mass of zero or less from reaching Box2D.
    float m = std::max(rb.settings_.mass, 1e-4f);
    // Inertia scales with the mass so that the shapes' distribution is kept: if they add up to 4
    // kg with inertia 2 and the set mass is 1, the inertia becomes 0.5. Without any density there
    // is nothing to scale from, and it stays as it is.
    if (md.mass > 0.f) md.I *= m / md.mass;
    md.mass = m;
    b->SetMassData(&md);
}

void WorldImpl::ApplyEnabled(Rigidbody2D& rb) {
    b2Body* b = rb.rt_.body;
    if (!b) return;
    bool want = rb.settings_.simulated && rb.IsActiveAndEnabled();
    // Switching a body off destroys its contacts and switching it on makes its shapes collide
    // anew, so it is done only on a real change. Box2D forbids it during a step.
    if (b->IsEnabled() != want) b->SetEnabled(want);
}

void WorldImpl::SyncBodyPose(Rigidbody2D& rb) {
    b2Body* b = rb.rt_.body;
    if (!b) return;
    const Transform& t = rb.GetEntity().Transform();
    glm::vec3 pos = t.WorldPosition();
    float angle = AngleZ(t.WorldRotation());
    auto& rt = rb.rt_;
    // An exact comparison works because WriteBack stores the pose it reads back from the entity; a
    // difference therefore comes from outside the physics.
    if (pos == rt.entityPosition && angle == rt.entityAngle) return;
    // After a pure move the body keeps its own angle, which may lie beyond one turn: a body at 7
    // rad belongs to an entity at about 0.717, and taking that over would jump the angle by a full
    // turn.
    float bodyAngle = angle == rt.entityAngle ? b->GetAngle() : angle;
    b->SetTransform({pos.x, pos.y}, bodyAngle);
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
    WakeTouching(b);
    rt.entityPosition = pos;
    rt.entityAngle = angle;
    rt.bodyPosition = {pos.x, pos.y};
    rt.bodyAngle = bodyAngle;
}

// Colliders --------------------------------------------------------------------------------

void WorldImpl::AddCollider(Collider2D& c) {
    // An index of 0 or more means the collider is already listed, so a second call does nothing.
    // Inactive colliders are listed and attached too; they just get no fixture until SyncCollider
    // finds them active.
    if (c.rt_.index >= 0) return;
    c.rt_.index = static_cast<int>(colliders.size());
    colliders.push_back(&c);
    Attach(c);
}

void WorldImpl::RemoveCollider(Collider2D& c) {
    if (c.rt_.index < 0) return;
    Detach(c);
    int i = c.rt_.index;
    if (i < static_cast<int>(colliders.size()) && colliders[static_cast<size_t>(i)] == &c) {
        colliders[static_cast<size_t>(i)] = colliders.back();
        colliders[static_cast<size_t>(i)]->rt_.index = i;
        colliders.pop_back();
    }
    c.rt_.index = -1;
}

b2Body* WorldImpl::NewBody(const b2BodyDef& def) {
    // Box2D lists every new or moved shape until a step looks for contacts, and a removed shape
    // leaves an empty slot there. An empty world is stepped by nothing at once (no bodies, so no
    // contacts and no events) to clear that list: scene loads while nothing steps (an advert up,
    // the app in the background) would otherwise grow it by every shape of every scene.
    if (world.GetBodyCount() == 0 && !world.IsLocked()) world.Step(0.f, 0, 0);
    return world.CreateBody(&def);
}

// Expects a collider that has neither body nor ownBody, and sets exactly one of them. Callers that
// move a collider from one body to another call Detach first.
void WorldImpl::Attach(Collider2D& c) {
    auto& rt = c.rt_;
    if (Rigidbody2D* rb = FindBody(c)) {
        rt.body = rb;
        rb->rt_.colliders.push_back(&c);
    } else {
        const Transform& t = c.GetEntity().Transform();
        glm::vec3 pos = t.WorldPosition();
        float angle = AngleZ(t.WorldRotation());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(pos.x, pos.y);
        def.angle = angle;
        def.enabled = c.IsActiveAndEnabled();
        rt.ownBody = NewBody(def);
        rt.entityPosition = pos;
        rt.entityAngle = angle;
    }
    BuildFixture(c);
}

// The fixture goes first: DestroyFixture needs rt.body to restore that body's mass, and destroying
// ownBody would free the fixture and leave rt.fixture dangling.
void WorldImpl::Detach(Collider2D& c) {
    auto& rt = c.rt_;
    DestroyFixture(c);
    if (rt.ownBody) {
        world.DestroyBody(rt.ownBody);
        rt.ownBody = nullptr;
    }
    if (rt.body) {
        std::erase(rt.body->rt_.colliders, &c);
        rt.body = nullptr;
    }
}

void WorldImpl::DestroyFixture(Collider2D& c) {
    auto& rt = c.rt_;
    if (!rt.fixture) return;
    b2Body* b = rt.fixture->GetBody();
    b->DestroyFixture(rt.fixture);
    rt.fixture = nullptr;
    if (rt.body) ApplyMass(*rt.body);
}

// Does nothing for a collider that already has a fixture or is inactive, so callers may call it
// freely. To replace a fixture, use Rebuild.
void WorldImpl::BuildFixture(Collider2D& c) {
    auto& rt = c.rt_;
    if (rt.fixture || !c.IsActiveAndEnabled()) return;
    b2Body* target = rt.body ? rt.body->rt_.body : rt.ownBody;
    if (!target) return;
    const Entity& e = c.GetEntity();
    ShapeBuild build;
    build.scale = LossyXY(e);
    // Only a collider on another entity than its body's needs an offset. With the body at (2, 0)
    // turned by 90 degrees and the collider's entity at (2, 1), the difference (0, 1) turned back
    // by 90 degrees gives (1, 0) in the body's frame.
    if (rt.body && &rt.body->GetEntity() != &e) {
        const Transform& bt = rt.body->GetEntity().Transform();
        const Transform& ct = e.Transform();
        float bodyAngle = AngleZ(bt.WorldRotation());
        glm::vec3 d = ct.WorldPosition() - bt.WorldPosition();
        build.position = Rotate({d.x, d.y}, -bodyAngle);
        build.angle = AngleZ(ct.WorldRotation()) - bodyAngle;
    }
    // Stored before the shape is built, so that a collider whose shape fails also has values
    // against which SyncCollider can detect a change.
    rt.scale = build.scale;
    rt.relPosition = build.position;
    rt.relAngle = build.angle;
    rt.layer = LayerOf(e);
    // Kept in the body's frame; PassesThrough turns it with the body to get the world direction.
    rt.oneWayUp = Rotate({0.f, 1.f}, build.angle);
    if (!c.BuildShape(build) || !build.shape) {
        // Marks the shape as failed so that SyncCollider doesn't try again on each sync, only
        // after a change of scale or relative pose. The other flag keeps the same error from being
        // logged on each new attempt.
        rt.degenerate = true;
        if (!build.error.empty() && !rt.reportedDegenerate) {
            rt.reportedDegenerate = true;
            Log::Error("{} on {}: {}", c.TypeName(), e.Name(), build.error);
        }
        return;
    }
    rt.degenerate = false;
    const auto& s = c.settings_;
    b2FixtureDef fd;
    fd.shape = build.shape;
    fd.friction = s.friction;
    fd.restitution = s.bounciness;
    fd.density = s.density;
    fd.isSensor = s.isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // CreateFixture clones the shape, so `build` may go out of scope afterwards. The user data set
    // above is what ColliderOf reads in the callbacks.
    rt.fixture = target->CreateFixture(&fd);
    if (rt.body) ApplyMass(*rt.body);
}

void WorldImpl::Rebuild(Collider2D& c) {
    if (c.rt_.index < 0) return;
    DestroyFixture(c);
    // Cleared here because BuildFixture returns early for an inactive collider; SyncCollider then
    // builds the new shape once the collider is active.
    c.rt_.degenerate = false;
    BuildFixture(c);
}

// Box2D mixes friction and restitution when a contact is created and keeps the result in the
// contact, so new values on a fixture wouldn't reach contacts that already exist. The body's list
// covers all its fixtures, hence the test for this one.
void WorldImpl::ResetContactMaterials(Collider2D& c) {
    b2Fixture* f = c.rt_.fixture;
    if (!f) return;
    for (b2ContactEdge* ce = f->GetBody()->GetContactList(); ce; ce = ce->next) {
        b2Contact* k = ce->contact;
        if (k->GetFixtureA() != f && k->GetFixtureB() != f) continue;
        k->ResetFriction();
        k->ResetRestitution();
    }
}

void WorldImpl::SyncCollider(Collider2D& c) {
    auto& rt = c.rt_;
    const bool want = c.IsActiveAndEnabled();
    const Entity& e = c.GetEntity();
    if (rt.ownBody) {
        const Transform& t = e.Transform();
        glm::vec3 pos = t.WorldPosition();
        float angle = AngleZ(t.WorldRotation());
        if (pos != rt.entityPosition || angle != rt.entityAngle) {
            rt.ownBody->SetTransform({pos.x, pos.y}, angle);
            WakeTouching(rt.ownBody);
            rt.entityPosition = pos;
            rt.entityAngle = angle;
        }
        if (rt.ownBody->IsEnabled() != want) rt.ownBody->SetEnabled(want);
    }
    // An inactive collider loses its fixture but keeps its place in the list and its body; the
    // missing fixture is what gets it rebuilt below once it is active again.
    if (!want) {
        DestroyFixture(c);
        return;
    }
    bool shapeChanged = LossyXY(e) != rt.scale;
    if (!shapeChanged && rt.body && &rt.body->GetEntity() != &e) {
        const Transform& bt = rt.body->GetEntity().Transform();
        const Transform& ct = e.Transform();
        float bodyAngle = AngleZ(bt.WorldRotation());
        glm::vec3 d = ct.WorldPosition() - bt.WorldPosition();
        glm::vec2 relPos = Rotate({d.x, d.y}, -bodyAngle);
        float relAngle = AngleZ(ct.WorldRotation()) - bodyAngle;
        // The relative pose is computed from world poses each time and picks up rounding as the
        // body moves. The tolerance keeps that noise from rebuilding the fixture, which would drop
        // its contacts.
        shapeChanged = glm::any(glm::greaterThan(glm::abs(relPos - rt.relPosition), glm::vec2(1e-5f))) ||
                       std::abs(relAngle - rt.relAngle) > 1e-5f;
    }
    if (!rt.fixture) {
        if (!rt.degenerate || shapeChanged) BuildFixture(c);
        return;
    }
    if (shapeChanged) {
        Rebuild(c);
        return;
    }
    if (int layer = LayerOf(e); layer != rt.layer) {
        rt.layer = layer;
        // Makes Box2D ask ShouldCollide again for existing contacts; they would otherwise live on
        // under the old layer.
        rt.fixture->Refilter();
    }
}

// Sync and write-back ----------------------------------------------------------------------

void WorldImpl::Sync(bool forStep) {
    // Bodies come before colliders, so that colliders left behind by a removed body already have
    // their new one when the second loop reaches them. Neither loop advances after a removal,
    // because another element now sits in slot i.
    for (size_t i = 0; i < bodies.size();) {
        Rigidbody2D* rb = bodies[i];
        if (!rb->Alive()) {
            RemoveBody(*rb);  // swaps the last body into slot i
            continue;
        }
        SyncBodyPose(*rb);
        ApplyEnabled(*rb);
        ++i;
    }
    for (size_t i = 0; i < colliders.size();) {
        Collider2D* c = colliders[i];
        if (!c->Alive()) {
            RemoveCollider(*c);
            continue;
        }
        SyncCollider(*c);
        ++i;
    }
    // A query stops here and leaves pending move targets for the next step.
    if (!forStep) return;
    // Sweeps of MovePosition / MoveRotation: the velocity that gets there in one step.
    for (Rigidbody2D* rb : bodies) {
        auto& rt = rb->rt_;
        if (!rt.hasMoveTarget && !rt.hasMoveRotation) continue;
        b2Body* b = rt.body;
        // Box2D doesn't move a disabled or static body by its velocity, so it is placed at the
        // target directly.
        if (!b->IsEnabled() || b->GetType() == b2_staticBody) {
            b->SetTransform(rt.hasMoveTarget ? ToB2(rt.moveTarget) : b->GetPosition(),
                            rt.hasMoveRotation ? rt.moveRotation : b->GetAngle());
            rt.hasMoveTarget = rt.hasMoveRotation = false;
            continue;
        }
        rt.moving = true;
        // WriteBack puts both velocities back after the step. Going from x = 1 to x = 1.5 with a
        // stepDt of 0.02 takes 25 m/s, which must not remain as the body's own speed.
        rt.savedVelocity = ToGlm(b->GetLinearVelocity());
        rt.savedAngularVelocity = b->GetAngularVelocity();
        if (rt.hasMoveTarget) b->SetLinearVelocity(ToB2((rt.moveTarget - ToGlm(b->GetPosition())) / stepDt));
        if (rt.hasMoveRotation) b->SetAngularVelocity((rt.moveRotation - b->GetAngle()) / stepDt);
        b->SetAwake(true);
    }
}

void WorldImpl::WriteBack() {
    for (Rigidbody2D* rb : bodies) {
        auto& rt = rb->rt_;
        b2Body* b = rt.body;
        if (rt.moving) {
            rt.moving = false;
            // Puts the body exactly on the target, whatever damping or collisions did to the sweep
            // on the way.
            b->SetTransform(rt.hasMoveTarget ? ToB2(rt.moveTarget) : b->GetPosition(),
                            rt.hasMoveRotation ? rt.moveRotation : b->GetAngle());
            b->SetLinearVelocity(ToB2(rt.savedVelocity));
            b->SetAngularVelocity(rt.savedAngularVelocity);
            rt.hasMoveTarget = rt.hasMoveRotation = false;
        }
        if (!b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        glm::vec2 p = ToGlm(b->GetPosition());
        float a = b->GetAngle();
        // A body that didn't move, such as a sleeping one, leaves its entity's transform
        // untouched.
        bool moved = p != rt.bodyPosition;
        bool turned = a != rt.bodyAngle;
        if (!moved && !turned) continue;
        Transform& t = rb->GetEntity().Transform();
        // Physics knows no z, so the entity's last synced z is kept. The rotation below is
        // replaced as a whole by one about z, and only when the body has turned.
        if (moved) t.SetWorldPosition({p.x, p.y, rt.entityPosition.z});
        if (turned) t.SetWorldRotation(glm::angleAxis(a, glm::vec3(0.f, 0.f, 1.f)));
        // Read back instead of copied from p and a: going through a parent's transform can round
        // the values, and AngleZ wraps the angle. SyncBodyPose compares exactly and would
        // otherwise see a move by game code.
        rt.entityPosition = t.WorldPosition();
        rt.entityAngle = AngleZ(t.WorldRotation());
        rt.bodyPosition = p;
        rt.bodyAngle = a;
    }
}

// Box2D callbacks --------------------------------------------------------------------------

bool WorldImpl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b) return false;
    // Uses the layer stored by BuildFixture and SyncCollider, so the answer changes only together
    // with a Refilter. Both colliders' own masks must accept the other's layer, while the world's
    // table is read from A's row only and so relies on being symmetric.
    const uint32_t bitA = Layers::Bit(a->rt_.layer), bitB = Layers::Bit(b->rt_.layer);
    return (layerMasks[static_cast<size_t>(a->rt_.layer)] & bitB) && (a->settings_.collisionMask & bitB) &&
           (b->settings_.collisionMask & bitA);
}

void WorldImpl::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) {
        // Box2D calls no PreSolve for sensors, so a trigger event has to be recorded right here.
        PendingEvent& ev = events.emplace_back();
        ev.a = ColliderOf(fa);
        ev.b = ColliderOf(fb);
        ev.trigger = true;
        ev.velocityA = ToGlm(fa->GetBody()->GetLinearVelocity());
        ev.velocityB = ToGlm(fb->GetBody()->GetLinearVelocity());
        return;
    }
    // A solid contact begins for the game at its first enabled PreSolve: a one-way platform
    // may keep it disabled for a while (or for good).
    awaitingBegin.push_back(contact);
}

void WorldImpl::EndContact(b2Contact* contact) {
    // Box2D also ends a touching contact when its fixture or body is destroyed or switched off, so
    // this keeps freed contacts out of awaitingBegin. A contact that has already begun for the
    // game is no longer in the list, and nothing happens.
    for (size_t i = awaitingBegin.size(); i-- > 0;)
        if (awaitingBegin[i] == contact) {
            awaitingBegin[i] = awaitingBegin.back();
            awaitingBegin.pop_back();
            return;
        }
}

bool WorldImpl::PassesThrough(b2Contact*, b2Fixture* platform, int platformChild, b2Fixture* other,
                              int otherChild) const {
    const Collider2D* pc = ColliderOf(platform);
    const b2Body* pb = platform->GetBody();
    const b2Body* ob = other->GetBody();
    b2Vec2 up = b2Mul(pb->GetTransform().q, ToB2(pc->rt_.oneWayUp));
    float rise = b2Dot(ob->GetLinearVelocity() - pb->GetLinearVelocity(), up);
    if (rise > kOneWayRiseSpeed) return true;
    float top = Support(platform, platformChild, up);
    // The farthest extent along -up, negated, is the lowest point measured along up.
    float bottom = -Support(other, otherChild, -up);
    // Where the other body's lowest point was a step ago (it moves down at -rise).
    float before = bottom - rise * stepDt;
    // With the top at 1.0 and a body falling at 5 m/s whose lowest point is now 0.92, the point
    // was at 1.02 a step ago, so the body lands. At the same height without speed it was at 0.92,
    // below 0.95, and passes through.
    return before < top - kOneWayTolerance;
}

void WorldImpl::PreSolve(b2Contact* contact, const b2Manifold*) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    const Collider2D* ca = ColliderOf(fa);
    const Collider2D* cb = ColliderOf(fb);
    if ((ca->settings_.oneWay && PassesThrough(contact, fa, contact->GetChildIndexA(), fb, contact->GetChildIndexB())) ||
        (cb->settings_.oneWay && PassesThrough(contact, fb, contact->GetChildIndexB(), fa, contact->GetChildIndexA()))) {
        // Box2D enables a contact again at each update, so this holds for one step only and the
        // test is repeated on each PreSolve. The contact stays in awaitingBegin and can still
        // begin later.
        contact->SetEnabled(false);
        return;
    }
    if (awaitingBegin.empty()) return;
    size_t i = awaitingBegin.size();
    while (i-- > 0 && awaitingBegin[i] != contact) {
    }
    // When the search finds nothing, the last i-- wraps i around to the largest size_t. That means
    // the contact has already begun for the game, and no second event is recorded.
    if (i == static_cast<size_t>(-1)) return;
    awaitingBegin[i] = awaitingBegin.back();
    awaitingBegin.pop_back();

    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    PendingEvent& ev = events.emplace_back();
    ev.a = const_cast<Collider2D*>(ca);
    ev.b = const_cast<Collider2D*>(cb);
    ev.pointCount = std::min(contact->GetManifold()->pointCount, 2);
    for (int k = 0; k < ev.pointCount; ++k) ev.points[static_cast<size_t>(k)] = ToGlm(wm.points[k]);
    if (ev.pointCount > 0) ev.normal = ToGlm(wm.normal);
    // PreSolve runs before the solver changes the velocities, so these are the speeds at impact.
    ev.velocityA = ToGlm(fa->GetBody()->GetLinearVelocity());
    ev.velocityB = ToGlm(fb->GetBody()->GetLinearVelocity());
}

// Delivery ---------------------------------------------------------------------------------

namespace {

template <class Event, class Send>
void SendTo(const Ref<Entity>& target, const Event& event, Send send) {
    Entity* e = target.Get();
    if (!e || !e->ActiveInHierarchy()) return;
    // The count is fixed up front, so components that a handler adds don't receive this event. The
    // check in the loop covers handlers that remove some.
    const size_t n = e->Components().size();
    for (size_t i = 0; i < n; ++i) {
        if (!target || i >= e->Components().size()) return;  // a handler destroyed the entity
        Component* c = e->Components()[i].get();
        if (c->Created() && c->IsActiveAndEnabled()) send(*c, event);
    }
}

// The collider's entity hears the event first, then the body's entity if it is a different one.
// Both references are taken before the first send, because a handler may destroy the collider or
// the body.
template <class Event, class Send>
void SendToSides(Collider2D& self, const Event& event, Send send) {
    Ref<Entity> own(&self.GetEntity());
    Ref<Entity> bodyEntity;
    if (Rigidbody2D* rb = self.AttachedBody(); rb && &rb->GetEntity() != &self.GetEntity())
        bodyEntity = &rb->GetEntity();
    SendTo(own, event, send);
    if (bodyEntity) SendTo(bodyEntity, event, send);
}

// Skips a side whose own collider is gone. If only the other collider is gone, the event still
// arrives, with its `other` fields left at their defaults.
void DeliverSide(const PendingEvent& ev, bool sideA) {
    const Ref<Collider2D>& selfRef = sideA ? ev.a : ev.b;
    const Ref<Collider2D>& otherRef = sideA ? ev.b : ev.a;
    Collider2D* self = selfRef.Get();
    if (!self) return;
    Collider2D* other = otherRef.Get();
    if (ev.trigger) {
        Overlap o;
        if (other) {
            o.otherCollider = other;
            o.otherEntity = &other->GetEntity();
            o.otherBody = other->AttachedBody();
        }
        o.ownCollider = self;
        SendToSides(*self, o, [](Component& c, const Overlap& x) { c.OverlapBegin(x); });
        return;
    }
    Contact k;
    if (other) {
        k.otherCollider = other;
        k.otherEntity = &other->GetEntity();
        k.otherBody = other->AttachedBody();
    }
    k.ownCollider = self;
    k.pointCount = ev.pointCount;
    for (int i = 0; i < ev.pointCount; ++i)
        k.points[static_cast<size_t>(i)] = glm::vec3(ev.points[static_cast<size_t>(i)], 0.f);
    // Box2D's normal points from A to B; the receiver's points from the other toward itself.
    glm::vec2 n = sideA ? -ev.normal : ev.normal;
    k.normal = glm::vec3(n, 0.f);
    // The other's velocity as seen from the receiver: if A falls at (0, -5) onto a resting B, A
    // gets (0, 5) and B gets (0, -5).
    glm::vec2 rel = sideA ? ev.velocityB - ev.velocityA : ev.velocityA - ev.velocityB;
    k.relativeVelocity = glm::vec3(rel, 0.f);
    SendToSides(*self, k, [](Component& c, const Contact& x) { c.ContactBegin(x); });
}

}  // namespace

void WorldImpl::Deliver() {
    if (events.empty()) return;
    // Swapping lets handlers run while `events` is free to take new entries, which wait for the
    // next call, and lets both vectors keep their capacity. Side B looks up its references only
    // after side A's handlers have run, so it notices what they destroyed.
    delivering.swap(events);
    for (const PendingEvent& ev : delivering) {
        DeliverSide(ev, true);
        DeliverSide(ev, false);
    }
    delivering.clear();
}

}  // namespace pel::detail2d
