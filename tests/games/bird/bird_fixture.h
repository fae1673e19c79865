#pragma once
// The bird scene on the headless fixture, with helpers to reach its pieces and a probe that
// sees the bird's body during every physics tick, right after the game's own tick.

#include <vector>

#include <gtest/gtest.h>

#include "games/bird/bird.h"
#include "platform/core/engine.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/headless.h"

namespace pel::test {

// Records the body's velocity and the bird's angle in each physics tick. Made after the scene
// loads, so it ticks after Bird in every step.
class BirdTickProbe : public Component {
public:
    Ref<Rigidbody2D> body;
    std::vector<glm::vec2> velocities;
    std::vector<float> angles;

    void PhysicsTick() override {
        if (!body || !body->Simulated()) return;
        velocities.push_back(body->Velocity());
        angles.push_back(body->Transform().WorldAngleZ());
    }
};

// An angle in degrees brought into (-180, 180].
inline float SignedAngle(float degrees) {
    while (degrees > 180.f) degrees -= 360.f;
    while (degrees <= -180.f) degrees += 360.f;
    return degrees;
}

class BirdTest : public Headless {
protected:
    static constexpr int kScene = 7;

    Bird& StartBird() {
        Start(kScene);
        Bird* found = engine->FindComponent<Bird>();
        EXPECT_NE(found, nullptr);
        game = found;
        Step();  // lets the interface place its rectangles
        return *found;
    }

    Rigidbody2D& Body() { return *game->birdRigidbody; }
    Entity& BirdEntity() { return game->birdRigidbody->GetEntity(); }
    PanelMenu& Panels() { return *game->panelMenu; }
    bool GameOverShown() { return Panels().panelGameOver && Panels().panelGameOver->ActiveSelf(); }

    static glm::vec2 CentreOf(const Ref<Button>& button) {
        return button->GetEntity().Get<UiRect>()->ScreenRect().Center();
    }
    void TapButton(const Ref<Button>& button) {
        glm::vec2 c = CentreOf(button);
        Tap(c.x, c.y);
    }
    // The first of these buttons that is on screen (a panel's button list holds the copies on
    // several panels).
    static Ref<Button> Shown(const std::vector<Ref<Button>>& buttons) {
        for (const auto& b : buttons)
            if (b && b->GetEntity().ActiveInHierarchy()) return b;
        ADD_FAILURE() << "no such button on screen";
        return {};
    }
    void CloseTutorial() {
        ASSERT_TRUE(Panels().panelTutorial && Panels().panelTutorial->ActiveSelf());
        TapButton(Panels().tutorialOkButton);
        ASSERT_FALSE(Panels().panelTutorial->ActiveSelf());
    }
    // A tap on open sky, away from every interface element.
    void TapSky() { Tap(540.f, 900.f); }

    // No gravity and no speed: the bird stays where it is until the game moves it.
    void HoldStill() {
        Body().SetGravityScale(0.f);
        Body().SetVelocity({0.f, 0.f});
    }
    // Moves the pipes far to the right so nothing is in the bird's way for a while.
    void ClearTheWay() { game->elementsContainer->Transform().SetLocalPosition({200.f, 0.f, 0.f}); }

    BirdTickProbe& AddProbe() {
        return engine->CreateEntity("Probe").Add<BirdTickProbe>(
            [this](BirdTickProbe& p) { p.body = game->birdRigidbody; });
    }
    // Steps until the game-over panel shows (at most `seconds`).
    bool StepUntilGameOver(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt) && !GameOverShown(); ++i) Step();
        return GameOverShown();
    }
    double SinceLoad() { return engine->GetTime().TimeSinceSceneLoad(); }
    // Steps until the scene has been loaded for at least `seconds`.
    void StepUntilSinceLoad(double seconds) {
        while (SinceLoad() < seconds) Step();
    }

    Ref<Bird> game;
};

}  // namespace pel::test
