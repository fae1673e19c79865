/*
 * Runs a ball from riding on the racket through launch to its bounces. PhysicsTick records the
 * velocity, and ContactBegin hands that record with the contact's normal and positions to
 * ResolveBallContact, then sets the body to the result. Two states are kept outside the class's
 * own fields: riding is a body that is not simulated, and fireball mode is an active flame child.
 */
#include "games/bricks/bricks_ball.h"

#include <fmt/format.h>

#include "games/bricks/ball_bounce.h"
#include "games/bricks/brick.h"
#include "games/bricks/brick_racket_plate.h"
#include "games/bricks/brick_wall.h"
#include "games/bricks/bricks_racket.h"
#include "games/bricks/bricks_spawner.h"
#include "platform/audio/audio_source.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/sprite_renderer.h"

namespace pel::bricks {

namespace {
std::string VecText(glm::vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

// Moves the entity up one level, to its grandparent, or to no parent when its parent is a root. A
// launched ball thereby stops following the racket.
void LeaveParent(Entity& e) {
    Entity* parent = e.Parent();
    e.SetParent(parent ? parent->Parent() : nullptr, true);
}
}  // namespace

bool BricksBall::InFireballMode() const { return fireball && fireball->ActiveSelf(); }

void BricksBall::EnterFireballMode() {
    if (fireball) fireball->SetActive(true);
    if (sprite) sprite->color = fireballColor;
}

bool BricksBall::Riding() const { return rb && !rb->Simulated(); }

void BricksBall::OnStart() {
    if (magnetized) {
        if (rb) rb->SetSimulated(false);
    } else {
        // A ball made by a pickup is cloned under the racket with magnetized cleared, so it has to
        // leave that parent before it flies.
        LeaveParent(GetEntity());
        if (rb) rb->SetVelocity({initialVelocity.x, initialVelocity.y});
    }
    defaultScale = Transform().LocalScale();
    // Joining this list is what lets the ball-wide pickups in BricksRacket reach the ball.
    if (BricksSpawner::Instance) BricksSpawner::Instance->balls.push_back(Ref<BricksBall>(this));
}

void BricksBall::FrameTick() {
    const Input& input = GetInput();
    // The launch zone is a share of the screen height: on a screen 2000 pixels high, a release
    // below y 400 launches. A body that is already simulated ignores the release.
    if (input.PointerReleased() && rb && !rb->Simulated() &&
        input.PointerPosition().y < static_cast<float>(GetEngine().ScreenSize().y) * kLaunchShare) {
        LeaveParent(GetEntity());
        rb->SetSimulated(true);
        rb->SetVelocity({initialVelocity.x, initialVelocity.y});
        // Set by hand so that a contact arriving before the next physics tick bounces from the
        // launch velocity and not from an older record.
        lastFrameVelocity = initialVelocity;
    }
    if (InFireballMode()) {
        glm::vec3 angles = fireball->Transform().LocalEulerAngles();
        angles.x += kFireballSpin * GetTime().FrameTime();
        fireball->Transform().SetLocalEulerAngles(angles);
    }
}

// Contacts bounce from this record, not from whatever velocity the body holds while the contact is
// being handled.
void BricksBall::PhysicsTick() {
    if (!rb) return;
    const glm::vec2 v = rb->Velocity();
    lastFrameVelocity = {v.x, v.y, 0.f};
}

void BricksBall::ContactBegin(const Contact& contact) {
    if (!rb || !rb->Simulated() || contact.pointCount == 0) return;
    Entity* other = contact.otherEntity.Get();
    Log::Info("Hit normal: {} {}", VecText(contact.normal), other ? other->Name() : std::string());
    if (!other) return;

    BallContactInput in;
    in.lastFrameVelocity = lastFrameVelocity;
    in.normal = contact.normal;
    in.ballPosition = Transform().WorldPosition();
    in.otherPosition = other->Transform().WorldPosition();
    in.fireball = InFireballMode();
    in.minVelocity = minVelocity;

    BrickRacketPlate* plate = other->Get<BrickRacketPlate>();
    BrickWall* wall = other->Get<BrickWall>();
    Brick* brick = other->Get<Brick>();
    // The plate is tested first, then the wall, then the brick. Anything else keeps the default
    // kind of BallContactInput.
    if (plate)
        in.kind = BallContactKind::Racket;
    else if (wall)
        in.kind = wall->brickWallType == BrickWall::BrickWallType::Side ? BallContactKind::SideWall
                                                                         : BallContactKind::TopWall;
    else if (brick)
        in.kind = BallContactKind::Brick;

    const BallContactResult out = ResolveBallContact(in);
    if (plate) {
        if (plate->brickRacket) plate->brickRacket->OnRacketHit();
        Log::Info("Direction: {}", VecText(out.mirrored));
    }
    if (wall) wall->OnWallHit();
    Log::Info("Out Direction: {}", VecText(out.direction));
    rb->SetVelocity(out.velocity);
    // Told last, after the brick's position has been read and the ball's new velocity set, so
    // nothing OnHit does to the brick can affect this bounce.
    if (brick) brick->OnHit(this);
}

void BricksBall::DumpFields(FieldSink& out) const {
    out.Field("magnetized", magnetized);
    out.Field("riding", Riding());
    out.Field("fireball", InFireballMode());
    out.Field("lastFrameVelocity", lastFrameVelocity);
}

}  // namespace pel::bricks
