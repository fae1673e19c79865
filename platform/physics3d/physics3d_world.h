#pragma once
// The 3D physics world: rigid bodies, colliders, triggers and cloth, over a soft-body capable
// dynamics world. Created on first use (`engine.System<Physics3DWorld>()`, which every 3D
// physics component does when it comes to life), so scenes without 3D physics pay nothing.
//
// Each engine physics step (0.02 s of game time; none while the time scale is 0):
//   1. component changes are applied: bodies of destroyed, inactive or disabled components
//      leave the world, new ones join, switched fields (isKinematic, isTrigger, sizes, the
//      entity's scale) rebuild what they affect; kinematic bodies, static colliders, triggers
//      and pinned cloth nodes take their entity's pose; a dynamic body whose entity was moved
//      by hand is teleported there;
//   2. the world steps once;
//   3. dynamic bodies write their position and rotation back to their entities;
//   4. triggers are tested (broad phase, then an exact shape test) and every pair that began
//      to overlap in this step is recorded; a pair that stays overlapping is not reported
//      again, one that separates may begin again later.
// The recorded OverlapBegin events are delivered after the step (DeliverPhysicsEvents), to
// every enabled component of both entities; an event whose collider was destroyed meanwhile
// is dropped. Handlers may change anything: nothing touches the world while it steps.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/engine.h"

namespace pel {

class Collider3D;
class Rigidbody3D;
class Cloth;
enum class ForceMode3D;

class Physics3DWorld final : public EngineSystem {
public:
    static glm::vec3 DefaultGravity() { return {0.f, -9.81f, 0.f}; }

    explicit Physics3DWorld(Engine& engine);
    ~Physics3DWorld() override;
    Physics3DWorld(const Physics3DWorld&) = delete;
    Physics3DWorld& operator=(const Physics3DWorld&) = delete;

    // Back to DefaultGravity() whenever a scene loads; a scene builder may change it.
    glm::vec3 Gravity() const;
    void SetGravity(glm::vec3 g);

    // Steps taken since the world was made.
    uint64_t StepCount() const;
    // Rigid bodies, static colliders, triggers and cloths currently in the simulation.
    int ObjectCount() const;

    // EngineSystem.
    int Order() const override { return 10; }  // after the 2D world: 3D spheres may follow 2D bodies
    void PhysicsStep(float dt) override;
    // Bodies (or cloth) in the world move on with every step.
    bool MovesWithGameTime() const override;
    void DeliverPhysicsEvents() override;
    void BeforeSceneUnload() override;

private:
    friend class Collider3D;
    friend class Rigidbody3D;
    friend class Cloth;
    struct Impl;

    void Add(Collider3D& c);
    void Remove(Collider3D& c);
    void Add(Rigidbody3D& rb);
    void Remove(Rigidbody3D& rb);
    void Add(Cloth& cloth);
    void Remove(Cloth& cloth);

    Rigidbody3D* AttachedRigidbody(const Collider3D& c) const;
    glm::vec3 GetVelocity(const Rigidbody3D& rb, bool angular) const;
    void SetVelocity(Rigidbody3D& rb, glm::vec3 v, bool angular);
    void Push(Rigidbody3D& rb, glm::vec3 amount, ForceMode3D mode, bool torque);
    bool IsSleeping(const Rigidbody3D& rb) const;
    void WakeUp(Rigidbody3D& rb);

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pel
