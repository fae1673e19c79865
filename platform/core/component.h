#pragma once
// Components: the unit of game logic. Override the hooks you need; the engine calls them in
// the order docs/engine.md describes.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include <glm/glm.hpp>

#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace pel {

class Engine;
class Time;
class Input;
class Random;
class Prefs;
class FieldSink;

// A solid collision that began during the last physics step, as seen by the receiver.
struct Contact {
    Ref<Entity> otherEntity;
    Ref<Component> otherCollider;
    Ref<Component> otherBody;
    std::array<glm::vec3, 4> points{};
    int pointCount = 0;
    glm::vec3 normal{0.f};            // from the other collider toward the receiver
    glm::vec3 relativeVelocity{0.f};  // other body's velocity minus the receiver's
    Ref<Component> ownCollider;       // the receiver's own collider that was hit
};

// A collider entered a trigger (either side may be the trigger).
struct Overlap {
    Ref<Entity> otherEntity;
    Ref<Component> otherCollider;
    Ref<Component> otherBody;
    Ref<Component> ownCollider;
};

// "LumbermanChunk" for pel::LumbermanChunk: the type's own name without namespaces.
const std::string& ComponentTypeName(const std::type_info& type);

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    Entity* OwnerEntity() const override { return entity_; }
    Entity& GetEntity() const { return *entity_; }
    pel::Transform& Transform() const { return entity_->Transform(); }
    Engine& GetEngine() const;
    const std::string& TypeName() const { return *typeName_; }

    // Lifecycle hooks ---------------------------------------------------------------------
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void FrameTick() {}
    virtual void PhysicsTick() {}
    virtual void LateTick() {}
    virtual void ContactBegin(const Contact&) {}
    virtual void OverlapBegin(const Overlap&) {}
    virtual void OnDestroy() {}
    // True when the app goes to the background, false when it comes back.
    virtual void PauseChange(bool /*paused*/) {}

    // A disabled component gets no ticks and no physics events.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e) { enabled_ = e; }
    // Enabled, alive and on an entity active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Simple values that say what this component is or where a game stands, for scene dumps.
    virtual void DumpFields(FieldSink&) const {}

    // Delayed calls and timed routines, on game time; they end with this entity.
    void Invoke(std::function<void()> call, float seconds);
    void CancelInvokes();
    void StartRoutine(Routine routine);
    void StopRoutines();

    // Engine services, for convenience.
    Time& GetTime() const;
    Input& GetInput() const;
    Random& GetRandom() const;
    Prefs& GetPrefs() const;

    bool Created() const { return created_; }
    bool Started() const { return started_; }

private:
    friend class Engine;
    friend class Entity;
    Entity* entity_ = nullptr;
    const std::string* typeName_ = nullptr;
    Component* (*cloner_)(const Component&) = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroyHandled_ = false;
    bool queuedForStart_ = false;
};

}  // namespace pel
