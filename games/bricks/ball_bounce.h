#pragma once
// How the ball leaves a contact. The ball keeps a constant speed and picks its own direction:
//  - off the racket plate: the incoming direction mirrored about the contact normal, with an
//    upward share of at least 0.4 (not normalised again, so a raised bounce is a bit faster);
//  - off a side wall: the incoming direction with its horizontal part turned away from the wall;
//  - off anything else (bricks, the top wall, another ball): straight away from its centre;
//  - through a brick in fireball mode: unchanged.

#include <glm/glm.hpp>

namespace pel::bricks {

enum class BallContactKind { Racket, SideWall, TopWall, Brick, Other };

struct BallContactInput {
    BallContactKind kind = BallContactKind::Other;
    glm::vec3 lastFrameVelocity{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};  // from the other collider toward the ball
    glm::vec3 ballPosition{0.f};
    glm::vec3 otherPosition{0.f};     // the other entity's world position (its centre)
    bool fireball = false;
    float minVelocity = 35.f;
};

struct BallContactResult {
    glm::vec3 mirrored{0.f};   // racket only: the mirrored direction before the 0.4 floor
    glm::vec3 direction{0.f};  // the chosen direction D
    glm::vec2 velocity{0.f};   // the ball's new velocity
};

// Normalised, or zero for a vector shorter than 0.00001.
glm::vec3 SafeNormalize(glm::vec3 v);

BallContactResult ResolveBallContact(const BallContactInput& in);

}  // namespace pel::bricks
