/*
 * Picks a platform fit for a test and sets the cat on course to hit it. PlatformAbove filters the
 * generator's list through StandsAlone, and its result goes to DropOnto or RiseInto. Both switch
 * off the cat and the generator and leave the motion to the probe, so StartGame must have run
 * first. Nothing moves until the test steps frames.
 */
#include "tests/games/jumpycat/jumpycat_fixture.h"

#include <cmath>

#include "platform/physics2d/box_collider2d.h"

namespace pel::test {

float JumpyCatTestBase::SurfaceY(Platform& p) {
    auto* c = p.GetEntity().Get<BoxCollider2D>();
    return c->Bounds().max.y;
}

bool JumpyCatTestBase::StandsAlone(Platform& p) {
    if (!p.GetEntity().Children().empty()) return false;
    const glm::vec3 at = p.Transform().WorldPosition();
    for (auto& other : Generator().platforms) {
        if (!other || other.Get() == &p) continue;
        const glm::vec3 o = other->Transform().WorldPosition();
        // Both gaps must be small to reject: 0.5 higher but 2 to the side is accepted.
        if (std::abs(o.y - at.y) < 0.7f && std::abs(o.x - at.x) < 1.7f) return false;
    }
    return true;
}

Platform& JumpyCatTestBase::PlatformAbove(float minHeight, bool solid) {
    const float from = CatPosition().y + minHeight;
    for (auto& p : Generator().platforms) {
        if (!p || p->doNotDestroy != solid || !StandsAlone(*p)) continue;
        if (p->Transform().WorldPosition().y > from) return *p;
    }
    ADD_FAILURE() << "no platform of that kind above " << from;
    // A reference must be returned even after the failure, so this relies on a live last entry.
    return *Generator().platforms.back();
}

void JumpyCatTestBase::DropOnto(Platform& p, float fallSpeed, float sideSpeed) {
    Cat().SetEnabled(false);
    Generator().SetEnabled(false);
    Body().SetLinearDrag(0.f);
    glm::vec3 at = p.Transform().WorldPosition();
    // The cat's collider bottom sits 0.575 under its centre.
    Find("Cat")->Transform().SetWorldPosition({at.x, SurfaceY(p) + 0.575f + 0.05f, 0.f});
    Body().SetVelocity({sideSpeed, -fallSpeed});
    probe->push = {sideSpeed, -fallSpeed};
    probe->drive = true;
    // Counts and records start afresh for this drop.
    probe->contacts = 0;
    probe->seen.clear();
}

void JumpyCatTestBase::RiseInto(Platform& p, float riseSpeed) {
    Cat().SetEnabled(false);
    Generator().SetEnabled(false);
    Body().SetLinearDrag(0.f);
    glm::vec3 at = p.Transform().WorldPosition();
    Find("Cat")->Transform().SetWorldPosition({at.x, SurfaceY(p) - 1.4f, 0.f});
    Body().SetVelocity({0.f, riseSpeed});
    probe->push = {0.f, riseSpeed};
    probe->drive = true;
    probe->contacts = 0;
    probe->seen.clear();
}

}  // namespace pel::test
