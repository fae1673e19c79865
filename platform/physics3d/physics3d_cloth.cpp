// The cloth side of the 3D world: soft bodies made from Cloth layouts.
#include <algorithm>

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
    mat->m_kLST = std::clamp(k.stiffness, 0.f, 1.f);
    for (const ClothLink& l : k.Links()) sb.appendLink(l.a, l.b, mat);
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

    // The bodies it may touch: the chosen spheres, as they sit in the world now.
    ce.scratch.clear();
    auto consider = [&](const Ref<SphereCollider3D>& s) {
        if (!s) return;
        auto* c = static_cast<ColliderEntry3D*>(s->link_.entry);
        if (!c || !c->active || c->trigger) return;
        // A body of several colliders is a compound, which the cloth cannot measure against.
        const Entry3D* owner = c->rb ? static_cast<const Entry3D*>(c->rb) : c;
        if (c->rb && c->rb->members.size() != 1) return;
        if (std::find(ce.scratch.begin(), ce.scratch.end(), owner) == ce.scratch.end()) ce.scratch.push_back(owner);
    };
    for (const ClothSpherePair& p : k.sphereColliders) {
        consider(p.first);
        consider(p.second);
    }
    if (ce.scratch != ce.owners) {
        ce.owners.swap(ce.scratch);
        // Re-entering the broad phase makes it filter the cloth's pairs again.
        world->removeSoftBody(&sb);
        world->addSoftBody(&sb);
    }

    sb.m_materials[0]->m_kLST = std::clamp(k.stiffness, 0.f, 1.f);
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

void Physics3DWorld::Impl::AfterClothStep(ClothEntry3D& ce) {
    btSoftBody& sb = *ce.body;
    for (size_t i = 0; i < ce.pinned.size(); ++i) {
        btSoftBody::Node& node = sb.m_nodes[ce.pinned[i]];
        node.m_x = ce.targets[i];
    }
    Cloth& k = *ce.comp;
    k.nodes_.resize(static_cast<size_t>(sb.m_nodes.size()));
    for (int i = 0; i < sb.m_nodes.size(); ++i) k.nodes_[static_cast<size_t>(i)] = ToGlm(sb.m_nodes[i].m_x);
}

}  // namespace pel
