/*
 * Derives world transforms from parent-relative values and keeps the entity tree's links, active
 * state and death marks consistent. World values are not cached: each read walks up the parent
 * chain, and each world setter converts back into the parent's space. Activity is cached instead,
 * so a change of switch or parent pushes a fresh value down the subtree. When that turns an entity
 * on, the engine is told, which leads to pending OnCreate calls. Adding a component runs in order:
 * attach, the caller's init, then AfterAdd.
 */
#include "platform/core/entity.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace pel {

// Transform ------------------------------------------------------------------------------

glm::mat4 Transform::LocalMatrix() const {
    // The rightmost factor acts on a point first, so a point is scaled, then rotated, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 m = LocalMatrix();
    for (Entity* p = owner_->Parent(); p; p = p->Parent()) m = p->Transform().LocalMatrix() * m;
    return m;
}

// Needs a non-zero scale on each axis up the chain; a flattened axis has no inverse.
glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::WorldPosition() const {
    Entity* p = owner_->Parent();
    if (!p) return localPosition_;
    // Starts from the parent's matrix because an entity's own rotation and scale do not move its
    // own origin.
    return glm::vec3(p->Transform().LocalToWorld() * glm::vec4(localPosition_, 1.f));
}

void Transform::SetWorldPosition(glm::vec3 pos) {
    Entity* p = owner_->Parent();
    if (!p) {
        localPosition_ = pos;
        return;
    }
    localPosition_ = glm::vec3(p->Transform().WorldToLocal() * glm::vec4(pos, 1.f));
}

glm::quat Transform::WorldRotation() const {
    glm::quat q = localRotation_;
    for (Entity* p = owner_->Parent(); p; p = p->Parent()) q = p->Transform().localRotation_ * q;
    return q;
}

void Transform::SetWorldRotation(glm::quat q) {
    Entity* p = owner_->Parent();
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation_ = p ? glm::inverse(p->Transform().WorldRotation()) * q : q;
}

glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = localScale_;
    for (Entity* p = owner_->Parent(); p; p = p->Parent()) s *= p->Transform().localScale_;
    return s;
}

namespace {
float Wrap360(float deg) {
    // fmod keeps the sign, so -90 stays -90 and becomes 270 below. A tiny negative can round to
    // exactly 360 after the addition; the last check folds that, and values just short of 360, to
    // 0.
    float r = std::fmod(deg, 360.f);
    if (r < 0.f) r += 360.f;
    if (r >= 360.f - 1e-4f) r = 0.f;
    return r;
}
glm::quat FromEuler(glm::vec3 deg) {
    glm::vec3 r = glm::radians(deg);
    // z first, then x, then y.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}
// Reads the angles out of the matrix FromEuler's order produces, where m[2][1] is -sin(x). asin
// limits x to -90..90, so another triple may come back for the same rotation: (120, 0, 0) reads as
// (60, 180, 180).
glm::vec3 ToEuler(glm::quat q) {
    glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push the value slightly past 1, where asin would give NaN.
    float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90 the y and z turns share an axis and only their combination is known. z is
        // set to 0 and y takes it all: (90, 30, 10) reads as about (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}
}  // namespace

glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { localRotation_ = FromEuler(degrees); }

float Transform::LocalAngleZ() const { return LocalEulerAngles().z; }
// Replaces the whole rotation, so a tilt about x or y is lost.
void Transform::SetLocalAngleZ(float degrees) { localRotation_ = FromEuler({0.f, 0.f, degrees}); }
float Transform::WorldAngleZ() const { return ToEuler(WorldRotation()).z; }
void Transform::SetWorldAngleZ(float degrees) { SetWorldRotation(FromEuler({0.f, 0.f, degrees})); }

// Multiplying on the right turns about the entity's own axes, not the parent's.
void Transform::Rotate(glm::vec3 eulerDegrees) { localRotation_ = localRotation_ * FromEuler(eulerDegrees); }

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.f));
}

// Entity ---------------------------------------------------------------------------------

Entity::Entity(Engine& engine, std::string name, bool isTemplate)
    : engine_(&engine), name_(std::move(name)), transform_(*this), isTemplate_(isTemplate) {}

