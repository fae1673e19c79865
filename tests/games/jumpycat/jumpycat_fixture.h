#pragma once
// The jumper's scene under the headless fixture, with a probe on the cat that watches and, when
// asked, drives its body.

#include <vector>

#include <glm/glm.hpp>

#include "games/jumpycat/jumpy_cat.h"
#include "games/jumpycat/level_generator.h"
#include "games/jumpycat/platform.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/camera.h"
#include "tests/shell/fake_services.h"
#include "tests/support/headless.h"

namespace pel::test {

// Added to the cat after the game's own components, so its hooks run after JumpyCat's.
class CatProbe : public Component {
public:
    // While `drive` is on, every physics tick sets the cat's velocity to `push` (after JumpyCat
    // set its own); the first solid contact turns it off.
    bool drive = false;
    glm::vec2 push{0.f};
    // The cat's velocity at the start of every physics tick (before the probe drives it).
    std::vector<glm::vec2> seen;
    // The cat's velocity as the probe saw it in its overlap and contact handlers.
    std::vector<glm::vec2> atOverlap;
    int contacts = 0;

    void PhysicsTick() override {
        auto* rb = GetEntity().Get<Rigidbody2D>();
        seen.push_back(rb->Velocity());
        if (drive) rb->SetVelocity(push);
    }
    void OverlapBegin(const Overlap&) override { atOverlap.push_back(GetEntity().Get<Rigidbody2D>()->Velocity()); }
    void ContactBegin(const Contact&) override {
        ++contacts;
        drive = false;
    }
};

class JumpyCatTestBase : public Headless {
protected:
    static constexpr int kScene = 8;

    JumpyCat& StartGame(uint32_t seed = 1) {
        engineOptions.seed = seed;
        Start(kScene);
        Step();
        probe = &Find("Cat")->Add<CatProbe>();
        return Cat();
    }
    JumpyCat& Cat() { return *Find("Cat")->Get<JumpyCat>(); }
    LevelGenerator& Generator() { return *Find("LevelGenerator")->Get<LevelGenerator>(); }
    Rigidbody2D& Body() { return *Find("Cat")->Get<Rigidbody2D>(); }
    Entity& CameraEntity() { return Camera::Main(*engine)->GetEntity(); }
    glm::vec3 CatPosition() { return Find("Cat")->Transform().WorldPosition(); }
    bool GameOver() { return PanelMenu::IsShown(Cat().panelMenu->panelGameOver); }
    // Puts the camera at this height (it only ever rises by itself).
    void SetCameraY(float y) {
        glm::vec3 p = CameraEntity().Transform().WorldPosition();
        CameraEntity().Transform().SetWorldPosition({p.x, y, p.z});
    }
    // Runs frames until at least one physics step has run (a 60 Hz frame holds 0 or 1 of them).
    void StepPhysics() {
        const size_t n = probe->seen.size();
        for (int i = 0; i < 4 && probe->seen.size() == n; ++i) Step();
    }
    // The platform's walking surface (the top of its collider), world y.
    static float SurfaceY(Platform& p);
    // No other platform near enough above or below to be touched by a cat dropped onto this
    // one, and no pickup on it.
    bool StandsAlone(Platform& p);
    // A live platform of the column that stands alone, at least `minHeight` above the cat, of
    // the given kind.
    Platform& PlatformAbove(float minHeight, bool solid);
    // Places the cat just above a platform's surface and drives it down at `fallSpeed` (and
    // sideways at `sideSpeed`) until it touches something. The cat's own steering and the column's recycling are off, so
    // nothing but the platform moves the score.
    void DropOnto(Platform& p, float fallSpeed, float sideSpeed = 0.f);
    // Places the cat just below a platform and drives it up through it (the same things off).
    void RiseInto(Platform& p, float riseSpeed);

    FakeServices services;
    CatProbe* probe = nullptr;
};

}  // namespace pel::test
