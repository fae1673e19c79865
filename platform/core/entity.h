#pragma once
// Entities: named scene objects with a transform, an own active switch, a parent and children,
// a layer and components. See docs/engine.md for the lifecycle contract.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/object.h"

namespace pel {

class Component;
class Engine;
class Entity;

// Position, rotation and scale of an entity relative to its parent; world values derived.
class Transform {
public:
    explicit Transform(Entity& owner) : owner_(&owner) {}

    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) { localPosition_ = p; }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q) { localRotation_ = q; }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) { localScale_ = s; }

    glm::vec3 WorldPosition() const;
    void SetWorldPosition(glm::vec3 p);
    glm::quat WorldRotation() const;
    void SetWorldRotation(glm::quat q);
    // Product of the scales up the hierarchy (exact for unrotated or uniformly scaled trees).
    glm::vec3 LossyScale() const;

    // Rotation about z in degrees, the usual 2D angle.
    float LocalAngleZ() const;
    void SetLocalAngleZ(float degrees);
    float WorldAngleZ() const;
    void SetWorldAngleZ(float degrees);
    // Euler angles in degrees (x, y, z), applied z then x then y like most editors show them.
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    void Translate(glm::vec3 delta) { SetWorldPosition(WorldPosition() + delta); }
    void Rotate(glm::vec3 eulerDegrees);

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 Right() const { return WorldRotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return WorldRotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Forward() const { return WorldRotation() * glm::vec3(0, 0, 1); }

    Entity& Owner() const { return *owner_; }

private:
    friend class Entity;
    friend class Engine;
    Entity* owner_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
};

class Entity final : public Object {
public:
    Entity(Engine& engine, std::string name, bool isTemplate);
    ~Entity() override;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    Entity* OwnerEntity() const override { return const_cast<Entity*>(this); }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Sets the layer of this entity and of every descendant.
    void SetLayerRecursive(int layer);

    pel::Transform& Transform() { return transform_; }
    const pel::Transform& Transform() const { return transform_; }

    // The entity's own switch.
    bool ActiveSelf() const { return activeSelf_; }
    // Own switch and every ancestor's (always false inside a template).
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Switching on an entity that becomes active in the hierarchy runs the OnCreate of its
    // components (and of its descendants') that never ran one.
    void SetActive(bool active);

    Entity* Parent() const { return parent_; }
    // Re-parents, keeping the world position when `keepWorld` is true.
    void SetParent(Entity* parent, bool keepWorld = true);
    const std::vector<Entity*>& Children() const { return children_; }
    Entity* FindChild(std::string_view name) const;          // direct child by name
    Entity* FindDescendant(std::string_view path) const;     // "a/b/c" relative path
    int SiblingIndex() const;
    Entity& Root();

    bool IsTemplate() const { return isTemplate_; }
    bool Destroyed() const { return !Alive(); }
    Engine& GetEngine() const { return *engine_; }

    // Components ------------------------------------------------------------------------
    // Adds a component. On a live entity that is active in the hierarchy its OnCreate runs
    // before Add returns (after `init`, so fields set in `init` are visible to OnCreate).
    template <class T>
    T& Add(const std::function<void(T&)>& init = {}) {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        AttachComponent(std::move(owned), &CloneAs<T>, typeid(T));
        if (init) init(ref);
        AfterAdd(ref);
        return ref;
    }
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && ComponentAlive(*c)) return t;
        return nullptr;
    }
    template <class T>
    T* GetInChildren(bool includeInactive = false) const {
        if (auto* t = Get<T>()) return t;
        for (Entity* c : children_) {
            if (!includeInactive && !c->ActiveSelf()) continue;
            if (auto* t = c->GetInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetAllInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (auto* t = Get<T>()) out.push_back(t);
        for (Entity* c : children_)
            if (includeInactive || c->ActiveSelf()) c->GetAllInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetInParent() const {
        for (const Entity* e = this; e; e = e->parent_)
            if (auto* t = e->Get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Keeps this entity's whole tree (its root) alive through scene loads.
    void SurviveSceneLoads();
    bool SurvivesSceneLoads() const;

private:
    friend class Engine;
    friend class Component;
    template <class T>
    static Component* CloneAs(const Component& c) {
        return new T(static_cast<const T&>(c));
    }
    void AttachComponent(std::unique_ptr<Component> c, Component* (*cloner)(const Component&),
                         const std::type_info& type);
    void AfterAdd(Component& c);
    static bool ComponentAlive(const Component& c);
    void RefreshActiveInHierarchy(bool parentActive);
    void MarkDeadTree();

    Engine* engine_;
    std::string name_;
    pel::Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool surviveLoads_ = false;
    int layer_ = 0;
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace pel
