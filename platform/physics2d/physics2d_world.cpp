/*
 * Runs a Box2D world for the engine and answers overlap and ray queries on it. A physics step
 * syncs entities into bodies, steps Box2D and writes the results back; DeliverPhysicsEvents is a
 * separate, later call. Overlap queries sync too, then take candidates from Box2D by bounding box,
 * filter them with Accept, test the exact shapes and drop repeats. Rays go through the same
 * filter, but Box2D computes their exact hits. The scratch buffers in WorldImpl are shared between
 * queries, so their contents last only until the next one.
 */
#include "platform/physics2d/physics2d_world.h"

#include <algorithm>

#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics2d/world_impl.h"

namespace pel {

using detail2d::ToB2;
using detail2d::ToGlm;
using detail2d::WorldImpl;

Physics2DWorld::Physics2DWorld(Engine& engine)
    : engine_(engine), impl_(std::make_unique<WorldImpl>(*this)) {}

// Defaulted here rather than in the header because unique_ptr needs the complete WorldImpl to
// delete it.
Physics2DWorld::~Physics2DWorld() = default;

glm::vec2 Physics2DWorld::Gravity() const { return ToGlm(impl_->world.GetGravity()); }

void Physics2DWorld::SetGravity(glm::vec2 gravity) {
    // Setting the same gravity again leaves sleeping bodies asleep.
    if (ToGlm(impl_->world.GetGravity()) == gravity) return;
    impl_->world.SetGravity(ToB2(gravity));
    // Box2D does not apply gravity to sleeping bodies, so a crate at rest would hang in place
    // after gravity flips unless it is woken. Static and kinematic bodies ignore gravity and are
    // left alone.
    for (Rigidbody2D* rb : impl_->bodies)
        if (rb->rt_.body->GetType() == b2_dynamicBody) rb->rt_.body->SetAwake(true);
}

// Writes both halves of the matrix to keep it symmetric: ignoring 3 and 5 clears bit 5 in mask 3
// and bit 3 in mask 5. A layer out of range changes nothing.
void Physics2DWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return;
    auto& m = impl_->layerMasks;
    if (ignore) {
        m[static_cast<size_t>(a)] &= ~Layers::Bit(b);
        m[static_cast<size_t>(b)] &= ~Layers::Bit(a);
    } else {
        m[static_cast<size_t>(a)] |= Layers::Bit(b);
        m[static_cast<size_t>(b)] |= Layers::Bit(a);
    }
    // Box2D filters a pair when its contact is made, so contacts that already exist would keep the
    // old rule. Refilter has them checked again and lets newly allowed pairs form.
    for (Collider2D* c : impl_->colliders)
        if (c->rt_.fixture && (c->rt_.layer == a || c->rt_.layer == b)) c->rt_.fixture->Refilter();
}

bool Physics2DWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
    // One half is enough to read, since IgnoreLayerCollision writes both.
    return (impl_->layerMasks[static_cast<size_t>(a)] & Layers::Bit(b)) == 0;
}

uint32_t Physics2DWorld::LayerCollisionMask(int layer) const {
    if (layer < 0 || layer >= Layers::kCount) return 0;
    return impl_->layerMasks[static_cast<size_t>(layer)];
}

int Physics2DWorld::BodyCount() const { return impl_->world.GetBodyCount(); }

// The list holds Rigidbody2D only, so a world with nothing but colliders on their own static
// bodies gives false.
bool Physics2DWorld::MovesWithGameTime() const { return !impl_->bodies.empty(); }

void Physics2DWorld::PhysicsStep(float dt) {
    impl_->stepDt = dt;
    // Sync must come before the step so that bodies start from where code put their entities, and
    // WriteBack after it so that entities get the new poses.
    impl_->Sync(true);
    impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
    impl_->WriteBack();
}

void Physics2DWorld::DeliverPhysicsEvents() { impl_->Deliver(); }

void Physics2DWorld::BeforeSceneUnload() { SetGravity(kDefaultGravity); }

// Queries ----------------------------------------------------------------------------------

