/*
 * Reaches an engine's 2D world and reads the other side of a contact or overlap as a body or
 * collider.
 */
#include "platform/physics2d/physics2d.h"

#include "platform/core/engine.h"

namespace pel {

Physics2DWorld& Physics2D::World(Engine& engine) { return engine.System<Physics2DWorld>(); }

// The cast also gives nullptr when the reference holds an object of another type.
Rigidbody2D* Physics2D::BodyOf(const Contact& c) { return dynamic_cast<Rigidbody2D*>(c.otherBody.Get()); }
Rigidbody2D* Physics2D::BodyOf(const Overlap& o) { return dynamic_cast<Rigidbody2D*>(o.otherBody.Get()); }
Collider2D* Physics2D::ColliderOf(const Contact& c) { return dynamic_cast<Collider2D*>(c.otherCollider.Get()); }
Collider2D* Physics2D::ColliderOf(const Overlap& o) { return dynamic_cast<Collider2D*>(o.otherCollider.Get()); }

}  // namespace pel