// Defined here because destroying the owned components needs the complete Component type, which
// the header only forward-declares.
Entity::~Entity() = default;

void Entity::SetLayerRecursive(int layer) {
    layer_ = layer;
    for (Entity* c : children_) c->SetLayerRecursive(layer);
}

void Entity::RefreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = !isTemplate_ && Alive() && activeSelf_ && parentActive;
    for (Entity* c : children_) c->RefreshActiveInHierarchy(activeInHierarchy_);
}

void Entity::SetActive(bool active) {
    if (!Alive()) return;
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    // Under an inactive parent only the switch is stored; the entity comes on later, when the
    // parent's own refresh reaches it.
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    if (!was && activeInHierarchy_) engine_->OnBecameActive(*this);
}

// The new parent must not be a descendant of this entity, or the walks up and down the tree would
// never end.
void Entity::SetParent(Entity* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    // World values must be read before relinking, while the old parent chain still applies.
    glm::vec3 worldPos = transform_.WorldPosition();
    glm::quat worldRot = transform_.WorldRotation();
    glm::vec3 worldScale = transform_.LossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        transform_.SetWorldPosition(worldPos);
        transform_.SetWorldRotation(worldRot);
        // World scale 2 under a parent of scale 4 gives local 0.5. For a parent axis near zero the
        // world scale is stored as it is, to avoid the division.
        glm::vec3 ps = parent_ ? parent_->transform_.LossyScale() : glm::vec3(1.f);
        for (int i = 0; i < 3; ++i)
            transform_.localScale_[i] = std::abs(ps[i]) > 1e-6f ? worldScale[i] / ps[i] : worldScale[i];
    }
    bool was = activeInHierarchy_;
    // Joining a template makes this entity one too, which the refresh below turns into inactive.
    // Leaving the template does not clear the flag.
    if (parent_ && parent_->isTemplate_) isTemplate_ = true;
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    if (!was && activeInHierarchy_) engine_->OnBecameActive(*this);
}

Entity* Entity::FindChild(std::string_view name) const {
    for (Entity* c : children_)
        if (c->Alive() && c->name_ == name) return c;
    return nullptr;
}

Entity* Entity::FindDescendant(std::string_view path) const {
    // "a/b" finds child a, then b under it; a missing step ends the walk with null. An empty path
    // returns this entity.
    const Entity* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        cur = cur->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Entity*>(cur);
}

int Entity::SiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

Entity& Entity::Root() {
    Entity* e = this;
    while (e->parent_) e = e->parent_;
    return *e;
}

// The flag sits on the root, so the answer follows whichever root the entity has at the time of
// asking.
void Entity::SurviveSceneLoads() { Root().surviveLoads_ = true; }
bool Entity::SurvivesSceneLoads() const {
    const Entity* e = this;
    while (e->parent_) e = e->parent_;
    return e->surviveLoads_;
}

void Entity::AttachComponent(std::unique_ptr<Component> c, Component* (*cloner)(const Component&),
                             const std::type_info& type) {
    c->entity_ = this;
    c->cloner_ = cloner;
    c->typeName_ = &ComponentTypeName(type);
    // Taken before the move, since c is empty afterwards. Owner, cloner and type name are set
    // first so the engine is handed a fully linked component.
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_->OnComponentAdded(ref);
}

void Entity::AfterAdd(Component& c) {
    // Skipped while the engine is building, and when init has already destroyed the component.
    if (activeInHierarchy_ && !engine_->Building() && c.Alive()) engine_->OnBecameActive(*this);
}

// Lets the header's Get template test a component without seeing its full type.
bool Entity::ComponentAlive(const Component& c) { return c.Alive(); }

// Only marks: nothing is unlinked or freed, so the child and component lists stay intact while
// lookups such as FindChild and Get already skip the dead.
void Entity::MarkDeadTree() {
    MarkDead();
    activeInHierarchy_ = false;
    for (auto& c : components_) c->MarkDead();
    for (Entity* ch : children_) ch->MarkDeadTree();
}

}  // namespace pel
