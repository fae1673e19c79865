// Collider bounds: world-space boxes from the entity's pose and scale, static or not.
#include <glm/gtc/quaternion.hpp>

#include "tests/platform/physics3d/physics3d_fixture.h"

namespace pel::test {
namespace {

// Checks the world-space boxes that colliders report against values worked out by hand from
// position, rotation, scale and parent. The first test reads them before a physics step has run;
// the other two let bodies fall and change the scale while the scene is running. One of those
// reads the new bounds back, while the other judges the new shape by where the block comes to
// rest. Vectors are compared axis by axis within a small tolerance.
class Bounds3DTest : public Physics3DTest {};

void ExpectVec(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(Bounds3DTest, ScaledRotatedAndParentedCollidersGiveTheirWorldBox) {
    StartScene([](SceneBuilder& s) {
        Entity& plain = s.Create("Plain");
        plain.Transform().SetLocalPosition({10, 0, 0});
        plain.Transform().SetLocalScale({2, 1, 1});
        plain.Add<BoxCollider3D>([](BoxCollider3D& b) {
            b.size = {1, 2, 3};
            b.center = {0.5f, 0, 0};
        });
        Entity& turned = s.Create("Turned");
        turned.Transform().SetLocalPosition({10, 0, 0});
        turned.Transform().SetLocalScale({2, 1, 1});
        turned.Transform().SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
        turned.Add<BoxCollider3D>([](BoxCollider3D& b) {
            b.size = {1, 2, 3};
            b.center = {0.5f, 0, 0};
        });
        Entity& parent = s.Create("Parent");
        parent.Transform().SetLocalPosition({0, 5, 0});
        parent.Transform().SetLocalScale({3, 3, 3});
        Entity& child = s.Create("Child", &parent);
        child.Transform().SetLocalPosition({1, 0, 0});
        child.Transform().SetLocalScale({1, 0.5f, 1});
        child.Add<SphereCollider3D>().radius = 0.5f;
    });
    // No step has run: bounds come from the pose alone.
    Bounds3D plain = Find("Plain")->Get<BoxCollider3D>()->Bounds();
    // The scale applies to the collider's centre as well as its size: 0.5 * 2 = 1 is added to x =
    // 10, and the width of 1 becomes 2.
    ExpectVec(plain.center, {11, 0, 0});
    ExpectVec(plain.size, {2, 2, 3});
    ExpectVec(plain.Min(), {10, -1, -1.5f});
    ExpectVec(plain.Max(), {12, 1, 1.5f});
    Bounds3D turned = Find("Turned")->Get<BoxCollider3D>()->Bounds();
    ExpectVec(turned.center, {10, 0, -1});  // local +x turns to world -z
    // The scaled size is (2, 2, 3), and a quarter turn about y swaps its x and z extents.
    ExpectVec(turned.size, {3, 2, 2});
    Bounds3D child = Find("Child")->Get<SphereCollider3D>()->Bounds();
    // The parent's scale stretches the child's offset, 1 * 3 = 3, and its position adds y = 5. The
    // child's own world scale is (3, 1.5, 3).
    ExpectVec(child.center, {3, 5, 0});
    ExpectVec(child.size, {3, 3, 3});  // radius 0.5 times the largest scale, 3
}

TEST_F(Bounds3DTest, BoundsFollowAFallingBodyAndAScaleChange) {
    StartScene([](SceneBuilder& s) {
        Entity& block = s.Create("Block");
        block.Transform().SetLocalPosition({0, 10, 0});
        block.Add<BoxCollider3D>();
        block.Add<Rigidbody3D>();
    });
    Steps(25);
    Entity* block = Find("Block");
    Bounds3D b = block->Get<BoxCollider3D>()->Bounds();
    ExpectVec(b.center, block->Transform().WorldPosition());
    // The block must have dropped more than 1 unit. Without this the check above would also pass
    // for a body that never moved.
    EXPECT_LT(b.center.y, 9.f);
    block->Transform().SetLocalScale({0.25f, 1, 1});
    // Read straight after the scale change with no step in between, so the bounds must follow the
    // transform and not wait for the simulation.
    ExpectVec(block->Get<BoxCollider3D>()->Bounds().size, {0.25f, 1, 1});
}

TEST_F(Bounds3DTest, TrimmedBlockCollidesWithItsNewSize) {
    // A cut block shrinks: the floor catches it at its new half height.
    StartScene([](SceneBuilder& s) {
        Entity& floor = s.Create("Floor");
        floor.Transform().SetLocalPosition({0, -0.5f, 0});
        floor.Add<BoxCollider3D>().size = {10, 1, 10};
        Entity& block = s.Create("Block");
        block.Transform().SetLocalPosition({0, 3, 0});
        block.Transform().SetLocalScale({2, 2, 2});
        block.Add<BoxCollider3D>();
        // Kinematic keeps the block hanging at y = 3 until it has been trimmed.
        block.Add<Rigidbody3D>().isKinematic = true;
    });
    // The steps put the block into the simulation at its full size first, so the trim has to
    // change a body that is already running.
    Steps(2);
    Entity* block = Find("Block");
    block->Transform().SetLocalScale({2, 0.4f, 2});
    // Released after the new scale is set, so the fall happens with the trimmed shape.
    block->Get<Rigidbody3D>()->isKinematic = false;
    Steps(150);
    // The floor's top is at y = 0 and half of 0.4 is 0.2. A body that kept its old 2-unit shape
    // would rest at y = 1 instead.
    EXPECT_NEAR(block->Transform().WorldPosition().y, 0.2f, 0.03f);
}

}  // namespace
}  // namespace pel::test
