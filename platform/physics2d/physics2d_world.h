#pragma once
// The 2D physics world of an engine: `engine.System<Physics2DWorld>()` (made on first use,
// Rigidbody2D and the colliders reach it themselves). It steps only in the engine's physics
// steps, 0.02 s of game time each with 8 velocity and 3 position iterations, so the time scale
// sets its pace and 0 freezes it.
//
// Each step: bodies of destroyed or switched-off entities leave the world, entities moved in
// code teleport their bodies, the world steps, entities follow their bodies, and then the
// contact and overlap begins gathered during the step are delivered (see collider2d.h).
//
// Gravity is (0, -9.81) unless the scene sets another; every scene load starts from the
// default again. The layer collision matrix is a project setting: it lasts for the engine's
// life, across scene loads.
//
// Queries see the world as it stands (pending teleports are applied first); they take a layer
// mask (bits of Entity::Layer) and whether triggers count. Colliders of destroyed or inactive
// entities are never found. A ray that starts inside a collider does not hit that collider.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/physics2d/physics2d_types.h"

namespace pel {

class Collider2D;
class Rigidbody2D;
namespace detail2d {
struct WorldImpl;
}

class Physics2DWorld final : public EngineSystem {
public:
    static constexpr glm::vec2 kDefaultGravity{0.f, -9.81f};
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit Physics2DWorld(Engine& engine);
    ~Physics2DWorld() override;
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    Engine& GetEngine() const { return engine_; }

    glm::vec2 Gravity() const;
    void SetGravity(glm::vec2 gravity);

    // Layer collision matrix: whether colliders on layers a and b meet (both ways).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // The layers that colliders on `layer` meet.
    uint32_t LayerCollisionMask(int layer) const;

    // Queries ---------------------------------------------------------------------------
    // First collider hit by the ray from `origin` along `direction` within `distance`.
    RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance = kMaxRayDistance,
                         uint32_t layerMask = Layers::kAll, bool hitTriggers = true);
    // Every collider the ray hits, nearest first.
    std::vector<RaycastHit2D> RaycastAll(glm::vec2 origin, glm::vec2 direction,
                                         float distance = kMaxRayDistance,
                                         uint32_t layerMask = Layers::kAll, bool hitTriggers = true);
    // A collider overlapping the circle / box (full size, turned by `angle` degrees) / point,
    // or nullptr; the *All forms return every one.
    Collider2D* OverlapCircle(glm::vec2 center, float radius, uint32_t layerMask = Layers::kAll,
                              bool hitTriggers = true);
    std::vector<Collider2D*> OverlapCircleAll(glm::vec2 center, float radius,
                                              uint32_t layerMask = Layers::kAll, bool hitTriggers = true);
    Collider2D* OverlapBox(glm::vec2 center, glm::vec2 size, float angle = 0.f,
                           uint32_t layerMask = Layers::kAll, bool hitTriggers = true);
    std::vector<Collider2D*> OverlapBoxAll(glm::vec2 center, glm::vec2 size, float angle = 0.f,
                                           uint32_t layerMask = Layers::kAll, bool hitTriggers = true);
    Collider2D* OverlapPoint(glm::vec2 point, uint32_t layerMask = Layers::kAll, bool hitTriggers = true);
    std::vector<Collider2D*> OverlapPointAll(glm::vec2 point, uint32_t layerMask = Layers::kAll,
                                             bool hitTriggers = true);
    // Colliders overlapping `collider` (touching counts), other than the colliders of its
    // own body.
    std::vector<Collider2D*> OverlapCollider(const Collider2D& collider, uint32_t layerMask = Layers::kAll,
                                             bool hitTriggers = true);
    // Colliders overlapping any collider of `body`, other than its own, each once.
    std::vector<Collider2D*> OverlapBody(const Rigidbody2D& body, uint32_t layerMask = Layers::kAll,
                                         bool hitTriggers = true);

    static constexpr float kMaxRayDistance = 100000.f;

    // Bodies in the world (own static bodies of colliders included), for tests and tools.
    int BodyCount() const;

    // Engine hooks.
    void PhysicsStep(float dt) override;
    // Bodies in the world move on with every step.
    bool MovesWithGameTime() const override;
    void DeliverPhysicsEvents() override;
    void BeforeSceneUnload() override;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend struct detail2d::WorldImpl;

    Engine& engine_;
    std::unique_ptr<detail2d::WorldImpl> impl_;
};

}  // namespace pel
