#pragma once
// A one-scene engine for 3D physics tests, and small helper components.

#include <functional>
#include <string>
#include <vector>

#include "platform/physics3d/box_collider3d.h"
#include "platform/physics3d/cloth.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody3d.h"
#include "platform/physics3d/sphere_collider3d.h"
#include "tests/support/headless.h"

namespace pel::test {

class Physics3DTest : public Headless {
protected:
    void StartScene(std::function<void(SceneBuilder&)> build) {
        BuildList list;
        list.Add({0, "Physics3D", "scenes/Physics3D", std::move(build)});
        Start(std::move(list));
    }
    Physics3DWorld& World() { return engine->System<Physics3DWorld>(); }
    // Runs frames until `steps` more physics steps were taken.
    void Steps(int steps) {
        const uint64_t until = World().StepCount() + static_cast<uint64_t>(steps);
        for (int guard = 0; World().StepCount() < until && guard < steps * 4 + 8; ++guard) Step();
    }
};

// Moves its entity at a constant velocity in every physics tick (a body driven by game code).
class Mover3D : public Component {
public:
    glm::vec3 velocity{0.f};
    void PhysicsTick() override { Transform().Translate(velocity * GetTime().FrameTime()); }
};

// Records the overlaps it receives.
class OverlapLog : public Component {
public:
    std::vector<Overlap> seen;
    std::function<void(OverlapLog&, const Overlap&)> onOverlap;
    void OverlapBegin(const Overlap& o) override {
        seen.push_back(o);
        if (onOverlap) onOverlap(*this, o);
    }
    int Count() const { return static_cast<int>(seen.size()); }
};

}  // namespace pel::test
