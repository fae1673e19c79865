/*
 * Holds a collider's settings and carries changes to its Box2D fixture. OnCreate registers it with
 * the world; setters called earlier, or while there is no fixture, still keep the value in
 * settings_. Changes of form go through ShapeChanged and a rebuild, while material, trigger and
 * mask changes are written to the live fixture. OverlapPoint and Bounds sync the world before they
 * read the fixture.
 */
#include "platform/physics2d/collider2d.h"

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics2d/world_impl.h"

namespace pel {

using detail2d::ToB2;
using detail2d::ToGlm;

void Collider2D::OnCreate() {
    rt_.world = &GetEngine().System<Physics2DWorld>();
    rt_.world->impl_->AddCollider(*this);
}

void Collider2D::OnDestroy() {
    if (rt_.world) rt_.world->impl_->RemoveCollider(*this);
}

void Collider2D::ShapeChanged() {
    if (rt_.world) rt_.world->impl_->Rebuild(*this);
}

void Collider2D::SetTrigger(bool trigger) {
    settings_.isTrigger = trigger;
    if (rt_.fixture) rt_.fixture->SetSensor(trigger);
}

void Collider2D::SetFriction(float friction) {
    settings_.friction = std::max(friction, 0.f);
    if (!rt_.fixture) return;
    rt_.fixture->SetFriction(settings_.friction);
    // Box2D contacts store the mixed friction when they are made, so existing ones would keep the
    // old value without this reset.
    rt_.world->impl_->ResetContactMaterials(*this);
}

void Collider2D::SetBounciness(float bounciness) {
    settings_.bounciness = std::max(bounciness, 0.f);
    if (!rt_.fixture) return;
    rt_.fixture->SetRestitution(settings_.bounciness);
    rt_.world->impl_->ResetContactMaterials(*this);
}

void Collider2D::SetDensity(float density) {
    settings_.density = std::max(density, 0.f);
    if (!rt_.fixture) return;
    rt_.fixture->SetDensity(settings_.density);
    // Setting the density of a Box2D fixture does not change the body's mass by itself. A collider
    // without a Rigidbody2D is static, so it has no mass to update.
    if (rt_.body) rt_.world->impl_->ApplyMass(*rt_.body);
}

void Collider2D::SetOffset(glm::vec2 offset) {
    settings_.offset = offset;
    ShapeChanged();
}

void Collider2D::SetOneWay(bool oneWay) { settings_.oneWay = oneWay; }

void Collider2D::SetCollisionMask(uint32_t mask) {
    settings_.collisionMask = mask;
    // Makes Box2D check the filter again for contacts that already exist.
    if (rt_.fixture) rt_.fixture->Refilter();
}

bool Collider2D::OverlapPoint(glm::vec2 worldPoint) const {
    if (rt_.world) rt_.world->impl_->Sync(false);
    return rt_.fixture && IsActiveAndEnabled() && rt_.fixture->TestPoint(ToB2(worldPoint));
}

Bounds2D Collider2D::Bounds() const {
    if (rt_.world) rt_.world->impl_->Sync(false);
    if (!rt_.fixture) {
        glm::vec3 p = GetEntity().Transform().WorldPosition();
        return {{p.x, p.y}, {p.x, p.y}};
    }
    const b2Shape* s = rt_.fixture->GetShape();
    const b2Transform& xf = rt_.fixture->GetBody()->GetTransform();
    b2AABB box;
    // Child 0 starts the box, as a fresh b2AABB has no set bounds to combine with.
    s->ComputeAABB(&box, xf, 0);
    for (int i = 1; i < s->GetChildCount(); ++i) {
        b2AABB child;
        s->ComputeAABB(&child, xf, i);
        box.Combine(child);
    }
    return {ToGlm(box.lowerBound), ToGlm(box.upperBound)};
}

void Collider2D::DumpFields(FieldSink& out) const {
    out.Field("isTrigger", settings_.isTrigger);
    if (settings_.oneWay) out.Field("oneWay", true);
}

}  // namespace pel
