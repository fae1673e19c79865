#pragma once
// What game code includes for 2D physics: bodies, colliders, and the queries of the current
// engine's world in one place.
//
//     if (auto hit = Physics2D::Raycast(pos, {0.f, -1.f}, 4.f, ~Layers::Mask({"Player"})))
//         Log::Info("groundCheck: {}", hit.entity->Name());
//
//     void ContactBegin(const Contact& c) override {
//         if (Rigidbody2D* body = Physics2D::BodyOf(c)) body->SetVelocity({0.f, 10.f});
//     }

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/edge_collider2d.h"
#include "platform/physics2d/physics2d_types.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/polygon_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace pel {

class Physics2D {
public:
    // The engine's 2D world; the queries below ask it. A collider's or a body's own queries ask
    // the world of its engine.
    static Physics2DWorld& World(Engine& engine);

    static glm::vec2 Gravity(Engine& engine) { return World(engine).Gravity(); }
    static void SetGravity(Engine& engine, glm::vec2 g) { World(engine).SetGravity(g); }
    static void IgnoreLayerCollision(Engine& engine, int a, int b, bool ignore = true) {
        World(engine).IgnoreLayerCollision(a, b, ignore);
    }
    static bool GetIgnoreLayerCollision(Engine& engine, int a, int b) {
        return World(engine).GetIgnoreLayerCollision(a, b);
    }

    static RaycastHit2D Raycast(Engine& engine, glm::vec2 origin, glm::vec2 direction,
                                float distance = Physics2DWorld::kMaxRayDistance,
                                uint32_t layerMask = Layers::kAll, bool hitTriggers = true) {
        return World(engine).Raycast(origin, direction, distance, layerMask, hitTriggers);
    }
    static std::vector<RaycastHit2D> RaycastAll(Engine& engine, glm::vec2 origin, glm::vec2 direction,
                                                float distance = Physics2DWorld::kMaxRayDistance,
                                                uint32_t layerMask = Layers::kAll, bool hitTriggers = true) {
        return World(engine).RaycastAll(origin, direction, distance, layerMask, hitTriggers);
    }
    static Collider2D* OverlapCircle(Engine& engine, glm::vec2 c, float r, uint32_t layerMask = Layers::kAll,
                                     bool hitTriggers = true) {
        return World(engine).OverlapCircle(c, r, layerMask, hitTriggers);
    }
    static std::vector<Collider2D*> OverlapCircleAll(Engine& engine, glm::vec2 c, float r,
                                                     uint32_t layerMask = Layers::kAll, bool hitTriggers = true) {
        return World(engine).OverlapCircleAll(c, r, layerMask, hitTriggers);
    }
    static Collider2D* OverlapBox(Engine& engine, glm::vec2 c, glm::vec2 size, float angle = 0.f,
                                  uint32_t layerMask = Layers::kAll, bool hitTriggers = true) {
        return World(engine).OverlapBox(c, size, angle, layerMask, hitTriggers);
    }
    static std::vector<Collider2D*> OverlapBoxAll(Engine& engine, glm::vec2 c, glm::vec2 size, float angle = 0.f,
                                                  uint32_t layerMask = Layers::kAll, bool hitTriggers = true) {
        return World(engine).OverlapBoxAll(c, size, angle, layerMask, hitTriggers);
    }
    static Collider2D* OverlapPoint(Engine& engine, glm::vec2 p, uint32_t layerMask = Layers::kAll,
                                    bool hitTriggers = true) {
        return World(engine).OverlapPoint(p, layerMask, hitTriggers);
    }
    static std::vector<Collider2D*> OverlapCollider(const Collider2D& c, uint32_t layerMask = Layers::kAll,
                                                    bool hitTriggers = true) {
        return World(c.GetEngine()).OverlapCollider(c, layerMask, hitTriggers);
    }
    static std::vector<Collider2D*> OverlapBody(const Rigidbody2D& b, uint32_t layerMask = Layers::kAll,
                                                bool hitTriggers = true) {
        return World(b.GetEngine()).OverlapBody(b, layerMask, hitTriggers);
    }

    // The other side's body and collider of a contact or overlap (nullptr when it has none or
    // was destroyed).
    static Rigidbody2D* BodyOf(const Contact& c);
    static Rigidbody2D* BodyOf(const Overlap& o);
    static Collider2D* ColliderOf(const Contact& c);
    static Collider2D* ColliderOf(const Overlap& o);
};

}  // namespace pel
