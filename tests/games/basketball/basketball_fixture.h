#pragma once
// The Basketball scene in the headless fixture: choosing a mode, reaching the ball and the
// hoops, placing the ball, and a simple player that aims the ball into the hoop.

#include <glm/glm.hpp>

#include "games/basketball/basketball_ball.h"
#include "games/basketball/basketball_board.h"
#include "tests/support/headless.h"

namespace pel::test {

class BasketballTest : public Headless {
protected:
    static constexpr int kScene = 5;

    // Loads the scene, picks a mode on the mode panel and closes the tutorial.
    void StartPlaying(BasketballBall::GameMode mode = BasketballBall::GameMode::standard);
    BasketballBall& Ball();
    Rigidbody2D& Body();
    // The live hoop (nullptr when none is alive).
    BasketballBoard* Hoop();
    // Runs frames until a hoop stands and its entrance is over and at least `clock` seconds
    // of game time have passed since start (a net entered from below blocks baskets for 3 s).
    BasketballBoard& WaitForHoop(double clock = 3.5);
    // Puts the ball there with that velocity.
    void PlaceBall(glm::vec2 position, glm::vec2 velocity);
    // Drops the ball into the live hoop's net from above and runs frames until it has passed.
    void DropThroughNet(BasketballBoard& hoop, float frames = 40);
    // Taps the middle of an interface element: "Canvas/Panel/Card/Button".
    void TapButton(const char* path);
    // One frame of a simple player: taps when the ball is low, toward the hoop. Returns the
    // x of the tap, or a negative value when it does not tap.
    float PlayerTap();
};

}  // namespace pel::test
