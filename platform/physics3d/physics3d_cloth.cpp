// The cloth side of the 3D world: soft bodies made from Cloth layouts.
#include <algorithm>
#include <cmath>

#include "platform/physics3d/bullet_world.h"
#include "platform/physics3d/sphere_collider3d.h"

namespace pel {

using detail::ClothEntry3D;
using detail::ColliderEntry3D;
using detail::Entry3D;

void Physics3DWorld::Add(Cloth& cloth) {
    // A set link means the cloth already has a record; a second one would simulate it twice.
    if (cloth.link_) return;
    auto e = std::make_unique<ClothEntry3D>();
    e->comp = &cloth;
    cloth.link_.world = this;
    // The raw pointer stays good when the vector grows, since the record itself is on the heap.
    cloth.link_.entry = e.get();
    impl_->cloths.push_back(std::move(e));
}

void Physics3DWorld::Remove(Cloth& cloth) {
    auto* e = static_cast<ClothEntry3D*>(cloth.link_.entry);
    if (!e) return;
    // The record must outlive the teardown and the link reset; erasing it last frees it.
    impl_->TearDownCloth(*e);
    cloth.link_.Reset();
    std::erase_if(impl_->cloths, [e](const auto& p) { return p.get() == e; });
}

void Physics3DWorld::Impl::TearDownCloth(ClothEntry3D& ce) {
    // Cleared even when there is no body, so position queries fall back to the layout.
    ce.comp->simulated_ = false;
    if (!ce.body) return;
    // The world keeps a plain pointer to the body, so it has to let go before the body is
    // destroyed.
    world->removeSoftBody(ce.body.get());
    ce.body.reset();
    ce.pinned.clear();
    ce.targets.clear();
}

void Physics3DWorld::Impl::BuildCloth(ClothEntry3D& ce) {
    TearDownCloth(ce);
    Cloth& k = *ce.comp;
    k.rebuildRequested_ = false;
    const std::vector<glm::vec3>& rest = k.RestPositions();
    // Read only after RestPositions(), which may raise the version; an older value would cause
    // another rebuild on the next step.
    ce.layoutVersion = k.layoutVersion_;
    const glm::mat4 m = k.Transform().LocalToWorld();
    const int n = static_cast<int>(rest.size());
    scratchPoints.resize(rest.size());
    scratchMasses.assign(rest.size(), 1.f);
    for (size_t i = 0; i < rest.size(); ++i) scratchPoints[i] = ToBt(glm::vec3(m * glm::vec4(rest[i], 1.f)));
    ce.body = std::make_unique<btSoftBody>(&world->getWorldInfo(), n, scratchPoints.data(), scratchMasses.data());
    btSoftBody& sb = *ce.body;
    btSoftBody::Material* mat = sb.m_materials[0];
    // This becomes m_materials[1], the index SyncCloth uses to update ring stiffness.
    btSoftBody::Material* around = sb.appendMaterial();
    mat->m_kLST = std::clamp(k.stiffness, 0.f, 1.f);
    around->m_kLST = std::clamp(k.ringStiffness, 0.f, 1.f);
    // Bullet takes each rest length from the world-space node positions, so the entity's scale at
    // build time is fixed into the springs.
    for (const ClothLink& l : k.Links()) sb.appendLink(l.a, l.b, l.around ? around : mat);
    // Scales the equal starting masses, and must precede the zeroing of pinned nodes: 0.2 over 64
    // nodes gives 0.003125 each, and the pinned share is not handed to the others.
    sb.setTotalMass(std::max(k.mass, 1e-4f), false);
    ce.pinned.clear();
    for (int i = 0; i < n; ++i)
        if (k.IsPinned(i)) {
            // Zero mass gives a zero inverse mass, so the solver leaves the node in place and
            // AfterClothStep passes over it.
            sb.setMass(i, 0.f);
            ce.pinned.push_back(i);
        }
    ce.targets.resize(ce.pinned.size());
    sb.getCollisionShape()->setMargin(std::max(k.collisionMargin, 1e-3f));
    // Shuffles the links so the solver doesn't sweep the net in grid order; the body's link order
    // no longer matches Links().
    sb.randomizeConstraints();
    sb.setUserPointer(&ce);
    sb.forceActivationState(DISABLE_DEACTIVATION);
    world->addSoftBody(&sb);
    // Filled before simulated_ is set, because readers use nodes_ as soon as that flag is true.
    k.nodes_.resize(rest.size());
    for (int i = 0; i < n; ++i) k.nodes_[static_cast<size_t>(i)] = ToGlm(sb.m_nodes[i].m_x);
    k.simulated_ = true;
}

void Physics3DWorld::Impl::SyncCloth(ClothEntry3D& ce, float dt) {
    Cloth& k = *ce.comp;
    if (!k.IsActiveAndEnabled()) {
        TearDownCloth(ce);
        return;
    }
    const std::vector<glm::vec3>& rest = k.RestPositions();  // re-lays the layout if it changed
    if (!ce.body || k.rebuildRequested_ || ce.layoutVersion != k.layoutVersion_) BuildCloth(ce);
    btSoftBody& sb = *ce.body;

    // The spheres it is kept out of after the step.
    ce.spheres.clear();
    // Yields null for an empty reference and for a sphere that is unregistered, inactive or a
    // trigger. This is redone each step, so such changes take effect at the next one.
    auto resolve = [](const Ref<SphereCollider3D>& s) -> ColliderEntry3D* {
        if (!s) return nullptr;
        auto* c = static_cast<ColliderEntry3D*>(s->link_.entry);
        return c && c->active && !c->trigger ? c : nullptr;
    };
    for (const ClothSpherePair& p : k.sphereColliders) {
        ColliderEntry3D* a = resolve(p.first);
        ColliderEntry3D* b = resolve(p.second);
        if (!a && !b) continue;
        // With one usable sphere, both ends are set to it and the pair acts as a single sphere.
        ce.spheres.push_back({a ? a : b, b ? b : a});
    }

    const btScalar stiff = std::clamp(k.stiffness, 0.f, 1.f), ring = std::clamp(k.ringStiffness, 0.f, 1.f);
    if (sb.m_materials[0]->m_kLST != stiff || sb.m_materials[1]->m_kLST != ring) {
        sb.m_materials[0]->m_kLST = stiff;
        sb.m_materials[1]->m_kLST = ring;
        sb.m_bUpdateRtCst = true;  // the springs' constants come from the materials
    }
    sb.m_cfg.kDP = std::clamp(k.damping, 0.f, 1.f);
    sb.m_cfg.kDF = std::clamp(k.friction, 0.f, 1.f);
    sb.m_cfg.piterations = std::max(1, k.iterations);

    // Pinned nodes travel with the entity: they move to their place in this step.
    const glm::mat4 m = k.Transform().LocalToWorld();
    const btScalar inv = dt > 0.f ? 1.f / dt : 0.f;
    for (size_t i = 0; i < ce.pinned.size(); ++i) {
        btSoftBody::Node& node = sb.m_nodes[ce.pinned[i]];
        ce.targets[i] = ToBt(glm::vec3(m * glm::vec4(rest[static_cast<size_t>(ce.pinned[i])], 1.f)));
        // The speed that covers the gap in one step: 0.1 units with dt 0.02 gives 5 units per
        // second. The linked springs thus feel a moving pin rather than a jump at the end.
        node.m_v = (ce.targets[i] - node.m_x) * inv;
    }
}

void Physics3DWorld::Impl::TrackSphere(ColliderEntry3D& c, float dt) {
    if (c.trackedStep == steps) return;  // already measured for another cloth
    auto& s = static_cast<const SphereCollider3D&>(*c.comp);
    const btVector3 center = ToBt(s.WorldCenter());
    const btVector3 moved = center - c.trackedCenter;
    // A sphere seen for the first time, or put somewhere else in one go, has no speed to give.
    const bool measured = c.trackedStep != 0 && c.trackedStep + 1 == steps && moved.length() <= 2.f * s.WorldRadius() + 0.5f;
    // A gap in tracking also gives zero, as the stored centre would be more than one step old. For
    // radius 0.12 the limit is 0.74, so a move of 1 in one step counts as a jump.
    c.trackedVelocity = measured && dt > 0.f ? moved / dt : btVector3(0.f, 0.f, 0.f);
    c.trackedCenter = center;
    c.trackedStep = steps;
}

namespace {
struct SphereState {
    btVector3 center;
    btScalar radius;
    btVector3 velocity;
};
// Reads the tracked values, so TrackSphere must have run for this sphere in the current step.
SphereState StateOf(const ColliderEntry3D& c) {
    auto& s = static_cast<const SphereCollider3D&>(*c.comp);
    return {c.trackedCenter, s.WorldRadius(), c.trackedVelocity};
}
}  // namespace

// Needs the body, targets and spheres that SyncCloth prepared for this same step.
void Physics3DWorld::Impl::AfterClothStep(ClothEntry3D& ce, float dt) {
    btSoftBody& sb = *ce.body;
    Cloth& k = *ce.comp;
    // Puts pins exactly on target, removing whatever error the step left.
    for (size_t i = 0; i < ce.pinned.size(); ++i) sb.m_nodes[ce.pinned[i]].m_x = ce.targets[i];

    // Nodes inside a sphere, or inside the tapered capsule between the two spheres of a pair,
    // go to its surface and lose the speed that carried them in.
    const btScalar margin = std::max(k.collisionMargin, 1e-3f);
    const btScalar keep = 1.f - std::clamp(k.friction, 0.f, 1.f);
    for (const ClothEntry3D::SpherePair& pair : ce.spheres) {
        TrackSphere(*pair.a, dt);
        TrackSphere(*pair.b, dt);
        const SphereState a = StateOf(*pair.a);
        const SphereState b = pair.b == pair.a ? a : StateOf(*pair.b);
        const btVector3 axis = b.center - a.center;
        const btScalar axis2 = axis.length2();
        // The larger radius makes the box enclose the whole capsule, so the cheap test below
        // rejects no node that is inside.
        const btScalar reach = std::max(a.radius, b.radius) + margin;
        btVector3 lo = a.center - btVector3(reach, reach, reach), hi = a.center + btVector3(reach, reach, reach);
        lo.setMin(b.center - btVector3(reach, reach, reach));
        hi.setMax(b.center + btVector3(reach, reach, reach));
        for (int i = 0; i < sb.m_nodes.size(); ++i) {
            btSoftBody::Node& n = sb.m_nodes[i];
            if (n.m_im <= 0.f) continue;
            const btVector3& x = n.m_x;
            if (x.x() < lo.x() || x.y() < lo.y() || x.z() < lo.z() || x.x() > hi.x() || x.y() > hi.y() || x.z() > hi.z())
                continue;
            // Position along the axis, held to 0 to 1. Coinciding centres, as with a single
            // sphere, give 0 and avoid dividing by zero. Halfway between radii 0.1 and 0.3 the
            // radius is 0.2 plus margin.
            btScalar t = axis2 > 1e-12f ? std::clamp((x - a.center).dot(axis) / axis2, btScalar(0), btScalar(1)) : 0.f;
            const btVector3 c = a.center + axis * t;
            const btScalar r = a.radius + (b.radius - a.radius) * t + margin;
            btVector3 d = x - c;
            const btScalar dist2 = d.length2();
            if (dist2 >= r * r) continue;
            const btScalar dist = std::sqrt(dist2);
            // A node at the very centre has no direction out, so it goes up.
            const btVector3 normal = dist > 1e-6f ? d / dist : btVector3(0.f, 1.f, 0.f);
            // x refers to n.m_x and changes here too, so the offset and normal have to be worked
            // out first.
            n.m_x = c + normal * r;
            const btVector3 surface = a.velocity + (b.velocity - a.velocity) * t;
            btVector3 rel = n.m_v - surface;
            const btScalar inward = rel.dot(normal);
            // Only motion into the surface is cancelled; a node already moving away keeps its
            // speed.
            if (inward < 0.f) rel -= normal * inward;
            const btVector3 tangent = rel - normal * rel.dot(normal);
            // Removes the friction share of the sliding speed relative to the sphere: at friction
            // 0.3, a slide of 2 becomes 1.4.
            rel -= tangent * (1.f - keep);
            n.m_v = surface + rel;
            // Moves the previous position to match, so that (m_x - m_q) / dt equals the new
            // velocity.
            n.m_q = n.m_x - n.m_v * dt;
        }
    }

    k.nodes_.resize(static_cast<size_t>(sb.m_nodes.size()));
    // Copied after the push-out, so callers see the corrected positions.
    for (int i = 0; i < sb.m_nodes.size(); ++i) k.nodes_[static_cast<size_t>(i)] = ToGlm(sb.m_nodes[i].m_x);
}

}  // namespace pel
