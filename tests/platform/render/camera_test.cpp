// The main camera: conversions between screen, viewport and world, for orthographic and
// perspective cameras at any pose, and which camera is the main one.
#include "tests/support/render_scene.h"

#include "platform/render/sprite_renderer.h"

namespace pel::test {
namespace {

class CameraTest : public RenderScene {
protected:
    // Starts a scene holding one camera and returns whichever camera the engine then finds as
    // main. The result is dereferenced without a check, so the scene has to yield one; isMain is
    // left at its default, which the test of the main camera shows to be enough.
    Camera& Make(bool ortho, glm::vec3 pos, glm::vec3 euler, float size, float fov, glm::ivec2 screen) {
        Start(
            [=](SceneBuilder& s) {
                Entity& e = s.Create("Camera");
                e.Transform().SetLocalPosition(pos);
                e.Transform().SetLocalEulerAngles(euler);
                e.Add<Camera>([=](Camera& c) {
                    c.SetOrthographic(ortho);
                    c.orthographicSize = size;
                    c.fieldOfView = fov;
                });
            },
            screen);
        return *Camera::Main(*engine);
    }
};

// Angles are in degrees. For an orthographic camera size is half the visible height in world
// units; for a perspective one fov is the full vertical angle. Both are set for every pose,
// whichever kind it is.
struct Pose {
    const char* name;
    bool ortho;
    glm::vec3 position, euler;
    float size, fov;
    glm::ivec2 screen;
};

const Pose kPoses[] = {
    {"2D", true, {1.f, 2.f, -10.f}, {0.f, 0.f, 0.f}, 5.f, 60.f, {1080, 1920}},
    {"tilted ortho", true, {0.f, 3.f, -8.f}, {30.f, 45.f, 0.f}, 7.f, 60.f, {960, 1280}},
    {"perspective", false, {0.f, 5.f, -12.f}, {20.f, -30.f, 0.f}, 5.f, 60.f, {1080, 1920}},
    {"wide perspective", false, {3.f, 1.f, 2.f}, {-10.f, 170.f, 5.f}, 5.f, 90.f, {960, 1280}},
};

TEST_F(CameraTest, ScreenToWorldAndBackStaysWithinHalfAPixel) {
    for (const Pose& p : kPoses) {
        Camera& cam = Make(p.ortho, p.position, p.euler, p.size, p.fov, p.screen);
        const glm::vec2 s(p.screen);
        // Two opposite corners, the centre, an off-centre point and one close to the bottom right
        // corner, since screen y grows upwards.
        const glm::vec2 points[] = {{0.f, 0.f}, s, s * 0.5f, {s.x * 0.3f, s.y * 0.77f}, {s.x - 1.f, 2.5f}};
        for (glm::vec2 pt : points)
            for (float depth : {0.5f, 10.f, 250.f}) {
                // The third coordinate is the distance in front of the camera, not a world z.
                glm::vec3 world = cam.ScreenToWorldPoint({pt, depth});
                glm::vec3 back = cam.WorldToScreenPoint(world);
                EXPECT_LT(glm::length(glm::vec2(back) - pt), 0.5f) << p.name << " at " << pt.x << "," << pt.y;
                // The tolerance scales with depth: 0.00005 at 0.5 but 0.025 at 250, as float error
                // grows with the size of the numbers.
                EXPECT_NEAR(back.z, depth, depth * 1e-4f) << p.name;
                glm::vec3 vp = cam.ScreenToViewportPoint({pt, depth});
                // Going through the viewport must reach the same world point as going straight
                // from the screen; the margin is 0.0015 units at depth 0.5 and 0.251 at 250.
                EXPECT_LT(glm::length(cam.ViewportToWorldPoint(vp) - world), 1e-3f * (1.f + depth)) << p.name;
                EXPECT_LT(glm::length(cam.WorldToViewportPoint(world) - vp), 1e-3f) << p.name;
            }
    }
}

TEST_F(CameraTest, KnownPointsOfAnOrthographicCamera) {
    Camera& cam = Make(true, {0.f, 0.f, -10.f}, {0.f, 0.f, 0.f}, 5.f, 60.f, {1080, 1920});
    EXPECT_FLOAT_EQ(cam.Aspect(), 1080.f / 1920.f);
    glm::vec3 centre = cam.WorldToScreenPoint({0.f, 0.f, 0.f});
    EXPECT_NEAR(centre.x, 540.f, 1e-3f);
    EXPECT_NEAR(centre.y, 960.f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.f, 1e-4f);
    // Half the height is 5 units, so half the width is 5 * 0.5625 = 2.8125: this is the top right
    // corner of the view.
    glm::vec3 corner = cam.WorldToScreenPoint({5.f * 1080.f / 1920.f, 5.f, 0.f});
    EXPECT_NEAR(corner.x, 1080.f, 1e-2f);
    EXPECT_NEAR(corner.y, 1920.f, 1e-2f);
    WorldRect r = cam.VisibleWorldRect();
    EXPECT_NEAR(r.min.x, -2.8125f, 1e-5f);
    EXPECT_NEAR(r.max.y, 5.f, 1e-5f);
    // 1920 pixels cover 10 units of height, hence 192.
    EXPECT_NEAR(cam.PixelsPerUnit(), 192.f, 1e-3f);
    // x and y become fractions of the screen (480 / 1920 = 0.25), while z keeps its depth.
    glm::vec3 vp = cam.ScreenToViewportPoint({540.f, 480.f, 3.f});
    EXPECT_FLOAT_EQ(vp.x, 0.5f);
    EXPECT_FLOAT_EQ(vp.y, 0.25f);
    EXPECT_FLOAT_EQ(vp.z, 3.f);
    // A screen point taken at z = 0 lies on the camera's own plane, as for any 2D game.
    EXPECT_NEAR(cam.ScreenToWorldPoint({540.f, 960.f, 0.f}).z, -10.f, 1e-5f);
}

TEST_F(CameraTest, KnownPointsOfAPerspectiveCamera) {
    Camera& cam = Make(false, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 5.f, 90.f, {1080, 1920});
    glm::vec3 top = cam.WorldToScreenPoint({0.f, 2.f, 2.f});  // 45 degrees up: the top edge
    EXPECT_NEAR(top.x, 540.f, 1e-2f);
    EXPECT_NEAR(top.y, 1920.f, 1e-2f);
    EXPECT_NEAR(top.z, 2.f, 1e-5f);
    // Farther away, the same offset moves less on screen.
    EXPECT_LT(cam.WorldToScreenPoint({1.f, 0.f, 20.f}).x, cam.WorldToScreenPoint({1.f, 0.f, 5.f}).x);
    // A ray through the screen's centre runs straight along the camera's forward axis and starts
    // at the camera itself.
    Ray ray = cam.ScreenPointToRay({540.f, 960.f});
    EXPECT_NEAR(ray.direction.z, 1.f, 1e-5f);
    EXPECT_NEAR(glm::length(ray.origin), 0.f, 1e-5f);
    // At distance 10 half the height is 10 * tan(45°) = 10.
    WorldRect r = cam.VisibleWorldRect(10.f);
    EXPECT_NEAR(r.max.y, 10.f, 1e-4f);
}

TEST_F(CameraTest, AspectFollowsTheScreenWhenItChanges) {
    Camera& cam = Make(true, {0.f, 0.f, -10.f}, {0.f, 0.f, 0.f}, 5.f, 60.f, {1080, 1920});
    AppEvent e;
    e.type = AppEvent::Type::Resized;
    e.width = 960;
    e.height = 1280;
    // The resize is only queued here; the frame that follows has to run before the camera sees the
    // new size.
    backend->Queue(e);
    Frame();
    EXPECT_FLOAT_EQ(cam.Aspect(), 0.75f);
    // The height stays at 5 units each way and the width follows the aspect: 5 * 0.75 = 3.75.
    EXPECT_NEAR(cam.VisibleWorldRect().max.x, 3.75f, 1e-5f);
    EXPECT_NEAR(cam.WorldToScreenPoint({3.75f, 5.f, 0.f}).x, 960.f, 1e-2f);
}

TEST_F(CameraTest, MainIsTheFirstLiveActiveCameraTaggedMain) {
    Start([](SceneBuilder& s) {
        // Created first but not tagged main, so creation order alone must not select it.
        s.Create("Overlay").Add<Camera>([](Camera& c) { c.isMain = false; });
        s.Create("First").Add<Camera>([](Camera& c) { c.backgroundColor = {1, 0, 0, 1}; });
        s.Create("Second").Add<Camera>([](Camera& c) { c.backgroundColor = {0, 1, 0, 1}; });
    });
    ASSERT_TRUE(Camera::Main(*engine));
    EXPECT_EQ(&Camera::Main(*engine)->GetEntity(), &Find("First"));
    Frame();
    EXPECT_EQ(Device().clearColor, glm::vec4(1, 0, 0, 1));

    Find("First").SetActive(false);
    EXPECT_EQ(&Camera::Main(*engine)->GetEntity(), &Find("Second"));
    Find("Second").Get<Camera>()->SetEnabled(false);
    EXPECT_EQ(Camera::Main(*engine), nullptr);
    // Enabled again so that the null below can only come from the destruction; First is still
    // inactive.
    Find("Second").Get<Camera>()->SetEnabled(true);
    engine->Destroy(Find("Second"));
    EXPECT_EQ(Camera::Main(*engine), nullptr);  // gone at once, though freed at the frame's end
}

TEST_F(CameraTest, WithoutACameraTheFrameIsClearedDarkAndNothingIsDrawn) {
    // The box has a sprite to show, so an empty triangle list comes from the absent camera and not
    // from an empty scene.
    Start([](SceneBuilder& s) { s.Create("Box").Add<SpriteRenderer>([](SpriteRenderer& r) { r.sprite = Sprite::Square(); }); });
    Frame();
    EXPECT_EQ(Device().clearColor, RenderSystem::kNoCameraColor);
    EXPECT_TRUE(Device().triangles.empty());
}

}  // namespace
}  // namespace pel::test