namespace detail2d {

// Tests the layer as last synced, so callers sync first. The layer collision matrix and the
// collider's own collision mask play no part here: a query can find colliders that would never
// touch each other.
bool WorldImpl::Accept(const b2Fixture* f, uint32_t layerMask, bool hitTriggers) const {
    const Collider2D* c = ColliderOf(f);
    if (!c || !c->IsActiveAndEnabled()) return false;
    if (!(Layers::Bit(c->rt_.layer) & layerMask)) return false;
    return hitTriggers || !f->IsSensor();
}

namespace {
// Gathers the fixtures whose bounding boxes meet the queried box; returning true keeps the search
// going. A fixture with several child shapes can be reported once for each child.
struct AabbCollector final : b2QueryCallback {
    std::vector<b2Fixture*>& out;
    explicit AabbCollector(std::vector<b2Fixture*>& o) : out(o) {}
    bool ReportFixture(b2Fixture* f) override {
        out.push_back(f);
        return true;
    }
};

// Only child 0 of `a` is tested, so `a` must be a single-child shape such as a circle or polygon;
// the fixture may have several children.
bool ShapesOverlap(const b2Shape& a, const b2Transform& xa, const b2Fixture* f) {
    const b2Shape* s = f->GetShape();
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int i = 0; i < s->GetChildCount(); ++i)
        if (b2TestOverlap(&a, 0, s, i, xa, xf)) return true;
    return false;
}
}  // namespace

// Appends to `out` without clearing it, and colliders already in it are skipped. With firstOnly
// the result is the first match in Box2D's search order, not the nearest one.
void WorldImpl::QueryShape(const b2Shape& shape, const b2Transform& xf, uint32_t layerMask, bool hitTriggers,
                           std::vector<Collider2D*>& out, bool firstOnly) {
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    scratchFixtures.clear();
    AabbCollector collect(scratchFixtures);
    world.QueryAABB(&collect, box);
    for (b2Fixture* f : scratchFixtures) {
        if (!Accept(f, layerMask, hitTriggers) || !ShapesOverlap(shape, xf, f)) continue;
        Collider2D* c = ColliderOf(f);
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        out.push_back(c);
        if (firstOnly) return;
    }
}

}  // namespace detail2d

namespace {
// Negative sizes count as positive, and each half extent is at least b2_linearSlop, so a zero size
// still gives a polygon with area: {0, 2} becomes half extents b2_linearSlop and 1. The angle is
// built into the vertices, which is why callers pass a transform without rotation.
b2PolygonShape BoxShape(glm::vec2 size, float angleDegrees) {
    b2PolygonShape box;
    box.SetAsBox(std::max(std::abs(size.x) * 0.5f, b2_linearSlop), std::max(std::abs(size.y) * 0.5f, b2_linearSlop),
                 b2Vec2(0.f, 0.f), glm::radians(angleDegrees));
    return box;
}
b2CircleShape CircleShape(float radius) {
    b2CircleShape c;
    // A negative radius becomes 0, which tests a single point.
    c.m_radius = std::max(radius, 0.f);
    return c;
}
Collider2D* FirstOf(const std::vector<Collider2D*>& v) { return v.empty() ? nullptr : v.front(); }
}  // namespace

std::vector<Collider2D*> Physics2DWorld::OverlapCircleAll(glm::vec2 center, float radius, uint32_t layerMask,
                                                          bool hitTriggers) {
    impl_->Sync(false);
    std::vector<Collider2D*> out;
    b2CircleShape c = CircleShape(radius);
    impl_->QueryShape(c, b2Transform(ToB2(center), b2Rot(0.f)), layerMask, hitTriggers, out, false);
    return out;
}

Collider2D* Physics2DWorld::OverlapCircle(glm::vec2 center, float radius, uint32_t layerMask, bool hitTriggers) {
    impl_->Sync(false);
    // Reuses the scratch list to save an allocation; only the pointer found leaves this method.
    auto& out = impl_->scratchColliders;
    out.clear();
    b2CircleShape c = CircleShape(radius);
    impl_->QueryShape(c, b2Transform(ToB2(center), b2Rot(0.f)), layerMask, hitTriggers, out, true);
    return FirstOf(out);
}

