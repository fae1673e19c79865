/*
 * Takes a hoop from its entry to its removal. OnCreate needs a live ball Instance, and without one
 * the hoop stays unplaced and unlisted. After a basket OnScore marks the hoop at once but delays
 * its destruction, and OnDestroy then takes it off the ball's list.
 */
#include "games/basketball/basketball_board.h"

#include "games/basketball/basketball_ball.h"
#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace pel {

void BasketballBoard::OnCreate() {
    Ref<BasketballBall> ball = BasketballBall::Instance;
    if (!ball) return;
    ball->AddBoard(*this);
    if (net) net->sphereColliders = {ClothSpherePair{ball->sphereCollider, ball->sphereCollider}};
    auto& t = Transform();
    // Negating the x scale as well as the position turns the backboard and the slide-in animation
    // around, so a hoop at 2.25 moves to -2.25 and faces the middle.
    if (ball->boardDirection == -1) {
        glm::vec3 s = t.LocalScale();
        glm::vec3 p = t.LocalPosition();
        t.SetLocalScale({-s.x, s.y, s.z});
        t.SetLocalPosition({-p.x, p.y, p.z});
    }
    glm::vec3 p = t.LocalPosition();
    p.y = GetRandom().Range(bottomSpawn, topSpawn);
    t.SetLocalPosition(p);
    ball->boardDirection = -ball->boardDirection;
}

void BasketballBoard::OnStart() {
    if (net) net->GetEntity().SetActive(true);
    if (animator) animator->Play(showAnimationName);
}

void BasketballBoard::OnScore() {
    scored_ = true;
    if (animator) animator->Play(scoreAnimationName);
    Invoke([this] { DestroyBoard(); }, removeDelay);
}

void BasketballBoard::DestroyBoard() { GetEngine().Destroy(GetEntity()); }

void BasketballBoard::OnDestroy() {
    if (BasketballBall::Instance) BasketballBall::Instance->RemoveBoard(*this);
}

void BasketballBoard::DumpFields(FieldSink& out) const { out.Field("Scored", scored_); }

}  // namespace pel
