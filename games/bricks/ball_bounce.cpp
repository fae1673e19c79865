/*
 * Computes a bounce from its input alone: the contact kind picks a direction, which is scaled by
 * minVelocity except for a fireball going through a brick.
 */
#include "games/bricks/ball_bounce.h"

namespace pel::bricks {

glm::vec3 SafeNormalize(glm::vec3 v) {
    const float len = glm::length(v);
    return len < 0.00001f ? glm::vec3(0.f) : v / len;
}

BallContactResult ResolveBallContact(const BallContactInput& in) {
    BallContactResult out;
    glm::vec3 d = SafeNormalize(in.otherPosition - in.ballPosition);
    if (in.kind == BallContactKind::Racket) {
        const glm::vec3 v = SafeNormalize(in.lastFrameVelocity);
        d = v - 2.f * glm::dot(v, in.normal) * in.normal;
        out.mirrored = d;
        // On a flat plate, a shallow (0.995, -0.1) mirrors to (0.995, 0.1) and leaves as (0.995,
        // 0.4).
        if (d.y < 0.4f) d.y = 0.4f;
    } else {
        d = -d;
    }
    if (in.kind == BallContactKind::SideWall) {
        d = SafeNormalize(in.lastFrameVelocity);
        // Only a ball heading toward the wall is turned, so a repeated contact cannot send it back
        // in.
        if (in.otherPosition.x > in.ballPosition.x && d.x > 0.f)
            d.x = -d.x;
        else if (in.otherPosition.x < in.ballPosition.x && d.x < 0.f)
            d.x = -d.x;
    }
    out.direction = d;
    if (in.kind == BallContactKind::Brick && in.fireball)
        out.velocity = {in.lastFrameVelocity.x, in.lastFrameVelocity.y};
    else
        out.velocity = {d.x * in.minVelocity, d.y * in.minVelocity};
    return out;
}

}  // namespace pel::bricks
