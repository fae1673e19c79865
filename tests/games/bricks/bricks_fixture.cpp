/*
 * Converts a world position through the main camera to pointer pixels; without a camera it records
 * a failure and returns (0, 0).
 */
#include "tests/games/bricks/bricks_fixture.h"

#include "platform/render/camera.h"

namespace pel::test {

glm::vec2 BricksTest::ScreenPoint(glm::vec3 world) {
    Camera* camera = Camera::Main(*engine);
    EXPECT_NE(camera, nullptr);
    if (!camera) return {0.f, 0.f};
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace pel::test
