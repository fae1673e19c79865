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
    if (cloth.link_) return;
    auto e = std::make_unique<ClothEntry3D>();
    e->comp = &cloth;
    cloth.link_.world = this;
    cloth.link_.entry = e.get();
    impl_->cloths.push_back(std::move(e));
}

void Physics3DWorld::Remove(Cloth& cloth) {
    auto* e = static_cast<ClothEntry3D*>(cloth.link_.entry);
    if (!e) return;
    impl_->TearDownCloth(*e);
    cloth.link_ = {};
    std::erase_if(impl_->cloths, [e](const auto& p) { return p.get() == e; });
}

void Physics3DWorld::Impl::TearDownCloth(ClothEntry3D& ce) {
    ce.comp->simulated_ = false;
    if (!ce.body) return;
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
    const glm::mat4 m = k.Transform().LocalToWorld();
    const int n = static_cast<int>(rest.size());
    scratchPoints.resize(rest.size());
    scratchMasses.assign(rest.size(), 1.f);
    for (size_t i = 0; i < rest.size(); ++i) scratchPoints[i] = ToBt(glm::vec3(m * glm::vec4(rest[i], 1.f)));
    ce.body = std::make_unique<btSoftBody>(&world->getWorldInfo(), n, scratchPoints.data(), scratchMasses.data());
    btSoftBody& sb = *ce.body;
    btSoftBody::Material* mat = sb.m_materials[0];
    btSoftBody::Material* around = sb.appendMaterial();
    mat->m_kLST = std::clamp(k.stiffness, 0.f, 1.f);
    around->m_kLST = std::clamp(k.ringStiffness, 0.f, 1.f);
    for (const ClothLink& l : k.Links()) sb.appendLink(l.a, l.b, l.around ? around : mat);
    sb.setTotalMass(std::max(k.mass, 1e-4f), false);
    ce.pinned.clear();
    for (int i = 0; i < n; ++i)
        if (k.IsPinned(i)) {
            sb.setMass(i, 0.f);
            ce.pinned.push_back(i);
        }
    ce.targets.resize(ce.pinned.size());
    sb.m_cfg.kCHR = 1.f;
    sb.m_cfg.kKHR = 1.f;
    sb.m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
    // Springs first, sphere contacts last in each pass: a node never ends a step inside a ball.
    sb.m_cfg.m_psequence.clear();
    sb.m_cfg.m_psequence.push_back(btSoftBody::ePSolver::Linear);
    sb.m_cfg.m_psequence.push_back(btSoftBody::ePSolver::RContacts);
    sb.getCollisionShape()->setMargin(std::max(k.collisionMargin, 1e-3f));
    sb.randomizeConstraints();
    sb.setUserPointer(&ce);
    sb.forceActivationState(DISABLE_DEACTIVATION);
    ce.owners.clear();
    world->addSoftBody(&sb);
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
    if (!ce.body || k.rebuildRequested_ || rest.size() != static_cast<size_t>(ce.body->m_nodes.size())) BuildCloth(ce);
    btSoftBody& sb = *ce.body;

    // The spheres it is kept out of, and among them the dynamic bodies the solver couples it
    // with (so that the net also slows a ball that flies freely).
    ce.spheres.clear();
    ce.scratch.clear();
    auto resolve = [&](const Ref<SphereCollider3D>& s) -> ColliderEntry3D* {
        if (!s) return nullptr;
        auto* c = static_cast<ColliderEntry3D*>(s->link_.entry);
        if (!c || !c->active || c->trigger) return nullptr;
        // A body of several colliders is a compound, which the solver cannot measure against.
        if (c->rb && !c->rb->kinematic && c->rb->body && c->rb->members.size() == 1 &&
            std::find(ce.scratch.begin(), ce.scratch.end(), c->rb) == ce.scratch.end())
            ce.scratch.push_back(c->rb);
        return c;
    };
    for (const ClothSpherePair& p : k.sphereColliders) {
        ColliderEntry3D* a = resolve(p.first);
        ColliderEntry3D* b = resolve(p.second);
        if (!a && !b) continue;
        ce.spheres.push_back({a ? a : b, b ? b : a});
    }
    if (ce.scratch != ce.owners) {
        ce.owners.swap(ce.scratch);
        FitDistanceField();
        // Re-entering the broad phase makes it filter the cloth's pairs again.
        world->removeSoftBody(&sb);
        world->addSoftBody(&sb);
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
        node.m_v = (ce.targets[i] - node.m_x) * inv;
    }
}