std::vector<Collider2D*> Physics2DWorld::OverlapBoxAll(glm::vec2 center, glm::vec2 size, float angle,
                                                       uint32_t layerMask, bool hitTriggers) {
    impl_->Sync(false);
    std::vector<Collider2D*> out;
    b2PolygonShape box = BoxShape(size, angle);
    impl_->QueryShape(box, b2Transform(ToB2(center), b2Rot(0.f)), layerMask, hitTriggers, out, false);
    return out;
}

Collider2D* Physics2DWorld::OverlapBox(glm::vec2 center, glm::vec2 size, float angle, uint32_t layerMask,
                                       bool hitTriggers) {
    impl_->Sync(false);
    auto& out = impl_->scratchColliders;
    out.clear();
    b2PolygonShape box = BoxShape(size, angle);
    impl_->QueryShape(box, b2Transform(ToB2(center), b2Rot(0.f)), layerMask, hitTriggers, out, true);
    return FirstOf(out);
}

std::vector<Collider2D*> Physics2DWorld::OverlapPointAll(glm::vec2 point, uint32_t layerMask, bool hitTriggers) {
    impl_->Sync(false);
    std::vector<Collider2D*> out;
    // A box of zero size finds the fixtures whose bounding box holds the point; TestPoint then
    // decides on the real shape. Box2D's edge and chain shapes have no inside, so they never pass
    // it.
    b2AABB box;
    box.lowerBound = ToB2(point);
    box.upperBound = ToB2(point);
    auto& found = impl_->scratchFixtures;
    found.clear();
    struct Collect final : b2QueryCallback {
        std::vector<b2Fixture*>* out;
        bool ReportFixture(b2Fixture* f) override {
            out->push_back(f);
            return true;
        }
    } collect;
    collect.out = &found;
    impl_->world.QueryAABB(&collect, box);
    for (b2Fixture* f : found) {
        if (!impl_->Accept(f, layerMask, hitTriggers) || !f->TestPoint(ToB2(point))) continue;
        Collider2D* c = WorldImpl::ColliderOf(f);
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
}

Collider2D* Physics2DWorld::OverlapPoint(glm::vec2 point, uint32_t layerMask, bool hitTriggers) {
    auto all = OverlapPointAll(point, layerMask, hitTriggers);
    return FirstOf(all);
}

std::vector<Collider2D*> Physics2DWorld::OverlapCollider(const Collider2D& collider, uint32_t layerMask,
                                                         bool hitTriggers) {
    impl_->Sync(false);
    std::vector<Collider2D*> out;
    // Read after Sync, so the shape and transform below are current. A collider that is not in the
    // world overlaps nothing.
    b2Fixture* own = collider.rt_.fixture;
    if (!own) return out;
    const b2Body* ownBody = own->GetBody();
    const b2Shape* shape = own->GetShape();
    const b2Transform& xf = ownBody->GetTransform();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
        b2AABB box;
        shape->ComputeAABB(&box, xf, child);
        auto& found = impl_->scratchFixtures;
        found.clear();
        struct Collect final : b2QueryCallback {
            std::vector<b2Fixture*>* out;
            bool ReportFixture(b2Fixture* f) override {
                out->push_back(f);
                return true;
            }
        } collect;
        collect.out = &found;
        impl_->world.QueryAABB(&collect, box);
        for (b2Fixture* f : found) {
            // Comparing bodies rather than fixtures leaves out the collider itself together with
            // its siblings on the same body.
            if (f->GetBody() == ownBody || !impl_->Accept(f, layerMask, hitTriggers)) continue;
            Collider2D* c = WorldImpl::ColliderOf(f);
            // Checked before the exact test, which is then spared for a collider already found
            // through an earlier child.
            if (std::find(out.begin(), out.end(), c) != out.end()) continue;
            const b2Shape* s = f->GetShape();
            bool hit = false;
            for (int i = 0; i < s->GetChildCount() && !hit; ++i)
                hit = b2TestOverlap(shape, child, s, i, xf, f->GetBody()->GetTransform());
            if (hit) out.push_back(c);
        }
    }
    return out;
}

