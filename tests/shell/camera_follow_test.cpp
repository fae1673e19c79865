// The camera rises with its target and never goes down.
#include "shell/camera_follow.h"

#include "tests/support/headless.h"

namespace pel::test {
namespace {

// Records the camera height every frame tick sees.
class HeightWatcher : public Component {
public:
    // Read on each frame tick without a null check, so the camera has to live as long as the
    // watcher does.
    Ref<Entity> camera;
    // Gains one entry per frame tick; a test clears it before the frame it wants to look at.
    std::vector<float> seen;
    void FrameTick() override { seen.push_back(camera->Transform().WorldPosition().y); }
};

class CameraFollowTest : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        BuildList l;
        l.Add({0, "Follow", "scenes/Follow", [](SceneBuilder& s) {
                   auto& target = s.Create("Target");
                   target.Transform().SetLocalPosition({0.f, 0.f, 0.f});
                   auto& cam = s.Create("Camera");
                   // x and z differ from those of the target in the tests, so a follower that
                   // copied more than the height would be caught.
                   cam.Transform().SetLocalPosition({1.5f, 0.f, -10.f});
                   cam.Add<CameraFollow>().target = target;
                   s.Create("Watcher").Add<HeightWatcher>().camera = cam;
               }});
        Start(std::move(l));
        Step();
        target = Find("Target");
        camera = Find("Camera");
    }
    // Plain pointers into the running scene. Once a test destroys the target, it must not go
    // through this one again.
    Entity* target = nullptr;
    Entity* camera = nullptr;
};

TEST_F(CameraFollowTest, FollowsUpOnlyAndKeepsXAndZ) {
    // The cases share one camera and run in order, so each expected height is the highest target
    // height so far: 3, then max(3, 1) = 3, max(3, -5) = 3, then 3.5 and 10.
    struct Case {
        float targetY;
        float cameraY;
    };
    // Up lifts it, down leaves it, up again past the old height lifts it again.
    for (Case c : {Case{3.f, 3.f}, Case{1.f, 3.f}, Case{-5.f, 3.f}, Case{3.5f, 3.5f}, Case{10.f, 10.f}}) {
        target->Transform().SetLocalPosition({7.f, c.targetY, 2.f});
        Step();
        glm::vec3 p = camera->Transform().WorldPosition();
        EXPECT_FLOAT_EQ(p.y, c.cameraY) << "target at " << c.targetY;
        EXPECT_FLOAT_EQ(p.x, 1.5f);
        EXPECT_FLOAT_EQ(p.z, -10.f);
    }
}

TEST_F(CameraFollowTest, FrameTicksOfTheFrameSeeTheOldHeight) {
    auto* watcher = Find("Watcher")->Get<HeightWatcher>();
    // Drops the heights recorded during SetUp, so that the single Step below leaves exactly one
    // entry.
    watcher->seen.clear();
    target->Transform().SetLocalPosition({0.f, 4.f, 0.f});
    Step();
    ASSERT_EQ(watcher->seen.size(), 1u);
    EXPECT_FLOAT_EQ(watcher->seen[0], 0.f) << "the lift happens in the late tick";
    EXPECT_FLOAT_EQ(camera->Transform().WorldPosition().y, 4.f) << "but within the same frame";
}

TEST_F(CameraFollowTest, DestroyedTargetLeavesTheCameraWhereItIs) {
    target->Transform().SetLocalPosition({0.f, 2.f, 0.f});
    Step();
    engine->Destroy(*target);
    // Several frames run with the target gone: the follower has to cope with the lost reference
    // and keep the height of 2 it had reached.
    Step(3);
    EXPECT_FLOAT_EQ(camera->Transform().WorldPosition().y, 2.f);
}

}  // namespace
}  // namespace pel::test