void Physics3DWorld::Impl::FitDistanceField() {
    // The cloth measures spheres through a sampled distance field; its cells must be small
    // against the smallest sphere, or nodes sink into it by a good part of a cell.
    float smallest = 0.f;
    for (auto& ce : cloths)
        for (const ClothSpherePair& p : ce->comp->sphereColliders)
            for (const Ref<SphereCollider3D>* s : {&p.first, &p.second})
                if (*s) {
                    float r = (*s)->WorldRadius();
                    if (r > 0.f && (smallest == 0.f || r < smallest)) smallest = r;
                }
    if (smallest == 0.f) return;
    const float voxel = std::clamp(smallest * 0.25f, 0.02f, 0.25f);
    btSparseSdf<3>& sdf = world->getWorldInfo().m_sparsesdf;
    if (std::abs(sdf.m_defaultVoxelsz - voxel) < 1e-4f) return;
    sdf.setDefaultVoxelsz(voxel);
    sdf.Reset();
}

namespace {
// Where a sphere collider is and how fast it moves.
struct SphereState {
    btVector3 center;
    btScalar radius;
    btVector3 velocity;
};
SphereState StateOf(const ColliderEntry3D& c) {
    auto& s = static_cast<const SphereCollider3D&>(*c.comp);
    SphereState out{ToBt(s.WorldCenter()), s.WorldRadius(), btVector3(0.f, 0.f, 0.f)};
    if (c.rb && c.rb->body) out.velocity = c.rb->body->getLinearVelocity();
    return out;
}
}  // namespace

void Physics3DWorld::Impl::AfterClothStep(ClothEntry3D& ce, float dt) {
    btSoftBody& sb = *ce.body;
    Cloth& k = *ce.comp;
    for (size_t i = 0; i < ce.pinned.size(); ++i) sb.m_nodes[ce.pinned[i]].m_x = ce.targets[i];

    // Nodes inside a sphere, or inside the tapered capsule between the two spheres of a pair,
    // go to its surface and lose the speed that carried them in.
    const btScalar margin = std::max(k.collisionMargin, 1e-3f);
    const btScalar keep = 1.f - std::clamp(k.friction, 0.f, 1.f);
    for (const ClothEntry3D::SpherePair& pair : ce.spheres) {
        const SphereState a = StateOf(*pair.a);
        const SphereState b = pair.b == pair.a ? a : StateOf(*pair.b);
        const btVector3 axis = b.center - a.center;
        const btScalar axis2 = axis.length2();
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
            btScalar t = axis2 > 1e-12f ? std::clamp((x - a.center).dot(axis) / axis2, btScalar(0), btScalar(1)) : 0.f;
            const btVector3 c = a.center + axis * t;
            const btScalar r = a.radius + (b.radius - a.radius) * t + margin;
            btVector3 d = x - c;
            const btScalar dist2 = d.length2();
            if (dist2 >= r * r) continue;
            const btScalar dist = std::sqrt(dist2);
            const btVector3 normal = dist > 1e-6f ? d / dist : btVector3(0.f, 1.f, 0.f);
            n.m_x = c + normal * r;
            const btVector3 surface = a.velocity + (b.velocity - a.velocity) * t;
            btVector3 rel = n.m_v - surface;
            const btScalar inward = rel.dot(normal);
            if (inward < 0.f) rel -= normal * inward;
            const btVector3 tangent = rel - normal * rel.dot(normal);
            rel -= tangent * (1.f - keep);
            n.m_v = surface + rel;
            n.m_q = n.m_x - n.m_v * dt;
        }
    }

    k.nodes_.resize(static_cast<size_t>(sb.m_nodes.size()));
    for (int i = 0; i < sb.m_nodes.size(); ++i) k.nodes_[static_cast<size_t>(i)] = ToGlm(sb.m_nodes[i].m_x);
}

}  // namespace pel