// Each OverlapCollider call syncs and leaves out this body's own shapes; the search in `out`
// merges the lists, as one collider may touch several of them.
std::vector<Collider2D*> Physics2DWorld::OverlapBody(const Rigidbody2D& body, uint32_t layerMask, bool hitTriggers) {
    std::vector<Collider2D*> out;
    for (Collider2D* own : body.rt_.colliders)
        for (Collider2D* c : OverlapCollider(*own, layerMask, hitTriggers))
            if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return out;
}

namespace {
// Box2D reports fixtures in no order of distance, and the value returned steers the rest of the
// cast: -1 skips the fixture, 1 keeps the full length, and a fraction cuts the ray there. When
// `all` is off, `hits` holds at most one entry.
struct RayCollector final : b2RayCastCallback {
    const WorldImpl& impl;
    uint32_t mask;
    bool triggers;
    bool all;
    struct Hit {
        b2Fixture* fixture;
        b2Vec2 point, normal;
        float fraction;
    };
    std::vector<Hit> hits;
    RayCollector(const WorldImpl& i, uint32_t m, bool t, bool a) : impl(i), mask(m), triggers(t), all(a) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        if (!impl.Accept(f, mask, triggers)) return -1.f;  // as if it were not there
        if (all) {
            hits.push_back({f, p, n, fraction});
            return 1.f;
        }
        // The ray is already cut at the previous hit, so a new one replaces it: after a hit at
        // 0.8, one at 0.3 takes its place and nothing beyond 0.3 follows.
        hits.clear();
        hits.push_back({f, p, n, fraction});
        return fraction;  // only nearer hits from now on
    }
};

// Needs a fixture that Accept let through, since the collider is used without a null check.
// `length` must be the clamped ray length: a fraction of 0.25 on a ray of 8 gives distance 2.
RaycastHit2D MakeHit(const RayCollector::Hit& h, float length) {
    RaycastHit2D r;
    Collider2D* c = WorldImpl::ColliderOf(h.fixture);
    r.collider = c;
    r.body = c->AttachedBody();
    r.entity = &c->GetEntity();
    r.point = ToGlm(h.point);
    r.normal = ToGlm(h.normal);
    r.fraction = h.fraction;
    r.distance = h.fraction * length;
    return r;
}
}  // namespace

std::vector<RaycastHit2D> Physics2DWorld::RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance,
                                                     uint32_t layerMask, bool hitTriggers) {
    std::vector<RaycastHit2D> out;
    float len = glm::length(direction);
    distance = std::min(distance, kMaxRayDistance);
    // Written as negated comparisons so that NaN is turned away along with a zero direction and a
    // zero or negative distance.
    if (!(len > 1e-8f) || !(distance > 0.f)) return out;
    impl_->Sync(false);
    // The direction's length does not matter: from {0, 10} along {0, -5} with distance 4 the ray
    // ends at {0, 6}.
    glm::vec2 end = origin + direction / len * distance;
    RayCollector collect(*impl_, layerMask, hitTriggers, true);
    impl_->world.RayCast(&collect, ToB2(origin), ToB2(end));
    // Sorting comes before the repeats are dropped, so a collider hit through several child shapes
    // keeps its nearest hit.
    std::sort(collect.hits.begin(), collect.hits.end(),
              [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    for (const auto& h : collect.hits) {
        Collider2D* c = WorldImpl::ColliderOf(h.fixture);
        bool seen = std::any_of(out.begin(), out.end(), [c](const RaycastHit2D& r) { return r.collider == c; });
        if (!seen) out.push_back(MakeHit(h, distance));
    }
    return out;
}

RaycastHit2D Physics2DWorld::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, uint32_t layerMask,
                                     bool hitTriggers) {
    float len = glm::length(direction);
    distance = std::min(distance, kMaxRayDistance);
    if (!(len > 1e-8f) || !(distance > 0.f)) return {};
    impl_->Sync(false);
    glm::vec2 end = origin + direction / len * distance;
    RayCollector collect(*impl_, layerMask, hitTriggers, false);
    impl_->world.RayCast(&collect, ToB2(origin), ToB2(end));
    if (collect.hits.empty()) return {};
    // No sorting is needed, because the collector has kept just the nearest hit. It gets the
    // clamped distance, the length its fraction refers to.
    return MakeHit(collect.hits.front(), distance);
}

}  // namespace pel
